// The free-format record reader and the tagged-line reader (see free_reader.h).
#include "common/free_reader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <type_traits>

#include "common/array.h"
#include "common/latin1.h"

namespace tornal {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_word(char c) { return is_blank(c) || c == ',' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What the comma at `comma`, the separator after a value that is no quoted
// text, may stand for in place of a separator (CommaAfter).
// Whether the word ending at `comma` and what follows the comma spell a
// number written with thousands points and a decimal comma: a sign maybe,
// one to three digits not starting with 0, one or more groups of a point and
// three digits, the comma, and digits up to a blank, a slash or the line's end.
bool thousands_number(std::string_view line, std::size_t begin, std::size_t comma) {
  std::size_t i = begin;
  if (line[i] == '+' || line[i] == '-') ++i;
  const std::size_t lead = i;
  while (i < comma && is_digit(line[i])) ++i;
  if (i == lead || i - lead > 3 || line[lead] == '0') return false;
  std::size_t groups = 0;
  for (; i < comma; i += 4, ++groups)
    if (comma - i < 4 || line[i] != '.' || !is_digit(line[i + 1]) || !is_digit(line[i + 2]) || !is_digit(line[i + 3]))
      return false;
  std::size_t end = comma + 1;
  while (end < line.size() && is_digit(line[end])) ++end;
  return groups > 0 && end > comma + 1 && (end == line.size() || is_blank(line[end]) || line[end] == '/');
}

CommaAfter comma_after(std::string_view line, std::size_t comma) {
  if (comma == 0 || comma + 1 >= line.size() || !is_digit(line[comma - 1]) || !is_digit(line[comma + 1]))
    return CommaAfter::None;
  std::size_t begin = comma;
  while (begin > 0 && !ends_word(line[begin - 1])) --begin;
  if (line.substr(begin, comma - begin).find('.') != std::string_view::npos)
    return thousands_number(line, begin, comma) ? CommaAfter::Thousands : CommaAfter::None;
  std::size_t end = comma + 1;
  while (end < line.size() && !ends_word(line[end])) ++end;
  return line.substr(comma + 1, end - comma - 1).find('.') == std::string_view::npos ? CommaAfter::Decimal
                                                                                     : CommaAfter::None;
}

// The separator after a value that ends at `end` on the line: its blanks and
// at most one comma; a slash is left for the next item to see.
struct Separator {
  std::size_t next;  // where the next item is looked for
  bool comma;        // it holds a comma
  CommaAfter kind;   // what that comma may stand for
};

Separator separator_after(std::string_view line, std::size_t end, bool quoted) {
  while (end < line.size() && is_blank(line[end])) ++end;
  if (end < line.size() && line[end] == ',') return {end + 1, true, quoted ? CommaAfter::None : comma_after(line, end)};
  return {end, false, CommaAfter::None};
}

// Whether a quoted text whose closing quote stands before `end` is followed
// as an item must be: by a separator or the line's end.
bool ends_quoted_item(std::string_view line, std::size_t end) { return end >= line.size() || ends_word(line[end]); }

// Where the quoted text opened by `quote`, whose text begins at `from`,
// closes on the line: the place of its closing quote, a doubled quote
// standing for one quote of the text; npos where it goes on past the line.
std::size_t closing_quote(std::string_view line, std::size_t from, char quote) {
  for (std::size_t i = from; (i = line.find(quote, i)) != std::string_view::npos; i += 2)
    if (i + 1 >= line.size() || line[i + 1] != quote) return i;
  return std::string_view::npos;
}

// An integer item: an optional sign and digits, inside 32 bits.
bool parse_integer(std::string_view s, int& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  // The magnitude stops growing once past every 32-bit integer's.
  long long v = 0;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (!is_digit(s[k])) return false;
    if (v <= 2147483648LL) v = 10 * v + (s[k] - '0');
  }
  if (negative) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  value = static_cast<int>(v);
  return true;
}

// The repeat count of a word whose first star stands at `star` (above 0):
// the number that the digits before it spell, 0 where they spell none that
// a repeat count may be (0, or more than 9 digits); -1 where what stands
// before the star is no number, so that the word is a value of its own.
long repeat_count(std::string_view word, std::size_t star) {
  long n = 0;
  for (std::size_t k = 0; k < star; ++k) {
    if (!is_digit(word[k])) return -1;
    if (k < 9) n = 10 * n + (word[k] - '0');
  }
  return star > 9 ? 0 : n;
}

// One item of a line as the reader takes it, and the separator after it.
// This is the one statement of how a line's items are told apart: the
// reader's own scan (Statement::scan) and every check of what a line holds
// (the values and numbers left on it, the commas of its numbers, its
// semicolons, the values it can supply) take them so.
struct LineItem {
  enum Kind : unsigned char {
    End,    // the line ends before any item
    Slash,  // a slash, which ends the statement
    Null,   // a null item: a comma alone, or a repeat count of nulls (`2*`)
    Value,  // a word, a quoted text or a repeat count of one (`3*0.5`)
    Error,  // a repeat count of 0, a closing quote followed by no separator
  };
  Kind kind = End;
  bool quoted = false;                  // a quoted text, or a repeat count of one
  bool open = false;                    // a quoted text that goes on past the line's end
  long copies = 1;                      // the copies of a repeat count
  std::size_t begin = 0;                // where the item begins (a slash stands there)
  std::size_t value = 0;                // where its value begins: its word, after a star, its opening quote
  std::size_t end = 0;                  // where it ends: its word's end, after its closing quote
  std::size_t next = 0;                 // where the next item is looked for, its separator passed
  CommaAfter comma = CommaAfter::None;  // what a comma of its separator may stand for
};

// The item of the line at or after `col`. Items are parted by blanks, tabs
// or a comma; `separator_left` says that the value before has not yet had a
// comma in its separator, so that a comma met first is that separator, not a
// null item (it is then cleared), and is set after a value whose separator
// holds none. A quote opens a quoted text only where an item begins; a
// doubled quote in it stands for one; it may go on past the line's end.
LineItem line_item(std::string_view line, std::size_t col, bool& separator_left) {
  LineItem item;
  for (;;) {
    while (col < line.size() && is_blank(line[col])) ++col;
    item.begin = item.next = col;
    if (col >= line.size()) return item;
    if (line[col] != ',') break;
    item.next = ++col;
    if (!separator_left) {
      item.kind = LineItem::Null;
      return item;
    }
    separator_left = false;
  }
  const char c = line[col];
  if (c == '/') {
    item.kind = LineItem::Slash;
    return item;
  }
  item.kind = LineItem::Value;
  item.value = col;
  if (c != '\'' && c != '"') {
    std::size_t star = std::string_view::npos;
    for (; col < line.size() && !ends_word(line[col]); ++col)
      if (line[col] == '*' && star == std::string_view::npos) star = col;
    item.end = col;
    // A repeat count: digits and a star in front of the value.
    if (star != std::string_view::npos && star > item.begin) {
      const long count = repeat_count(line.substr(item.begin, col - item.begin), star - item.begin);
      if (count == 0) {
        item.kind = LineItem::Error;
        item.next = col;
        return item;
      }
      if (count > 0) {
        item.copies = count;
        item.value = star + 1;
        if (item.value == col) item.kind = LineItem::Null;
      }
    }
  }
  if (item.value < line.size() && (line[item.value] == '\'' || line[item.value] == '"')) {
    item.quoted = true;
    const std::size_t close = closing_quote(line, item.value + 1, line[item.value]);
    if (close == std::string_view::npos) {
      item.open = true;
      item.end = item.next = line.size();
      return item;
    }
    item.end = close + 1;
    if (!ends_quoted_item(line, item.end)) {
      item.kind = LineItem::Error;
      item.next = item.end;
      return item;
    }
  }
  const Separator separator = separator_after(line, item.end, item.quoted);
  item.next = separator.next;
  item.comma = separator.kind;
  separator_left = !separator.comma;
  return item;
}

// The values that a line can supply from `col` on at most: each item its
// copies; a slash, which leaves its statement's values unread, any number
// (`most`); a quoted text still open at the line's end, once.
unsigned long long items_in_line(std::string_view line, std::size_t col, bool separator_left, unsigned long long most) {
  unsigned long long n = 0;
  for (;;) {
    const LineItem item = line_item(line, col, separator_left);
    if (item.kind == LineItem::End) return n;
    if (item.kind == LineItem::Slash) return most;
    n += static_cast<unsigned long long>(std::max(item.copies, 1L));
    col = item.next;
  }
}

// The values that a line can stand for at most, as items_in_line counts
// them. A line that holds a quote may begin inside a quoted text that a line
// above opened, which the line alone cannot tell: it may then supply the items
// after that text's closing quote, and counts the more of the two readings.
unsigned long long values_in_line(std::string_view line, unsigned long long most) {
  unsigned long long n = items_in_line(line, 0, false, most);
  for (const char quote : {'\'', '"'}) {
    if (n >= most || line.find(quote) == std::string_view::npos) continue;
    const std::size_t close = closing_quote(line, 0, quote);
    if (close != std::string_view::npos) n = std::max(n, 1 + items_in_line(line, close + 1, true, most));
  }
  return std::min(n, most);
}

// A real item: [sign] digits [. digits] [E|D|Q [sign] digits], or an
// exponent given by its sign alone (1.0+5), as list-directed input reads them.
struct RealItem {
  bool negative = false;
  bool plus = false;               // a leading plus sign
  bool plain = false;              // spelled as std::from_chars reads it
  std::size_t mantissa_end = 0;    // where the digits and point end
  std::size_t exponent = 0;        // the exponent's sign or first digit
  std::uint64_t digits_value = 0;  // the digits as an integer, when exact
  bool digits_exact = true;        // at most 19 digits
  long point_shift = 0;            // digits after the point
  long exponent_value = 0;         // the written exponent, bounded
};

bool scan_real(std::string_view s, RealItem& r) {
  std::size_t i = 0;
  r.plus = i < s.size() && s[i] == '+';
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) r.negative = s[i++] == '-';
  std::size_t digits = 0;
  while (i < s.size() && is_digit(s[i])) {
    if (++digits > 19) r.digits_exact = false;
    r.digits_value = 10 * r.digits_value + static_cast<std::uint64_t>(s[i++] - '0');
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) {
      if (++digits > 19) r.digits_exact = false;
      r.digits_value = 10 * r.digits_value + static_cast<std::uint64_t>(s[i++] - '0');
      ++r.point_shift;
    }
  }
  if (digits == 0) return false;
  r.mantissa_end = i;
  r.plain = !r.plus;
  r.exponent = i;
  if (i < s.size()) {
    char c = s[i];
    if (c == 'e' || c == 'E') {
      ++i;
    } else if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
      ++i;
      r.plain = false;
    } else if (c == '+' || c == '-') {
      r.plain = false;
    } else {
      return false;
    }
    r.exponent = i;
    bool exponent_negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent_negative = s[i++] == '-';
    std::size_t exp_digits = 0;
    while (i < s.size() && is_digit(s[i])) {
      if (r.exponent_value < 100000) r.exponent_value = 10 * r.exponent_value + (s[i] - '0');
      ++i;
      ++exp_digits;
    }
    if (exp_digits == 0 || i != s.size()) return false;
    if (exponent_negative) r.exponent_value = -r.exponent_value;
  }
  return true;
}

