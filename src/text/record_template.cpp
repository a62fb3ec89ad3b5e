#include "text/record_template.hpp"

#include <stdexcept>
#include <vector>

#include "text/field_editing.hpp"

namespace brevantis {
namespace {

struct Item {
  enum class Kind { text, skip, line_end, edit, group };
  Kind kind = Kind::text;
  std::string text;         // text
  int repeat = 1;           // skip (columns), edit, group
  char letter = 0;          // edit: 'I', 'F' or 'A'
  int w = -1;               // edit; A without a width takes the text's own
  int d = 0;                // edit, F only
  std::vector<Item> items;  // group
};

[[noreturn]] void malformed(std::string_view tmpl, std::size_t pos, const char* why) {
  throw std::logic_error("record template " + std::string(tmpl) + ": " + why + " at column " +
                         std::to_string(pos + 1));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

class Parser {
 public:
  explicit Parser(std::string_view tmpl) : tmpl_(tmpl) {}

  std::vector<Item> parse() {
    skip_blanks();
    expect('(');
    std::vector<Item> items = parse_list();
    skip_blanks();
    if (pos_ != tmpl_.size()) fail("text after the closing parenthesis");
    return items;
  }

 private:
  // The items up to and including the closing parenthesis. Commas separate
  // items; around a / they may be left out.
  std::vector<Item> parse_list() {
    enum class Last { start, item, line_end, comma } last = Last::start;
    std::vector<Item> items;
    for (;;) {
      skip_blanks();
      if (pos_ == tmpl_.size()) fail("missing closing parenthesis");
      char c = tmpl_[pos_];
      if (c == ')') {
        if (last == Last::comma) fail("comma before closing parenthesis");
        ++pos_;
        return items;
      }
      if (c == ',') {
        if (last != Last::item && last != Last::line_end) fail("misplaced comma");
        ++pos_;
        last = Last::comma;
      } else if (c == '/') {
        Item item;
        item.kind = Item::Kind::line_end;
        items.push_back(item);
        ++pos_;
        last = Last::line_end;
      } else {
        if (last == Last::item) fail("missing comma");
        items.push_back(parse_item());
        last = Last::item;
      }
    }
  }

  Item parse_item() {
    Item item;
    if (tmpl_[pos_] == '\'') {
      item.text = parse_quoted();
      return item;
    }
    bool counted = is_digit(tmpl_[pos_]);
    int count = counted ? parse_count() : 1;
    if (pos_ == tmpl_.size()) fail("incomplete item");
    char c = upper(tmpl_[pos_]);
    if (c == 'H' && counted) {
      ++pos_;
      if (tmpl_.size() - pos_ < static_cast<std::size_t>(count)) fail("H text runs past the end");
      item.text = std::string(tmpl_.substr(pos_, count));
      pos_ += count;
    } else if (c == 'X' && counted) {
      ++pos_;
      item.kind = Item::Kind::skip;
      item.repeat = count;
    } else if (c == '(') {
      ++pos_;
      item.kind = Item::Kind::group;
      item.repeat = count;
      item.items = parse_list();
    } else if (c == 'I' || c == 'F' || c == 'A') {
      ++pos_;
      item.kind = Item::Kind::edit;
      item.repeat = count;
      item.letter = c;
      if (c != 'A' || (pos_ < tmpl_.size() && is_digit(tmpl_[pos_]))) item.w = parse_count();
      if (c == 'F') {
        expect('.');
        item.d = parse_number();
      }
    } else {
      fail("unknown item");
    }
    return item;
  }

  // 'text', a doubled apostrophe standing for one.
  std::string parse_quoted() {
    std::string text;
    ++pos_;
    for (;;) {
      if (pos_ == tmpl_.size()) fail("unterminated text");
      char c = tmpl_[pos_++];
      if (c != '\'') {
        text.push_back(c);
      } else if (pos_ < tmpl_.size() && tmpl_[pos_] == '\'') {
        text.push_back('\'');
        ++pos_;
      } else {
        return text;
      }
    }
  }

  int parse_number() {
    if (pos_ == tmpl_.size() || !is_digit(tmpl_[pos_])) fail("number expected");
    int value = 0;
    while (pos_ < tmpl_.size() && is_digit(tmpl_[pos_])) {
      value = value * 10 + (tmpl_[pos_++] - '0');
      if (value > 100000) fail("number too large");
    }
    return value;
  }

  int parse_count() {
    int value = parse_number();
    if (value == 0) fail("zero count or width");
    return value;
  }

  void expect(char c) {
    if (pos_ == tmpl_.size() || tmpl_[pos_] != c) fail("unexpected character");
    ++pos_;
  }

  void skip_blanks() {
    while (pos_ < tmpl_.size() && (tmpl_[pos_] == ' ' || tmpl_[pos_] == '\t')) ++pos_;
  }

  [[noreturn]] void fail(const char* why) { malformed(tmpl_, pos_, why); }

  std::string_view tmpl_;
  std::size_t pos_ = 0;
};

class Writer {
 public:
  Writer(std::string_view tmpl, std::span<const FieldValue> values) : tmpl_(tmpl), values_(values) {}

  std::string run(const std::vector<Item>& items) {
    walk(items);
    if (next_ != values_.size()) {
      throw std::logic_error("record template " + std::string(tmpl_) + ": more values than items");
    }
    text_ += line_;
    return text_;
  }

 private:
  // Returns false once an edit item finds the values used up.
  bool walk(const std::vector<Item>& items) {
    for (const Item& item : items) {
      switch (item.kind) {
        case Item::Kind::text:
          put(item.text);
          break;
        case Item::Kind::skip:
          pending_blanks_ += item.repeat;
          break;
        case Item::Kind::line_end:
          text_ += line_;
          text_ += kLineEnd;
          line_.clear();
          pending_blanks_ = 0;  // a move at the end of a line writes nothing
          break;
        case Item::Kind::edit:
          for (int r = 0; r < item.repeat; ++r) {
            if (next_ == values_.size()) return false;
            put(edit(item, values_[next_++]));
          }
          break;
        case Item::Kind::group:
          for (int r = 0; r < item.repeat; ++r) {
            if (!walk(item.items)) return false;
          }
          break;
      }
    }
    return true;
  }

  std::string edit(const Item& item, const FieldValue& value) const {
    switch (item.letter) {
      case 'I':
        if (value.kind == FieldValue::Kind::integer) return edit_integer(value.i, item.w);
        break;
      case 'F':
        if (value.kind == FieldValue::Kind::real) return edit_real(value.r, item.w, item.d);
        break;
      default:
        if (value.kind == FieldValue::Kind::text) {
          return edit_text(value.s, item.w < 0 ? static_cast<int>(value.s.size()) : item.w);
        }
        break;
    }
    throw std::logic_error("record template " + std::string(tmpl_) + ": value " +
                           std::to_string(next_) + " does not suit its " + item.letter + " item");
  }

  void put(const std::string& s) {
    line_.append(pending_blanks_, ' ');
    pending_blanks_ = 0;
    line_ += s;
  }

  std::string_view tmpl_;
  std::span<const FieldValue> values_;
  std::size_t next_ = 0;
  std::string text_;  // the finished lines, each with its line end
  std::string line_;  // the line being built
  std::size_t pending_blanks_ = 0;
};

}  // namespace

std::string format_record(std::string_view tmpl, std::span<const FieldValue> values) {
  return Writer(tmpl, values).run(Parser(tmpl).parse());
}

}  // namespace brevantis
