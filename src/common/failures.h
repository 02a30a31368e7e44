// The two failures every reader of the system reports the same way: a file
// that cannot be opened (the message, then "Archivo:" and the path as it was
// tried) and a read error (the message, the counter's label and the counter,
// each on its own line); both stop the run with "error".
#pragma once

#include <string>

#include "common/free_writer.h"

namespace tornal {

[[noreturn]] void access_failure(RunLog& log, const char* message, const std::string& path);
[[noreturn]] void read_failure(RunLog& log, const char* message, const char* label, long counter);

// The line that names a file in the run log: "Archivo: " and the path
// without its trailing blanks, as the run opens it.
void file_line(RunLog& log, const std::string& path);

}  // namespace tornal