// Whether a word is a number: a real item (an integer among them), or a
// repeat count of one (`3*0.5`).
bool is_number(std::string_view word) {
  RealItem r;
  const std::size_t star = word.find('*');
  if (star == std::string_view::npos) return scan_real(word, r);
  return star > 0 && repeat_count(word, star) > 0 && scan_real(word.substr(star + 1), r);
}

// The item in the spelling of std::from_chars (no leading plus, an exponent
// after an e): the item itself when it is so spelled, else `norm` made so.
std::string_view spelled_real(std::string_view s, const RealItem& r, std::string& norm) {
  if (r.plain) return s;
  const std::size_t from = r.plus ? 1 : 0;
  norm.assign(s.substr(from, r.mantissa_end - from));
  if (r.exponent < s.size()) {
    norm.push_back('e');
    norm.append(s.substr(r.exponent));
  }
  return norm;
}

// A value whose digits and power of ten are both exact doubles is one
// correctly rounded product or quotient of the two: the value the C library
// reads from it.
bool exact_quotient(const RealItem& r, double& v) {
  static constexpr double POWERS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (!r.digits_exact || r.digits_value > (std::uint64_t{1} << 53)) return false;
  const long e = r.exponent_value - r.point_shift;
  if (e < -22 || e > 22) return false;
  const double m = static_cast<double>(r.digits_value);
  v = e < 0 ? m / POWERS[-e] : m * POWERS[e];
  if (r.negative) v = -v;
  return true;
}

