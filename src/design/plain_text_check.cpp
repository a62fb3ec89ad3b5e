#include "design/plain_text_check.hpp"

#include <string>

namespace brevantis {

namespace {

class Scan {
 public:
  explicit Scan(std::string_view text) : text_(text) {}

  std::optional<std::pair<uint32_t, uint32_t>> first_outside() {
    while (at_ < text_.size() && !found_) {
      const char c = text_[at_];
      if (beyond_ascii(c)) return std::make_pair(line_, column_);
      if (c == '#') {
        skip_comment();
      } else if (c == '"' || c == '\'') {
        skip_quoted(c);
      } else {
        advance();
      }
    }
    return found_;
  }

 private:
  static bool beyond_ascii(char c) { return static_cast<unsigned char>(c) >= 0x80; }
  static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  void advance() {
    if (text_[at_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++at_;
  }
  bool starts(std::string_view s) const { return text_.substr(at_, s.size()) == s; }

  void skip_comment() {
    while (at_ < text_.size() && text_[at_] != '\n') advance();
  }

  // From an opening quote to the end of its closing one. When nothing closes
  // it, only the opening quote is passed, so what follows counts as outside.
  void skip_quoted(char quote) {
    const std::size_t start = at_;
    const uint32_t line = line_, column = column_;
    const std::string three(3, quote);
    const bool multi_line = starts(three);
    const bool escapes = quote == '"';
    for (int k = 0; k < (multi_line ? 3 : 1); ++k) advance();
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (escapes && c == '\\' && at_ + 1 < text_.size()) {
        advance();
        // In a multi-line string the parser asks whether the character after
        // a backslash, and the first one after a line-ending backslash and
        // its blanks, is white space: the question it cannot answer safely
        // for characters beyond ASCII.
        if (multi_line && is_blank(text_[at_])) {
          while (at_ < text_.size() && is_blank(text_[at_])) advance();
          if (at_ < text_.size() && beyond_ascii(text_[at_])) {
            found_ = std::make_pair(line_, column_);
            return;
          }
          continue;
        }
        if (multi_line && beyond_ascii(text_[at_])) {
          found_ = std::make_pair(line_, column_);
          return;
        }
        advance();
        continue;
      }
      if (!multi_line && c == '\n') break;
      if (multi_line ? starts(three) : c == quote) {
        std::size_t run = 0;
        while (at_ + run < text_.size() && text_[at_ + run] == quote) ++run;
        if (!multi_line) run = 1;
        if (run > 5) break;  // not TOML; counted as outside
        for (std::size_t k = 0; k < run; ++k) advance();
        return;
      }
      advance();
    }
    // Unclosed: go back and let the rest count as outside quoted text.
    at_ = start;
    line_ = line;
    column_ = column;
    ++at_;
    ++column_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  uint32_t line_ = 1;
  uint32_t column_ = 1;
  std::optional<std::pair<uint32_t, uint32_t>> found_;  // a place found inside quoted text
};

}  // namespace

std::optional<std::pair<uint32_t, uint32_t>> non_ascii_outside_text(std::string_view text) {
  return Scan(text).first_outside();
}

}  // namespace brevantis
