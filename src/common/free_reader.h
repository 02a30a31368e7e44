// The free-format record reader that serves every input file of the system,
// and the tagged-line reader built on its line cursor.
//
// A statement begins at the start of a new line and takes its items across
// as many lines as it needs; lines with no item are passed over. Items are
// separated by blanks, tabs or commas; two commas with nothing between them
// leave a null item (the target keeps its value); `3*0.5` repeats a value and
// `2*` gives two null items. A slash outside quotes ends the statement: the
// items not yet read keep their values. A text is a word (ending at a blank,
// comma, slash or end of line) or a quoted text read whole, which may go on
// over further lines. An integer takes no decimal point or exponent; a real
// may carry an E or D exponent. Once a statement has its items, the rest of
// its last line is ignored (a comma between two digits that leaves numbers
// there is told: on_shifting_comma); a statement with no items (a heading)
// passes over exactly one line. Each statement reports read, error or end of
// file. LF, CR LF and CR alone are all read as line ends (ends_line, latin1.h).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tornal {

enum class ReadStatus { Ok, Error, EndOfFile };

class FreeReader;

// What a comma that follows a value as its separator may stand for (see
// FreeReader::on_decimal_comma and on_thousands_point).
enum class CommaAfter : unsigned char {
  None,       // a separator, as in the list "1.5,2.5" or "0.500,2"
  Decimal,    // between two digits, no point in the word on either side: "0,25"
  Thousands,  // the decimal comma of a number written with thousands points: "1.000,0"
};

// One read statement. Items are taken in order; after an error, an end of
// file or a slash, further items are not read. The statement ends (and the
// reader's cursor moves past its last line) at finish() or destruction.
class Statement {
 public:
  explicit Statement(FreeReader& reader);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Statement& integer(int& value);
  // Up to `most` integers at once: the next item and as many of the copies
  // that its repeat count still holds (`5*2` is five copies of 2). Returns how
  // many were taken, 0 when none could be (error, end of file, slash); they
  // are all `value`, which a null item leaves as it was and then sets `null`.
  // A list of a thousand million repeated values is read in one step.
  long long integers(int& value, bool& null, long long most);
  Statement& real(double& value);
  // The value, and the unit of the last digit written, exponent included
  // (0.1 for `1.2`, 100 for `1.5E3`): how finely the value was given.
  Statement& real(double& value, double& unit);
  Statement& real(float& value);
  // A text held at `length` characters: cut, or filled with blanks.
  Statement& text(std::string& value, std::size_t length);
  // An item of any kind that is read and dropped.
  Statement& skip();

  ReadStatus status() const { return status_; }
  // The line under the cursor, counted from 0: that of the last item taken
  // (or of the slash, or the end of the file, that stopped the statement);
  // before any item, the line the statement begins at. Blank lines before
  // the first item are passed over as it is taken.
  std::size_t line() const { return line_; }
  bool ok() const { return status_ == ReadStatus::Ok; }
  // Whether further items may still be read: no error, end of file or slash
  // has ended the statement.
  bool more() const { return status_ == ReadStatus::Ok && !slash_ && !finished_; }
  // Whether the statement, still open, leaves unread a value on the line
  // under the cursor (or copies of a repeat count): an item other than a
  // null one before any slash.
  bool value_left_on_line() const;
  // Whether the statement, still open, leaves unread a number on the line
  // under the cursor: a numeric value or a repeat count of one (`3*0.5`,
  // or copies still pending of one), before any slash; a word, a quoted
  // text or a null item is none.
  bool number_left_on_line() const;
  // Ends the statement on purpose; returns its outcome. May be called more
  // than once. A comma between two digits that the statement took as a
  // separator is told to the reader here (FreeReader::on_decimal_comma,
  // on_shifting_comma), which may stop the run; the destructor of a
  // statement that was not finished tells nothing.
  ReadStatus finish();

 private:
  // An item as it stands in the text held by the reader, or, quoted, in
  // quoted_ (where its doubled quotes stand for one).
  struct Token {
    bool null = true;
    bool quoted = false;
    std::string_view text;
  };
  // Takes the next item; false when none is to be read (error, end of file, slash).
  bool next(Token& token);
  bool plain_word(std::string_view& word);
  bool scan(Token& token);
  bool read_quoted(Token& token);
  bool take_real(double& value, long* unit_exponent);
  bool after_value(bool quoted);
  // A number has been taken: keeps the line of the statement's first
  // separator that was a comma between two digits, and of its first number
  // written with thousands points and a decimal comma.
  void number_taken();
  // Moves the reader's cursor past the statement's last line.
  void end();