double c_library_value(const std::string& spelled, double) { return std::strtod(spelled.c_str(), nullptr); }
float c_library_value(const std::string& spelled, float) { return std::strtof(spelled.c_str(), nullptr); }

// The value of a real item, correctly rounded as the C library reads it.
// std::from_chars refuses a value beyond the range of the type and one that
// underflows to zero: the C library gives those (infinity, zero or the
// smallest denormal), as it does every other value.
template <typename T>
T real_value(std::string_view s, const RealItem& r, std::string& norm) {
  if constexpr (std::is_same_v<T, double>) {
    double v = 0;
    if (exact_quotient(r, v)) return v;
  }
  const std::string_view spelled = spelled_real(s, r, norm);
  T v{};
  const char* end = spelled.data() + spelled.size();
  const auto [ptr, ec] = std::from_chars(spelled.data(), end, v);
  if (ec == std::errc() && ptr == end) return v;
  return c_library_value(std::string(spelled), T{});
}

}  // namespace

// A folder opens as an empty stream on some systems: it is no file to read.
bool is_folder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

void TextRelease::operator()(char* block) const noexcept { array_storage_release(block, bytes); }

void FreeReader::reserve_text(std::size_t bytes, std::size_t keep) {
  if (text_ && text_.get_deleter().bytes >= bytes) return;
  std::unique_ptr<char[], TextRelease> block(static_cast<char*>(array_storage_allocate(bytes)), TextRelease{bytes});
  if (keep > 0) std::memcpy(block.get(), text_.get(), keep);
  text_ = std::move(block);
}

