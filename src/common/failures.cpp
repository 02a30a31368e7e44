// Access and read failures of the readers, and the notes they write alike
// (see failures.h).
#include "common/failures.h"

#include <algorithm>
#include <initializer_list>

#include "common/latin1.h"
#include "common/stop.h"

namespace tornal {

namespace {

// A file refused for what it holds: the message's lines, the file and, where
// given, the line (counted from 1) that shows it, then the stop. No hint of
// the path's encoding: the path named the file.
[[noreturn]] void text_failure(RunLog& log, std::initializer_list<const char*> message, const std::string& path,
                               long long line = 0) {
  log.begin_stop();
  for (const char* text : message) log.write({text});
  file_line(log, path);
  if (line > 0) log.write({"Línea:", line});
  stop("error");
}

}  // namespace

void access_failure(RunLog& log, const char* message, const std::string& path) {
  log.begin_stop();
  log.write({message});
  file_line(log, path);
  encoding_hint(log, path);
  stop("error");
}

void encoding_hint(RunLog& log, const std::string& path) {
  const std::string tried = trimmed(path);
  if (std::none_of(tried.begin(), tried.end(), [](char c) { return static_cast<unsigned char>(c) > 127; })) return;
  // A path in UTF-8 with a character that Latin-1 lacks has no Latin-1 spelling.
  const bool from_utf8 = is_utf8(tried);
  const std::string other = from_utf8 ? latin1(tried) : utf8(tried);
  if (from_utf8 && utf8(other) != tried) return;
  if (!name_exists(other)) return;
  const std::string encoding = from_utf8 ? "Latin-1" : "UTF-8";
  const std::string hint = "Existe un archivo con este nombre escrito en " + encoding + ":";
  const std::string advice = "guarde VekArch.cal en " + encoding;
  // One line where both fit in the 79 characters of a line, else two.
  if (hint.size() + 1 + advice.size() <= 79) {
    log.write({hint + " " + advice});
  } else {
    log.write({hint});
    log.write({advice});
  }
}

void read_failure(RunLog& log, const char* message, const char* label, long counter, long long semicolon_line) {
  log.begin_stop();
  log.write({message});
  log.write({label});
  log.write({counter});
  if (semicolon_line > 0) {
    log.write({"Punto y coma entre dos valores: no separa valores en estos archivos"});
    log.write({"Línea:", semicolon_line});
  }
  stop("error");
}

void file_line(RunLog& log, const std::string& path) { log.write({"Archivo: ", trimmed(path)}); }

void decimal_comma_note(RunLog& log, const std::string& path, long long line) {
  log.write({"Coma entre dos cifras: se leen como dos valores"});
  file_line(log, path);
  log.write({"Línea:", line});
}

void decimal_comma_failure(RunLog& log, const std::string& path, long long line) {
  text_failure(log, {DECIMAL_COMMA_REFUSED}, path, line);
}

void thousands_point_failure(RunLog& log, const std::string& path, long long line) {
  text_failure(log, {THOUSANDS_POINT_REFUSED, THOUSANDS_POINT_REFUSED_END}, path, line);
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
      text_failure(log, {"Archivo en UTF-16 no válido"}, path);
    case TextKind::Utf16Unmarked:
      // Text to its user, saved without the mark that tells its byte order;
      // split after the colon, as it does not fit in a line of the log.
      text_failure(
          log,
          {"Archivo en UTF-16 sin marca de orden de bytes:", "guárdelo en Latin-1, en UTF-8 o en UTF-16 con marca"},
          path);
    case TextKind::NulBytes:
      text_failure(log, {"Archivo con bytes nulos: guárdelo como texto"}, path);
  }
  file_line(log, path);
  if (reader.first_line_outside_latin1() == 0) return;
  log.write({"Carácter fuera de Latin-1: se lee como ?"});
  file_line(log, path);
  log.write({"Línea:", static_cast<long long>(reader.first_line_outside_latin1())});
}

}  // namespace tornal
