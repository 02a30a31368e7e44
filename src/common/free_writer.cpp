// The free-format writer, output files and the run log (see free_writer.h).
#include "common/free_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/latin1.h"
#include "common/stop.h"

namespace tornal {

FreeItem::FreeItem(const char* utf8_message) : kind_(Kind::Text), text_(latin1(utf8_message)) {}

// Formats `value` with `digits` significant digits. A value whose decimal exponent lies in -1 …
// digits-1 takes the fixed form, in a field of digits+3 followed by four blanks. Any other value
// takes the E form, right-aligned in digits+7. Both forms therefore take digits+7 characters.
std::string free_format_real(double value, int digits) {
  // -0.0 compares equal to zero, so the assignment turns it into +0.0 and no "-0." is ever
  // written.
  if (value == 0.0) value = 0.0;  // no negative zero
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
  const char* e = std::strchr(buf, 'e');
  // The exponent is read after rounding to `digits` digits: 9.9999999999 with 9 digits becomes
  // 1.00000000e+01 and is judged with exponent 1.
  int exponent = e ? std::atoi(e + 1) : 0;
  std::string body;
  int width;
  if (value == 0.0 || (exponent >= -1 && exponent < digits)) {
    // Zero keeps digits-1 decimals. Otherwise the decimals shrink as the exponent grows: 0.5 with
    // 9 digits (exponent -1) gets 9 decimals, "0.500000000"; 123.5 gets 6, "123.500000".
    int decimals = value == 0.0 ? digits - 1 : digits - 1 - exponent;
    // The point is kept when no decimals follow it (123456792.): a real
    // never reads as an integer.
    std::snprintf(buf, sizeof buf, "%#.*f", decimals, value);
    body = buf;
    width = digits + 3;
    std::string field =
        body.size() < static_cast<std::size_t>(width) ? std::string(width - body.size(), ' ') + body : body;
    return field + "    ";
  }
  // 1.0e-5 with 9 digits gives "1.00000000E-05", 14 characters, padded to 16.
  std::snprintf(buf, sizeof buf, "%.*E", digits - 1, value);
  body = buf;
  // Two exponent digits at least, as the C library writes them already.
  width = digits + 7;
  return body.size() < static_cast<std::size_t>(width) ? std::string(width - body.size(), ' ') + body : body;
}

std::string FreeItem::render() const {
  switch (kind_) {
    case Kind::Text:
      return text_;
    case Kind::Integer: {
      char buf[32];
      // Right-aligned in 12 columns; a value needing more widens the field.
      std::snprintf(buf, sizeof buf, "%12lld", integer_);
      return buf;
    }
    case Kind::Single:
      // The value is narrowed to float first, so a Single shows the float's own rounding:
      // 123456789 comes out as 123456792.
      return free_format_real(static_cast<float>(real_), 9);
    case Kind::Double:
      return free_format_real(real_, 17);
  }
  return std::string();
}

// Each line starts with one blank; items are appended while the line stays within 80 characters.
std::vector<std::string> free_format_lines(const std::vector<FreeItem>& items) {
  constexpr std::size_t kLine = 80;
  constexpr std::size_t kPiece = 79;
  constexpr std::size_t kIntegerWidth = 12;
  std::vector<std::string> lines;
  std::string line = " ";
  bool after_integer = false;
  for (const FreeItem& item : items) {
    std::string s = item.render();
    const bool text = item.kind() == FreeItem::Kind::Text;
    // One blank stands between an integer and a text that follows it.
    if (text && after_integer && s.size() <= kPiece) s.insert(0, 1, ' ');
    after_integer = item.kind() == FreeItem::Kind::Integer;
    // A long text ends the current line, unless that line holds only its blank. It is then cut
    // into full pieces of 79, each on its own line. Its remainder opens a new line that later
    // items may continue: 200 characters give 79, 79 and 42.
    if (text && s.size() > kPiece) {
      if (line.size() > 1) lines.push_back(line);
      std::size_t pos = 0;
      while (s.size() - pos > kPiece) {
        lines.push_back(" " + s.substr(pos, kPiece));
        pos += kPiece;
      }
      line = " " + s.substr(pos);
      continue;
    }
    // An item that would overflow starts a new line. An item that already opens a line stays
    // there, whatever its length.
    if (line.size() + s.size() > kLine && line.size() > 1) {
      lines.push_back(line);
      line = " ";
    }
    // An integer that opens a line takes the line's leading blank as the
    // first blank of its field.
    if (line.size() == 1 && item.kind() == FreeItem::Kind::Integer && s.size() == kIntegerWidth && s[0] == ' ')
      line.clear();
    line += s;
  }
  // The last line is always pushed, so an empty statement still writes the single line " ".
  lines.push_back(line);
  return lines;
}

std::vector<std::string> free_format_lines(std::initializer_list<FreeItem> items) {
  return free_format_lines(std::vector<FreeItem>(items));
}

bool OutputFile::open(const std::string& path) {
  // Allocated once and reused on every later open.
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(BUFFER);
  // The buffer is handed over before the file is opened, when the stream
  // still takes it.
  if (!out_.is_open()) out_.rdbuf()->pubsetbuf(buffer_.get(), BUFFER);
  out_.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
  // Reset on each open, so lines() counts only since the latest open.
  lines_ = 0;
  return out_.is_open();
}

bool OutputFile::open_append(const std::string& path) {
  out_.open(path, std::ios::binary | std::ios::out | std::ios::app);
  lines_ = 0;
  return out_.is_open();
}

bool OutputFile::line(std::string_view latin1_text) {
  if (!out_.is_open()) return false;
  // Counted before writing, so a failed line is counted too.
  ++lines_;
  // Straight into the stream's buffer; a short write marks the stream bad.
  std::streambuf& b = *out_.rdbuf();
  const auto n = static_cast<std::streamsize>(latin1_text.size());
  // The line end is skipped when the text itself was cut short.
  if (b.sputn(latin1_text.data(), n) != n || b.sputn("\r\n", 2) != 2) out_.setstate(std::ios::badbit);
  return out_.good();
}

bool OutputFile::bytes(std::string_view latin1_bytes) {
  if (!out_.is_open()) return false;
  const auto n = static_cast<std::streamsize>(latin1_bytes.size());
  if (n > 0 && out_.rdbuf()->sputn(latin1_bytes.data(), n) != n) out_.setstate(std::ios::badbit);
  return out_.good();
}

bool OutputFile::write_free(const std::vector<FreeItem>& items) {
  bool ok = true;
  // line is called before the `&&`, so every line is tried even after a failure; the result is
  // false if any line failed.
  for (const std::string& l : free_format_lines(items)) ok = line(l) && ok;
  return ok;
}

bool OutputFile::write_free(std::initializer_list<FreeItem> items) { return write_free(std::vector<FreeItem>(items)); }

bool OutputFile::flush() {
  if (!out_.is_open()) return false;
  out_.flush();
  return out_.good();
}

bool OutputFile::close() {
  // Closing a file that is not open counts as success.
  if (!out_.is_open()) return true;
  out_.flush();
  bool ok = out_.good();
  out_.close();
  // A failure raised by close itself also gives false.
  return ok && !out_.fail();
}

bool RunLog::open_append(const std::string& path) {
  path_ = path;
  memory_ = false;
  open_ = file_.open_append(path);
  return open_;
}

void RunLog::open_memory() {
  memory_ = true;
  open_ = true;
}

void RunLog::put(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    lines_.push_back(l);
    // Each line is kept in lines_ before the file write. open_ is cleared before stop, so lines
    // written during the stop stay in memory and do not reach the failed file again.
    if (open_ && !memory_ && !file_.line(l)) {
      open_ = false;
      stop("Error al escribir en el archivo de registro " + utf8(trimmed(path_)));
    }
  }
}

void RunLog::write(const std::vector<FreeItem>& items) { put(free_format_lines(items)); }

void RunLog::write(std::initializer_list<FreeItem> items) { put(free_format_lines(items)); }

void RunLog::flush() {
  if (open_ && !memory_ && !file_.flush()) {
    open_ = false;
    stop("Error al escribir en el archivo de registro " + utf8(trimmed(path_)));
  }
}

void RunLog::begin_stop() {
  if (!before_stop_) return;
  // Taken first: a stop met while writing them does not write them again.
  const std::function<void()> before = std::move(before_stop_);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  before_stop_ = nullptr;
  before();
}

void RunLog::close() {
  if (open_ && !memory_) {
    // Cleared before closing, so a stop raised by a failed close writes nothing more to the file.
    open_ = false;
    if (!file_.close()) stop("Error al escribir en el archivo de registro " + utf8(trimmed(path_)));
  }
  open_ = false;
}

}  // namespace tornal