  FreeReader& reader_;
  std::size_t line_;
  std::size_t col_ = 0;
  bool touched_ = false;  // an item was asked for, so lines were scanned
  bool slash_ = false;
  bool comma_pending_ = false;                 // the last value's separator has had no comma yet
  CommaAfter comma_after_ = CommaAfter::None;  // the last value's separator: "0,25", "1.000,0"
  bool finished_ = false;
  // The line of the first comma between two digits taken as a separator
  // after a number, npos for none.
  std::size_t comma_line_ = std::string_view::npos;
  // The line of the first number taken that is written with thousands
  // points and a decimal comma, npos for none.
  std::size_t thousands_line_ = std::string_view::npos;
  long repeat_left_ = 0;
  Token repeat_token_;
  std::string quoted_;  // the text of the last quoted item
  ReadStatus status_ = ReadStatus::Ok;
};

// Gives back a reader's text (see array_storage_allocate).
struct TextRelease {
  std::size_t bytes = 0;
  void operator()(char* block) const noexcept;
};

// How the bytes of a file are taken once read. A byte-order mark at the
// start of the file is skipped either way.
enum class FileText {
  Latin1,            // a file in UTF-8 (is_utf8) or UTF-16 read as the Latin-1 text it stands for
  BytesAsTheyStand,  // every byte as it stands: paths, as the file system knows them
};

// What the bytes of the file last opened were found to be. A file of the
// last three kinds holds no text that can be read: the reader holds none.
enum class TextKind {
  Latin1,              // read as they stand (ASCII, Latin-1, or bytes as they stand)
  Utf8,                // read as the Latin-1 text they stand for
  Utf16,               // with its byte-order mark; read as the Latin-1 text it stands for,
                       // but with FileText::BytesAsTheyStand, where its bytes name nothing
  Utf16NotWellFormed,  // with its byte-order mark, but an odd count of bytes or a lone surrogate
  Utf16Unmarked,       // NUL bytes, all at even or all at odd places and half of them: UTF-16 without its mark
  NulBytes,            // other NUL bytes: no text file
};

class FreeReader {
 public:
  FreeReader() = default;
  // Opens an existing file; false when it cannot be opened or read.
  bool open(const std::string& path, FileText text = FileText::Latin1);
  // What the file last opened was found to be; whether it holds no text
  // that can be read (the reader then holds none).
  TextKind text_kind() const { return kind_; }
  bool text_refused() const;
  // The line (counted from 1) of the file's first character outside
  // Latin-1, read as '?', 0 when there is none.
  std::size_t first_line_outside_latin1() const { return line_outside_latin1_; }
  // Reads from a text held in memory.
  void set_text(const std::string& content);

  // A statement starting at the next line.
  Statement statement() { return Statement(*this); }

  // The tagged-line reader: the first word of the next line that holds one,
  // at most `length` characters of it, padded with blanks; the rest of the
  // line is passed over. A line starting with a comma or a slash gives a word
  // of blanks, which matches no tag. Empty at the end of the file.
  std::optional<std::string> first_word(std::size_t length);

  bool at_end() const { return next_line_ >= lines_.size(); }
  std::size_t next_line() const { return next_line_; }
  // Lines of the text, and those not yet read. Every statement begins on a
  // line of its own, so no more statements than these can follow.
  std::size_t line_count() const { return lines_.size(); }
  std::size_t lines_left() const { return at_end() ? 0 : lines_.size() - next_line_; }
  // Characters not yet read, line ends counted: no more items than these
  // can be written out in the rest of the text, one by one.
  std::size_t characters_left() const;
  // Values that the rest of the text can supply at most: every item counts
  // one, but a repeat count `n*v` or `n*` counts its n copies, and a slash,
  // which leaves the values of its statement unread, any number.
  unsigned long long values_left() const;

  // Copies that repeat counts may add to a list held in memory beyond the
  // values written out one by one: more than any basin needs, few enough
  // that no list of repeated values exhausts the memory.
  static constexpr long long REPEATED_VALUES_HELD = 1LL << 24;
  // Whether the rest of the text can supply `values` values (repeat counts
  // counting their copies): a count of more announces values that are not
  // there.
  bool can_supply(long long values) const;
  // Whether `values` values that the run holds in memory, one entry each,
  // stay within what the rest of the text can fill: no more than it could
  // write out one by one, or than REPEATED_VALUES_HELD. A list of values
  // written out one by one never takes more memory than its file; repeat
  // counts cannot make a list beyond that bound.
  bool can_hold(long long values) const;

