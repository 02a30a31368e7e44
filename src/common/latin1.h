// Texts of the system: Latin-1 bytes, one byte a character, as they stand in
// the files. The system's messages are UTF-8 literals in the sources and are
// turned into Latin-1 here; the console gets UTF-8 back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tornal {

// UTF-8 to Latin-1; a character outside Latin-1 becomes '?'.
std::string latin1(std::string_view utf8);

// Latin-1 to UTF-8, for the console.
std::string utf8(std::string_view latin1_text);

// The line ends of every text the system reads: an LF, a CR LF or a CR
// alone. Whether the character `c` ends a line, `next` being the character
// after it (-1 at the end of the text): an LF does, and a CR that no LF
// follows; the CR of a CR LF does not, its LF does. The reader's lines, the
// line counter and the decoders of UTF-8 and UTF-16 all count lines so.
constexpr bool ends_line(unsigned c, long next) { return c == '\n' || (c == '\r' && next != '\n'); }

// Whether a character stands in a line end (an LF or a CR): a line's text
// holds neither.
constexpr bool in_line_end(char c) { return c == '\n' || c == '\r'; }

// The byte-order mark that a file saved in UTF-8 may open with.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The byte-order marks of a file saved in UTF-16 ("Unicode" in some Windows
// editors), little- and big-endian. FF FE 00 00 opens a file in UTF-32, which
// is no UTF-16.
inline constexpr std::string_view UTF16_LE_MARK = "\xFF\xFE";
inline constexpr std::string_view UTF16_BE_MARK = "\xFE\xFF";

// Whether a text is UTF-8 rather than Latin-1: it holds a byte above 127, and
// every such byte belongs to a well-formed UTF-8 sequence (no overlong form,
// no surrogate, nothing beyond U+10FFFF). A Latin-1 text of Spanish practically
// never is: its accented letters stand alone between ASCII bytes.
bool is_utf8(std::string_view text);

// A UTF-8 text turned into Latin-1 in place, one byte a character, a character
// outside Latin-1 becoming '?'; the text must pass is_utf8. Returns its new
// length; `first_line_outside` gets the line (counted from 1) of the first
// character outside Latin-1, 0 when there is none.
std::size_t utf8_to_latin1_in_place(char* text, std::size_t length, std::size_t& first_line_outside);

// A UTF-16 text (its byte-order mark left out) turned into Latin-1 in place,
// one byte a character, a character outside Latin-1 (a pair of surrogates
// among them) becoming '?'. Returns its new length, half the old one, or
// nothing where the text is not well-formed UTF-16: an odd count of bytes, a
// surrogate without its pair. `first_line_outside` as for UTF-8.
std::optional<std::size_t> utf16_to_latin1_in_place(char* text, std::size_t length, bool big_endian,
                                                    std::size_t& first_line_outside);

// The text held at a fixed length: cut to `length` bytes or filled with blanks.
std::string padded(std::string_view text, std::size_t length);

// The text without its trailing blanks (a file name, a name in a report).
std::string trimmed(std::string_view text);

// A fixed-length text of blanks.
inline std::string blanks(std::size_t length) { return std::string(length, ' '); }

}  // namespace tornal
