// Access and read failures of the readers, and the notes they write alike
// (see failures.h).
#include "common/failures.h"

#include "common/latin1.h"
#include "common/stop.h"

namespace tornal {

void access_failure(RunLog& log, const char* message, const std::string& path) {
  log.begin_stop();
  log.write({message});
  file_line(log, path);
  stop("error");
}

void read_failure(RunLog& log, const char* message, const char* label, long counter) {
  log.begin_stop();
  log.write({message});
  log.write({label});
  log.write({counter});
  stop("error");
}

void file_line(RunLog& log, const std::string& path) { log.write({"Archivo: ", trimmed(path)}); }

void decimal_comma_note(RunLog& log, const std::string& path, long long line) {
  log.write({"Coma entre dos cifras: se leen como dos valores"});
  file_line(log, path);
  log.write({"Línea:", line});
}

void unknown_section_note(RunLog& log, const std::string& tag, const std::string& path, long long line) {
  log.write({"Sección desconocida: ", tag});
  file_line(log, path);
  log.write({"Línea:", line});
}

void note_file_text(RunLog& log, const std::string& path, const FreeReader& reader) {
  switch (reader.text_kind()) {
    case TextKind::Latin1:
      return;
    case TextKind::Utf8:
      log.write({"Archivo en UTF-8: se lee como Latin-1"});
      break;
    case TextKind::Utf16:
      log.write({"Archivo en UTF-16: se lee como Latin-1"});
      break;
    case TextKind::Utf16NotWellFormed:
      access_failure(log, "Archivo en UTF-16 no válido", trimmed(path));
    case TextKind::Utf16Unmarked:
    case TextKind::NulBytes:
      access_failure(log, "Archivo con bytes nulos: guárdelo como texto", trimmed(path));
  }
  file_line(log, path);
  if (reader.first_line_outside_latin1() == 0) return;
  log.write({"Carácter fuera de Latin-1: se lee como ?"});
  file_line(log, path);
  log.write({"Línea:", static_cast<long long>(reader.first_line_outside_latin1())});
}

}  // namespace tornal