  // Called once per text read, with its line (counted from 0), at the first
  // comma that a statement takes as the separator after a number where the
  // comma stands between two digits, with no blank beside it and no point in
  // the number on either side ("0,25", "11,0000", "1,2,3"): most likely a
  // decimal comma, read as two values as ever. Told where the statement is
  // finished on purpose, of the statement's first such comma.
  void on_decimal_comma(std::function<void(std::size_t)> note) { decimal_comma_note_ = std::move(note); }
  // Called, in place of that note, when a statement that took such a comma
  // as a separator leaves numbers unread on its last line: the comma has
  // shifted the record's values, and the caller refuses the file at the
  // comma's line (counted from 0). Called where the statement is finished
  // on purpose; it may stop the run. Without it, the note is told.
  void on_shifting_comma(std::function<void(std::size_t)> refuse) { shifting_comma_ = std::move(refuse); }
  // Called, before any note of a decimal comma, when a statement took as a
  // number the first part of one written with thousands points and a
  // decimal comma ("1.000,0", "-1.300,00", "12.345.678,9": a sign maybe, one
  // to three digits not starting with 0, groups of a point and three digits,
  // the comma and digits up to a blank, a slash or the line's end), with its
  // line (counted from 0). Read as ever, it would be two values, the first
  // of them a thousand times too small: the caller refuses the file there.
  // Called where the statement is finished on purpose, even after a read
  // error of the number; it may stop the run.
  void on_thousands_point(std::function<void(std::size_t)> refuse) { thousands_point_ = std::move(refuse); }

  // Whether line `k` (counted from 0) holds a semicolon between two values:
  // something other than a blank or a separator on either side of it, on the
  // line, outside quotes and before a slash. The free format has no such
  // separator, so a read error on that line may well come from it.
  bool semicolon_between_values(std::size_t k) const;

 private:
  friend class Statement;
  // Where each line lies in text_, its line end (LF, CR LF or CR) left out.
  struct Line {
    std::size_t begin;
    std::size_t length;
  };
  // Skips a byte-order mark at the start of text_ and, as `text` says,
  // reads a text in UTF-8 or UTF-16 as Latin-1; a text that cannot be read
  // (NUL bytes, UTF-16 that is not well formed) is dropped.
  void take_text(FileText text);
  // A statement that took a comma between two digits at line `k` as a
  // separator ends, leaving numbers unread on its last line or not.
  void decimal_comma(std::size_t k, bool shifts);
  // Splits text_ into its lines.
  void index_lines();
  std::string_view line(std::size_t k) const { return {text_.get() + lines_[k].begin, lines_[k].length}; }
  // Room for `bytes` bytes of text, the first `keep` kept.
  void reserve_text(std::size_t bytes, std::size_t keep);
  // The characters and values from each line to the end of the text, made
  // when first asked for (one pass over the text).
  void count_rest() const;

  // The whole file, held once, in storage that is not cleared first.
  std::unique_ptr<char[], TextRelease> text_;
  std::size_t text_size_ = 0;
  std::vector<Line> lines_;
  std::size_t next_line_ = 0;
  // From line k to the end: characters (line ends counted) and values, with
  // the end itself at lines_.size(); empty until count_rest().
  mutable std::vector<unsigned long long> characters_from_;
  mutable std::vector<unsigned long long> values_from_;
  std::string number_;  // a real item spelled for the C library
  TextKind kind_ = TextKind::Latin1;
  std::size_t line_outside_latin1_ = 0;
  std::function<void(std::size_t)> decimal_comma_note_;
  std::function<void(std::size_t)> shifting_comma_;
  std::function<void(std::size_t)> thousands_point_;
  bool decimal_comma_met_ = false;
};

// Whether a file exists and can be opened for reading.
bool file_exists(const std::string& path);

// Whether anything stands at `path` (a file, readable or not, a folder, a
// link): whether an optional input was given, a question apart from whether
// it can be opened.
bool name_exists(const std::string& path);

// The number of lines of the file at `path` as the reader sees them; empty
// when it cannot be opened, or holds no text that the reader can read. A
// bound on the records the file can hold.
std::optional<long long> file_line_count(const std::string& path);

}  // namespace tornal
