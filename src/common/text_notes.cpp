// The notes of the run log on how an input file's text was read (see text_notes.h).
#include "common/text_notes.h"

#include "common/latin1.h"

namespace tornal {

void note_file_text(RunLog& log, const std::string& path, const FreeReader& reader) {
  if (!reader.read_from_utf8()) return;
  log.write({"Archivo en UTF-8: se lee como Latin-1"});
  log.write({"Archivo: ", trimmed(path)});
  if (reader.first_line_outside_latin1() == 0) return;
  log.write({"Carácter fuera de Latin-1: se lee como ?"});
  log.write({"Archivo: ", trimmed(path)});
  log.write({"Línea:", static_cast<long long>(reader.first_line_outside_latin1())});
}

}  // namespace tornal
