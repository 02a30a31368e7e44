// Latin-1 texts and their conversions (see latin1.h).
#include "common/latin1.h"

#include <cstdint>
#include <cstring>

namespace tornal {

namespace {

// The length of the well-formed UTF-8 sequence at `p` (its first byte above
// 127), 0 when the bytes there are none.
std::size_t utf8_sequence(const unsigned char* p, std::size_t left) {
  const unsigned char c = p[0];
  std::size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < n || p[1] < low || p[1] > high) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if ((p[k] & 0xC0u) != 0x80u) return 0;
  return n;
}

// The Latin-1 character that the UTF-8 sequence at `p` (its first byte
// above 127) spells, and in `used` how many bytes it takes: '?' for a
// character beyond Latin-1, for an overlong form (C0 BA for ':') and for a
// byte that begins no sequence (one byte then).
char latin1_character(const unsigned char* p, std::size_t left, std::size_t& used) {
  const unsigned char c = p[0];
  std::size_t extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
  unsigned long code = (extra == 3) ? (c & 0x07u) : (extra == 2) ? (c & 0x0Fu) : (c & 0x1Fu);
  used = 1;
  if (extra == 0) return '?';
  for (std::size_t k = 1; k <= extra; ++k) {
    if (k >= left || (p[k] & 0xC0u) != 0x80u) return '?';
    code = (code << 6) | (p[k] & 0x3Fu);
  }
  used = extra + 1;
  static constexpr unsigned long kLeast[] = {0, 0x80, 0x800, 0x10000};
  return code >= kLeast[extra] && code <= 0xFF ? static_cast<char>(code) : '?';
}

}  // namespace

std::string latin1(std::string_view utf8_text) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8_text.data());
  std::string out;
  out.reserve(utf8_text.size());
  for (std::size_t i = 0; i < utf8_text.size();) {
    std::size_t used = 1;
    out.push_back(p[i] < 0x80 ? static_cast<char>(p[i]) : latin1_character(p + i, utf8_text.size() - i, used));
    i += used;
  }
  return out;
}

bool is_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  bool above_127 = false;
  for (std::size_t i = 0; i < size;) {
    if (p[i] < 0x80) {
      // Runs of ASCII, most of a file, are passed over eight bytes at a time.
      std::uint64_t word = 0;
      while (i + 8 <= size && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080ULL) == 0)) i += 8;
      while (i < size && p[i] < 0x80) ++i;
      continue;
    }
    const std::size_t n = utf8_sequence(p + i, size - i);
    if (n == 0) return false;
    above_127 = true;
    i += n;
  }
  return above_127;
}

std::size_t utf8_to_latin1_in_place(char* text, std::size_t length, std::size_t& first_line_outside) {
  auto* p = reinterpret_cast<unsigned char*>(text);
  first_line_outside = 0;
  std::size_t line = 1;
  std::size_t out = 0;
  for (std::size_t i = 0; i < length;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      if (ends_line(c, i + 1 < length ? p[i + 1] : -1)) ++line;
      p[out++] = c;
      ++i;
      continue;
    }
    std::size_t n = 1;
    const char l = latin1_character(p + i, length - i, n);
    p[out++] = static_cast<unsigned char>(l);
    if (l == '?' && first_line_outside == 0) first_line_outside = line;
    i += n;
  }
  return out;
}

std::optional<std::size_t> utf16_to_latin1_in_place(char* text, std::size_t length, bool big_endian,
                                                    std::size_t& first_line_outside) {
  first_line_outside = 0;
  if (length % 2 != 0) return std::nullopt;
  auto* p = reinterpret_cast<unsigned char*>(text);
  const std::size_t units = length / 2;
  const std::size_t high = big_endian ? 0 : 1;
  auto unit = [&](std::size_t k) -> unsigned { return (p[2 * k + high] << 8) | p[2 * k + 1 - high]; };
  std::size_t line = 1;
  std::size_t out = 0;
  // Each unit is read before its bytes are written over: character k goes to
  // byte out <= k <= 2k.
  for (std::size_t k = 0; k < units; ++k) {
    const unsigned u = unit(k);
    unsigned char c = '?';
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (k + 1 >= units || unit(k + 1) < 0xDC00 || unit(k + 1) > 0xDFFF) return std::nullopt;
      ++k;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return std::nullopt;
    } else if (u <= 0xFF) {
      c = static_cast<unsigned char>(u);
    }
    if (c == '?' && u != '?' && first_line_outside == 0) first_line_outside = line;
    if (ends_line(c, k + 1 < units ? static_cast<long>(unit(k + 1)) : -1)) ++line;
    p[out++] = c;
  }
  return out;
}

std::string utf8(std::string_view latin1_text) {
  std::string out;
  out.reserve(latin1_text.size());
  for (char ch : latin1_text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string padded(std::string_view text, std::size_t length) {
  std::string out(text.substr(0, length));
  out.resize(length, ' ');
  return out;
}

std::string trimmed(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return std::string();
  return std::string(text.substr(0, end + 1));
}

}  // namespace tornal
