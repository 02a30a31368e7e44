// The notes of the run log on how the text of an input file was read: a file
// in UTF-8, read as the Latin-1 text it stands for, is named once, as is its
// first line with a character outside Latin-1 (read as '?').
#pragma once

#include <string>

#include "common/free_reader.h"
#include "common/free_writer.h"

namespace tornal {

// The notes of the file at `path` that `reader` has just opened; none for a
// file in Latin-1 or ASCII, with or without a byte-order mark.
void note_file_text(RunLog& log, const std::string& path, const FreeReader& reader);

}  // namespace tornal