bool FreeReader::open(const std::string& path, FileText text) {
  if (is_folder(path)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The whole file in one piece; its lines are indexed, not copied.
  text_size_ = 0;
  lines_.clear();
  next_line_ = 0;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // One byte more than the size, so that a file read whole meets its end.
  std::size_t chunk = !ec && size < (std::uintmax_t{1} << 40) ? static_cast<std::size_t>(size) + 1 : 65536;
  for (;;) {
    reserve_text(text_size_ + chunk, text_size_);
    in.read(text_.get() + text_size_, static_cast<std::streamsize>(chunk));
    text_size_ += static_cast<std::size_t>(in.gcount());
    if (!in) break;
    chunk = std::max<std::size_t>(65536, text_size_);
  }
  take_text(text);
  index_lines();
  return !in.bad();
}

void FreeReader::set_text(const std::string& content) {
  text_size_ = 0;
  reserve_text(content.size() + 1, 0);
  std::memcpy(text_.get(), content.data(), content.size());
  text_size_ = content.size();
  next_line_ = 0;
  index_lines();
}

bool FreeReader::text_refused() const {
  return kind_ == TextKind::Utf16NotWellFormed || kind_ == TextKind::Utf16Unmarked || kind_ == TextKind::NulBytes;
}

namespace {

// Whether a text opens with a byte-order mark of UTF-16, and not with that
// of UTF-32 (FF FE 00 00).
bool utf16_marked(std::string_view bytes) {
  return (bytes.starts_with(UTF16_LE_MARK) || bytes.starts_with(UTF16_BE_MARK)) &&
         !bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4));
}

// What a text that holds NUL bytes is: UTF-16 without its mark where every
// NUL stands at an even place or every one at an odd place (the high bytes of
// the characters of Latin-1), else bytes of no text.
TextKind nul_bytes_kind(std::string_view bytes) {
  std::size_t at = bytes.find('\0');
  const std::size_t parity = at % 2;
  std::size_t nuls = 0;
  for (; at != std::string_view::npos; at = bytes.find('\0', at + 1)) {
    if (at % 2 != parity) return TextKind::NulBytes;
    ++nuls;
  }
  // A text in UTF-16 is mostly Latin-1 characters, each with a NUL byte: at
  // least half of the places of that parity hold one. A stray NUL or two in
  // a text of one byte a character does not make it UTF-16.
  return 4 * nuls >= bytes.size() ? TextKind::Utf16Unmarked : TextKind::NulBytes;
}

}  // namespace

