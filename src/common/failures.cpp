// Access and read failures of the readers (see failures.h).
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

}  // namespace tornal
