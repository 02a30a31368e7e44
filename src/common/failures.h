// The two failures every reader of the system reports the same way: a file
// that cannot be opened (the message, then "Archivo:" and the path as it was
// tried, and the hint of encoding_hint) and a read error (the message, the counter's label and the counter,
// each on its own line); both stop the run with "error". Then the notes that
// readers write alike about a file that reads but may not say what its user
// meant.
#pragma once

#include <string>

#include "common/free_reader.h"
#include "common/free_writer.h"

namespace tornal {

[[noreturn]] void access_failure(RunLog& log, const char* message, const std::string& path);
// A read error whose record stands on a line that holds a semicolon between
// two values (FreeReader::semicolon_between_values) says so after its lines:
// the hint and that line (`semicolon_line`, counted from 1; 0 for none).
[[noreturn]] void read_failure(RunLog& log, const char* message, const char* label, long counter,
                               long long semicolon_line = 0);

// The hint of a path that cannot be opened: where it holds bytes above 127
// and the same path in the other encoding (Latin-1 for UTF-8, or UTF-8 for
// Latin-1) names a file that exists, a line names that encoding. The paths
// come from "VekArch.cal", which is read as its bytes stand: the hint says
// to save it in the encoding of the file system's names. Nothing otherwise.
void encoding_hint(RunLog& log, const std::string& path);

// The line that names a file in the run log: "Archivo: " and the path
// without its trailing blanks, as the run opens it.
void file_line(RunLog& log, const std::string& path);

// The note of the first comma between two digits that a read of the file at
// `path` took as a separator ("0,25" read as 0 and 25): three lines, the
// note, the file and its line (counted from 1); the run goes on.
void decimal_comma_note(RunLog& log, const std::string& path, long long line);

// The message that refuses a file in which a record took a comma between two
// digits as a separator and left numbers unread on its last line: the comma
// has shifted the record's values.
inline constexpr const char* DECIMAL_COMMA_REFUSED = "Coma decimal en un registro: use el punto decimal";

// Refuses the file at `path` for such a comma at `line` (counted from 1):
// the message, the file and the line, then the stop.
[[noreturn]] void decimal_comma_failure(RunLog& log, const std::string& path, long long line);

// The message that refuses a file in which a record takes a number written
// with thousands points and a decimal comma ("1.000,0"), which the free
// format would read as two values, the first a thousand times too small. The
// run log holds it in two lines, each within its width; the console in one.
inline constexpr const char* THOUSANDS_POINT_REFUSED = "Número con separador de miles: escriba el número sin puntos";
inline constexpr const char* THOUSANDS_POINT_REFUSED_END = "y con punto decimal, o separe los valores con un blanco";

// Refuses the file at `path` for such a number at `line` (counted from 1):
// the message, the file and the line, then the stop.
[[noreturn]] void thousands_point_failure(RunLog& log, const std::string& path, long long line);

// The note of a tag line (its first word starting with "<") that names no
// section the file knows: the tag, the file and its line (counted from 1);
// the line is passed over.
void unknown_section_note(RunLog& log, const std::string& tag, const std::string& path, long long line);

// The notes on how the text of the file at `path`, which `reader` has just
// opened, was read: a file in UTF-8 or UTF-16, read as the Latin-1 text it
// stands for, is named once, as is its first line with a character outside
// Latin-1 (read as '?'); none for a file in Latin-1 or ASCII, with or without
// a byte-order mark. A file that holds no text the reader can read stops the
// run with its message and the file, as an access failure does: UTF-16 that
// is not well formed, and NUL bytes (UTF-16 without its mark among them).
void note_file_text(RunLog& log, const std::string& path, const FreeReader& reader);

}  // namespace tornal