void FreeReader::take_text(FileText text) {
  kind_ = TextKind::Latin1;
  line_outside_latin1_ = 0;
  char* data = text_.get();
  if (utf16_marked(std::string_view(data, text_size_))) {
    kind_ = TextKind::Utf16;
    // Its bytes name no file: a text of paths keeps none.
    if (text == FileText::BytesAsTheyStand) {
      text_size_ = 0;
      return;
    }
    const bool big_endian = std::string_view(data, text_size_).starts_with(UTF16_BE_MARK);
    const std::size_t mark = UTF16_LE_MARK.size();
    const std::optional<std::size_t> size =
        utf16_to_latin1_in_place(data + mark, text_size_ - mark, big_endian, line_outside_latin1_);
    if (!size) {
      kind_ = TextKind::Utf16NotWellFormed;
      text_size_ = 0;
      return;
    }
    std::memmove(data, data + mark, *size);
    text_size_ = *size;
    // A NUL character: no text either.
    if (std::memchr(data, '\0', text_size_) != nullptr) {
      kind_ = TextKind::NulBytes;
      text_size_ = 0;
    }
    return;
  }
  if (std::string_view(data, text_size_).starts_with(BYTE_ORDER_MARK)) {
    text_size_ -= BYTE_ORDER_MARK.size();
    std::memmove(data, data + BYTE_ORDER_MARK.size(), text_size_);
  }
  if (std::memchr(data, '\0', text_size_) != nullptr) {
    kind_ = nul_bytes_kind(std::string_view(data, text_size_));
    text_size_ = 0;
    return;
  }
  if (text == FileText::BytesAsTheyStand || !is_utf8(std::string_view(data, text_size_))) return;
  kind_ = TextKind::Utf8;
  text_size_ = utf8_to_latin1_in_place(data, text_size_, line_outside_latin1_);
}

void FreeReader::index_lines() {
  lines_.clear();
  characters_from_.clear();
  values_from_.clear();
  decimal_comma_met_ = false;
  const char* data = text_.get();
  const std::size_t size = text_size_;
  // The next LF and the next CR at or after `from`, or the end of the text:
  // each is looked for again only once passed, so that a text of one kind of
  // line end is read once for the other.
  auto next = [data, size](char c, std::size_t from) {
    const void* p = std::memchr(data + from, c, size - from);
    return p != nullptr ? static_cast<std::size_t>(static_cast<const char*>(p) - data) : size;
  };
  std::size_t lf = next('\n', 0), cr = next('\r', 0);
  std::size_t start = 0;
  while (start < size) {
    if (lf < start) lf = next('\n', start);
    if (cr < start) cr = next('\r', start);
    // The line's text ends at its first LF or CR; its line end is that
    // character, or the next where it ends no line (the CR of a CR LF).
    const std::size_t end = std::min(lf, cr);
    lines_.push_back({start, end - start});
    const bool ends = end >= size || ends_line(data[end], end + 1 < size ? data[end + 1] : -1);
    start = ends ? end + 1 : end + 2;
  }
}

std::optional<std::string> FreeReader::first_word(std::size_t length) {
  std::string word = blanks(length);
  Statement st(*this);
  st.text(word, length);
  if (st.finish() == ReadStatus::EndOfFile) return std::nullopt;
  return word;
}

void FreeReader::count_rest() const {
  if (!characters_from_.empty()) return;
  // The sums stop growing far beyond any count of 32 bits.
  constexpr unsigned long long MOST = 1ULL << 62;
  characters_from_.assign(lines_.size() + 1, 0);
  values_from_.assign(lines_.size() + 1, 0);
  for (std::size_t k = lines_.size(); k-- > 0;) {
    characters_from_[k] = characters_from_[k + 1] + lines_[k].length + 1;
    values_from_[k] = std::min(MOST, values_from_[k + 1] + values_in_line(line(k), MOST));
  }
}

std::size_t FreeReader::characters_left() const {
  if (at_end()) return 0;
  count_rest();
  return static_cast<std::size_t>(characters_from_[next_line_]);
}

unsigned long long FreeReader::values_left() const {
  if (at_end()) return 0;
  count_rest();
  return values_from_[next_line_];
}

bool FreeReader::can_supply(long long values) const {
  return values <= 0 || static_cast<unsigned long long>(values) <= values_left();
}

bool FreeReader::can_hold(long long values) const {
  return values <= REPEATED_VALUES_HELD || static_cast<unsigned long long>(values) <= characters_left();
}

