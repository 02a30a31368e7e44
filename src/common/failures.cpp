// Access and read failures of the readers (see failures.h).
#include "common/failures.h"

#include "common/stop.h"

namespace tornal {

void access_failure(RunLog& log, const char* message) {
  log.begin_stop();
  log.write({message});
  stop("error");
}

void read_failure(RunLog& log, const char* message, const char* label, long counter) {
  log.begin_stop();
  log.write({message});
  log.write({label});
  log.write({counter});
  stop("error");
}

void decimal_comma_note(RunLog& log, const std::string& path, long long line) {
  log.write({"Coma entre dos cifras: se leen como dos valores"});
  log.write({"Archivo: ", path});
  log.write({"Línea:", line});
}

void unknown_section_note(RunLog& log, const std::string& tag, const std::string& path, long long line) {
  log.write({"Sección desconocida: ", tag});
  log.write({"Archivo: ", path});
  log.write({"Línea:", line});
}

}  // namespace tornal