bool FreeReader::semicolon_between_values(std::size_t k) const {
  if (k >= lines_.size()) return false;
  const std::string_view text = line(k);
  const auto separator = [](char c) { return ends_word(c) || c == ';'; };
  bool separator_left = false;
  for (std::size_t col = 0;;) {
    const LineItem item = line_item(text, col, separator_left);
    if (item.kind == LineItem::End || item.kind == LineItem::Slash) return false;
    // A semicolon is no separator: it stands inside a word.
    for (std::size_t i = item.begin; !item.quoted && i < item.end; ++i) {
      if (text[i] != ';') continue;
      std::size_t before = i;
      while (before > 0 && is_blank(text[before - 1])) --before;
      std::size_t after = i + 1;
      while (after < text.size() && is_blank(text[after])) ++after;
      if (before > 0 && !separator(text[before - 1]) && after < text.size() && !separator(text[after])) return true;
    }
    col = item.next;
  }
}

bool file_exists(const std::string& path) {
  if (is_folder(path)) return false;
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

bool name_exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::optional<long long> file_line_count(const std::string& path) {
  if (is_folder(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The line ends (ends_line), and a last line without one: counted as the
  // file is read, never held. A line-end character that ends a chunk is
  // decided by the first byte of the next (or the end of the file).
  constexpr std::size_t CHUNK = 65536;
  const std::unique_ptr<char[]> buffer(new char[CHUNK]);
  long long lines = 0;
  char last = '\n';
  int pending = -1;
  bool first = true;
  for (;;) {
    in.read(buffer.get(), static_cast<std::streamsize>(CHUNK));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    const char* const end = buffer.get() + got;
    // A file in UTF-16 is counted as the reader takes its text; any other
    // that holds a NUL byte is one the reader refuses.
    if (first && utf16_marked(std::string_view(buffer.get(), got))) {
      FreeReader reader;
      if (!reader.open(path) || reader.text_refused()) return std::nullopt;
      return static_cast<long long>(reader.line_count());
    }
    if (std::memchr(buffer.get(), '\0', got) != nullptr) return std::nullopt;
    first = false;
    if (pending >= 0 && got > 0) {
      if (ends_line(static_cast<unsigned>(pending), buffer[0])) ++lines;
      pending = -1;
    }
    for (const char c : {'\n', '\r'}) {
      for (const char* p = buffer.get(); (p = static_cast<const char*>(std::memchr(p, c, end - p))) != nullptr; ++p) {
        if (p + 1 == end)
          pending = static_cast<unsigned char>(c);
        else if (ends_line(static_cast<unsigned>(c), p[1]))
          ++lines;
      }
    }
    if (got > 0) last = buffer[got - 1];
    if (!in) break;
  }
  if (pending >= 0 && ends_line(static_cast<unsigned>(pending), -1)) ++lines;
  if (in.bad()) return std::nullopt;
  return lines + (in_line_end(last) ? 0 : 1);
}

Statement::Statement(FreeReader& reader) : reader_(reader), line_(reader.next_line_) {}

Statement::~Statement() { end(); }

ReadStatus Statement::finish() {
  if (finished_) return status_;
  const bool shifts = comma_line_ != std::string_view::npos && status_ == ReadStatus::Ok && number_left_on_line();
  end();
  if (thousands_line_ != std::string_view::npos && reader_.thousands_point_) reader_.thousands_point_(thousands_line_);
  if (comma_line_ != std::string_view::npos) reader_.decimal_comma(comma_line_, shifts);
  return status_;
}

void Statement::end() {
  if (finished_) return;
  finished_ = true;
  const std::size_t count = reader_.lines_.size();
  if (!touched_) {
    // A heading: exactly one line, whatever it holds.
    if (line_ >= count) {
      status_ = ReadStatus::EndOfFile;
      reader_.next_line_ = count;
    } else {
      reader_.next_line_ = line_ + 1;
    }
    return;
  }
  reader_.next_line_ = line_ >= count ? count : line_ + 1;
}

void FreeReader::decimal_comma(std::size_t k, bool shifts) {
  if (shifts && shifting_comma_) {
    shifting_comma_(k);
    return;
  }
  if (decimal_comma_met_) return;
  decimal_comma_met_ = true;
  if (decimal_comma_note_) decimal_comma_note_(k);
}

// A quoted text from the quote under the cursor to its closing quote
// (closing_quote); a doubled quote stands for one. The text may go on over
// further lines, a line end adding nothing to it. False (end of file) when it
// never closes.
bool Statement::read_quoted(Token& token) {
  const std::size_t count = reader_.lines_.size();
  const char quote = reader_.line(line_)[col_++];
  quoted_.clear();
  for (;;) {
    const std::string_view line = reader_.line(line_);
    const std::size_t close = closing_quote(line, col_, quote);
    // Every quote before the closing one is the first of a doubled quote.
    for (std::size_t i = col_; i < std::min(close, line.size()); ++i) {
      quoted_.push_back(line[i]);
      if (line[i] == quote) ++i;
    }
    if (close != std::string_view::npos) {
      col_ = close + 1;
      token.null = false;
      token.quoted = true;
      token.text = quoted_;
      return true;
    }
    ++line_;
    col_ = 0;
    if (line_ >= count) {
      status_ = ReadStatus::EndOfFile;
      return false;
    }
  }
}

// After a value: its separator on the same line (separator_after) belongs
// to it. When the line ends before a comma, a comma that comes first on a
// later line is still this separator, not a null item. A closing quote must
// be followed by a separator: anything else is an error.
bool Statement::after_value(bool quoted) {
  const std::string_view line = reader_.line(line_);
  if (quoted && !ends_quoted_item(line, col_)) {
    status_ = ReadStatus::Error;
    return false;
  }
  const Separator separator = separator_after(line, col_, quoted);
  col_ = separator.next;
  comma_pending_ = !separator.comma;
  comma_after_ = separator.kind;
  return true;
}

// The next item, as line_item tells it, over as many lines as it takes.
bool Statement::scan(Token& token) {
  const std::size_t count = reader_.lines_.size();
  for (;;) {
    if (line_ >= count) {
      status_ = ReadStatus::EndOfFile;
      return false;
    }
    const std::string_view line = reader_.line(line_);
    const LineItem item = line_item(line, col_, comma_pending_);
    Token value;
    if (item.quoted) {
      col_ = item.value;
      if (!read_quoted(value) || !after_value(true)) return false;
    } else {
      switch (item.kind) {
        case LineItem::End:
          ++line_;
          col_ = 0;
          continue;
        case LineItem::Slash:
          col_ = item.begin;
          slash_ = true;
          return false;
        case LineItem::Error:
          col_ = item.next;
          status_ = ReadStatus::Error;
          return false;
        case LineItem::Value:
          value.null = false;
          value.text = line.substr(item.value, item.end - item.value);
          break;
        case LineItem::Null:
          break;
      }
      col_ = item.next;
      comma_after_ = item.comma;
    }
    token = value;
    if (item.copies > 1) {
      repeat_token_ = value;
      repeat_left_ = item.copies - 1;
    }
    return true;
  }
}

void Statement::number_taken() {
  if (comma_after_ == CommaAfter::None) return;
  std::size_t& line = comma_after_ == CommaAfter::Decimal ? comma_line_ : thousands_line_;
  comma_after_ = CommaAfter::None;
  if (line == std::string_view::npos) line = line_;
}

bool Statement::value_left_on_line() const {
  if (!more()) return false;
  if (repeat_left_ > 0 && !repeat_token_.null) return true;
  if (line_ >= reader_.lines_.size()) return false;
  const std::string_view line = reader_.line(line_);
  bool separator_left = comma_pending_;
  for (std::size_t col = col_;;) {
    const LineItem item = line_item(line, col, separator_left);
    if (item.kind != LineItem::Null) return item.kind == LineItem::Value || item.kind == LineItem::Error;
    col = item.next;
  }
}

bool Statement::number_left_on_line() const {
  if (!more()) return false;
  if (repeat_left_ > 0 && !repeat_token_.null && !repeat_token_.quoted && is_number(repeat_token_.text)) return true;
  if (line_ >= reader_.lines_.size()) return false;
  const std::string_view line = reader_.line(line_);
  bool separator_left = comma_pending_;
  for (std::size_t col = col_;;) {
    const LineItem item = line_item(line, col, separator_left);
    if (item.kind != LineItem::Null && item.kind != LineItem::Value) return false;
    if (item.kind == LineItem::Value && !item.quoted && is_number(line.substr(item.begin, item.end - item.begin)))
      return true;
    col = item.next;
  }
}

bool Statement::next(Token& token) {
  touched_ = true;
  comma_after_ = CommaAfter::None;
  if (finished_ || status_ != ReadStatus::Ok || slash_) return false;
  if (repeat_left_ > 0) {
    --repeat_left_;
    token = repeat_token_;
    return true;
  }
  return scan(token);
}

Statement& Statement::integer(int& value) {
  Token t;
  if (!next(t)) return *this;
  number_taken();
  if (t.null) return *this;
  int v = 0;
  if (t.quoted || !parse_integer(t.text, v)) {
    status_ = ReadStatus::Error;
    return *this;
  }
  value = v;
  return *this;
}

long long Statement::integers(int& value, bool& null, long long most) {
  null = false;
  Token t;
  if (most <= 0 || !next(t)) return 0;
  number_taken();
  const long long copies = std::min<long long>(repeat_left_, most - 1);
  repeat_left_ -= copies;
  if (t.null) {
    null = true;
    return 1 + copies;
  }
  int v = 0;
  if (t.quoted || !parse_integer(t.text, v)) {
    status_ = ReadStatus::Error;
    return 0;
  }
  value = v;
  return 1 + copies;
}

// The next item when it is the commonest one, a word on the line under the
// cursor: no repeat pending, and the word opens with no comma, slash or
// quote and holds no star. It is taken as scan() takes it, separator
// included. False when the item is another (the statement is left as it was).
bool Statement::plain_word(std::string_view& word) {
  if (repeat_left_ != 0 || status_ != ReadStatus::Ok || slash_ || finished_ || line_ >= reader_.lines_.size())
    return false;
  const std::string_view line = reader_.line(line_);
  std::size_t start = col_;
  while (start < line.size() && is_blank(line[start])) ++start;
  if (start >= line.size()) return false;
  const char c = line[start];
  if (c == ',' || c == '/' || c == '\'' || c == '"') return false;
  comma_after_ = CommaAfter::None;
  std::size_t end = start;
  for (; end < line.size() && !ends_word(line[end]); ++end)
    if (line[end] == '*') return false;
  touched_ = true;
  col_ = end;
  word = line.substr(start, end - start);
  return after_value(false);
}

// A real item into `value` (a null item leaves it as it was); with
// `unit_exponent`, the power of ten of the unit of its last digit as written.
// True where a value was read.
bool Statement::take_real(double& value, long* unit_exponent) {
  std::string_view word;
  if (!plain_word(word)) {
    Token t;
    if (!next(t) || t.null) return false;
    if (t.quoted) {
      status_ = ReadStatus::Error;
      return false;
    }
    word = t.text;
  }
  number_taken();
  RealItem r;
  if (!scan_real(word, r)) {
    status_ = ReadStatus::Error;
    return false;
  }
  // A value beyond the range of double would be read as infinity: it is no
  // number the run can use.
  const double v = real_value<double>(word, r, reader_.number_);
  if (!std::isfinite(v)) {
    status_ = ReadStatus::Error;
    return false;
  }
  value = v;
  if (unit_exponent != nullptr) *unit_exponent = r.exponent_value - r.point_shift;
  return true;
}

Statement& Statement::real(double& value) {
  take_real(value, nullptr);
  return *this;
}

// The value as real(double&) reads it, and the unit of its last digit as
// written, exponent included: 1 for `4`, `100.` and `3*0`, 0.1 for `1.2`,
// 100 for `1.5E3`, 1e-5 for `5e-05`. A null item leaves both as they were.
Statement& Statement::real(double& value, double& unit) {
  long exponent = 0;
  if (take_real(value, &exponent)) unit = std::pow(10.0, static_cast<double>(exponent));
  return *this;
}

Statement& Statement::real(float& value) {
  Token t;
  if (!next(t)) return *this;
  number_taken();
  if (t.null) return *this;
  RealItem r;
  if (t.quoted || !scan_real(t.text, r)) {
    status_ = ReadStatus::Error;
    return *this;
  }
  // Read straight to single precision, as a single-precision item is read:
  // through double first, a value near a midpoint could round twice.
  const float v = real_value<float>(t.text, r, reader_.number_);
  if (!std::isfinite(v)) {
    status_ = ReadStatus::Error;
    return *this;
  }
  value = v;
  return *this;
}

Statement& Statement::text(std::string& value, std::size_t length) {
  Token t;
  if (!next(t) || t.null) return *this;
  // In place: the text cut or filled with blanks to its length.
  value.assign(t.text.substr(0, length));
  value.resize(length, ' ');
  return *this;
}

Statement& Statement::skip() {
  Token t;
  next(t);
  return *this;
}

}  // namespace tornal
