// The record writer on random values and random templates.
// - Fw.d of any float bit pattern (w 1..40, d 0..w): exactly w characters;
//   a finite value gives its value rounded to d decimals, halves away from
//   zero, taken from an exact decimal expansion computed here by long
//   multiplication, and that text reads back by the number rule as the
//   nearest float to the rounded value; asterisks exactly when it does not
//   fit; NaN and the infinities as their words.
// - Iw of any integer: exactly w characters, the decimal value or asterisks.
// - Templates from a small grammar with values of the kinds their items ask
//   for never fail, and write one line end per / met before the values run
//   out; any values at all give a text or std::logic_error, never a crash.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fuzz_support.hpp"
#include "text/field_editing.hpp"
#include "text/field_value.hpp"
#include "text/number_rule.hpp"
#include "text/record_template.hpp"

using brevantis::fuzzing::finding;

namespace {

std::string right(const std::string& text, int w) {
  if (static_cast<int>(text.size()) > w) return std::string(w, '*');
  return std::string(w - text.size(), ' ') + text;
}

// ---- Fw.d ----

// Decimal digits, most significant first, of a non-negative whole number.
using Digits = std::string;

void times(Digits& n, int factor) {
  int carry = 0;
  for (auto it = n.rbegin(); it != n.rend(); ++it) {
    const int v = (*it - '0') * factor + carry;
    *it = static_cast<char>('0' + v % 10);
    carry = v / 10;
  }
  while (carry > 0) {
    n.insert(n.begin(), static_cast<char>('0' + carry % 10));
    carry /= 10;
  }
}

// The exact decimal expansion of |v| (finite): whole part and fraction digits.
void exact_decimal(float v, Digits& whole, Digits& fraction) {
  const uint32_t bits = std::bit_cast<uint32_t>(v) & 0x7fffffffu;
  const int32_t biased = static_cast<int32_t>(bits >> 23);
  uint32_t mantissa = bits & 0x7fffffu;
  int32_t exponent = biased == 0 ? -149 : biased - 150;  // |v| = mantissa * 2^exponent
  if (biased != 0) mantissa |= 0x800000u;
  Digits n = std::to_string(mantissa);
  if (exponent >= 0) {
    for (int32_t i = 0; i < exponent; ++i) times(n, 2);
    whole = n;
    fraction.clear();
    return;
  }
  // mantissa / 2^k = mantissa * 5^k / 10^k
  const auto k = static_cast<std::size_t>(-exponent);
  for (std::size_t i = 0; i < k; ++i) times(n, 5);
  if (n.size() < k + 1) n.insert(0, k + 1 - n.size(), '0');
  whole = n.substr(0, n.size() - k);
  fraction = n.substr(n.size() - k);
}

// |v| rounded to d decimals, halves away from zero: "digits.digits", with no
// leading zeros before the point (so ".5" and "." are possible).
std::string rounded_magnitude(float v, int d) {
  Digits whole, fraction;
  exact_decimal(v, whole, fraction);
  const bool up = static_cast<int>(fraction.size()) > d && fraction[d] >= '5';
  fraction.resize(static_cast<std::size_t>(d), '0');
  Digits all = whole + fraction;
  if (up) {
    all.insert(all.begin(), '0');
    std::size_t i = all.size();
    while (i-- > 0) {
      if (all[i] == '9') {
        all[i] = '0';
      } else {
        ++all[i];
        break;
      }
    }
  }
  Digits w = all.substr(0, all.size() - d);
  w.erase(0, w.find_first_not_of('0') == std::string::npos ? w.size() : w.find_first_not_of('0'));
  return w + "." + all.substr(all.size() - d);
}

std::string not_finite_field(float v, int w) {
  if (w < 3) return std::string(w, '*');
  if (std::isnan(v)) return right("NaN", w);
  if (v > 0) return right(w >= 8 ? "Infinity" : "Inf", w);
  if (w >= 9) return right("-Infinity", w);
  if (w >= 4) return right("-Inf", w);
  return std::string(w, '*');
}

void check_real(float v, int w, int d) {
  const std::string got = brevantis::edit_real(v, w, d);
  const std::string what = "F" + std::to_string(w) + "." + std::to_string(d) + " of bits " +
                           std::to_string(std::bit_cast<uint32_t>(v)) + " gives '" + got + "'";
  if (static_cast<int>(got.size()) != w) finding(what + ": wrong width");
  if (!std::isfinite(v)) {
    if (got != not_finite_field(v, w)) finding(what);
    return;
  }
  std::string text = (std::signbit(v) ? "-" : "") + rounded_magnitude(v, d);
  // The 0 before the point: when the field has a column to spare, and always
  // when there are no decimals (a field holds at least one digit).
  const std::size_t point = text.find('.');
  if (point == (std::signbit(v) ? 1u : 0u) && (d == 0 || static_cast<int>(text.size()) < w)) {
    text.insert(point, "0");
  }
  const std::string want = right(text, w);
  if (got != want) finding(what + ", not '" + want + "'");
  if (got[0] == '*') return;

  // Read back by the number rule: the nearest float to the rounded value.
  const float nearest = std::strtof(text.c_str(), nullptr);
  const std::optional<float> back = brevantis::parse_number_token(text);
  if (!back || *back != nearest || std::signbit(*back) != std::signbit(nearest)) {
    finding(what + ": does not read back as " + text);
  }
  if (w <= 13) {
    const std::optional<float> field = brevantis::read_number_field(got);
    if (!field || *field != nearest) finding(what + ": the number rule reads the field differently");
  }
}

// ---- Iw ----

void check_integer(int32_t v, int w) {
  const std::string got = brevantis::edit_integer(v, w);
  const std::string want = right(std::to_string(v), w);
  if (got != want) finding("I" + std::to_string(w) + " of " + std::to_string(v) + " gives '" + got + "'");
  if (w <= 13 && got[0] != '*') {
    const std::optional<float> back = brevantis::read_number_field(got);
    if (!back || *back != static_cast<float>(v)) finding("I field does not read back: '" + got + "'");
  }
}

// ---- templates ----

// One step of the template as the writer meets it, groups expanded.
struct Event {
  enum Kind { line_end, integer, real, text } kind;
};

// A template drawn from a small grammar, spelled out and, beside it, the
// steps the writer meets in order.
class TemplateMaker {
 public:
  static constexpr std::size_t kMaxEvents = 4000;

  explicit TemplateMaker(FuzzedDataProvider& in) : in_(in) {}

  std::string make() {
    Node top;
    const std::string spelled = "(" + list(0, top.kids) + ")";
    expand(top.kids);
    return spelled;
  }
  const std::vector<Event>& events() const { return events_; }

 private:
  struct Node {
    enum Kind { line_end, text, integer, real, chars, group } kind = text;
    int repeat = 1;
    std::vector<Node> kids;
  };

  std::string gap() {
    switch (in_.ConsumeIntegralInRange(0, 5)) {
      case 0: return " ";
      case 1: return "\t";
      default: return "";
    }
  }
  char text_char() {
    static constexpr char kChars[] = "ab XY-.,:/()'*0123456789=";
    return kChars[in_.ConsumeIntegralInRange<std::size_t>(0, sizeof kChars - 2)];
  }

  std::string list(int depth, std::vector<Node>& nodes) {
    std::string out;
    const int n = in_.ConsumeIntegralInRange(1, 6);
    bool need_comma = false;
    for (int i = 0; i < n; ++i) {
      const int pick = in_.ConsumeIntegralInRange(0, depth < 3 ? 8 : 7);
      if (pick == 0) {  // a / needs no comma around it, but may have one after it
        out += gap() + "/";
        nodes.push_back({Node::line_end, 1, {}});
        need_comma = false;
        if (i + 1 < n && in_.ConsumeBool()) out += ",";
        continue;
      }
      if (need_comma) out += gap() + ",";
      out += gap() + item(pick, depth, nodes);
      need_comma = true;
    }
    return out;
  }

  std::string item(int pick, int depth, std::vector<Node>& nodes) {
    const int r = in_.ConsumeIntegralInRange(1, 4);
    switch (pick) {
      case 1: {
        nodes.push_back({Node::text, 1, {}});
        std::string t = "'";
        for (int i = in_.ConsumeIntegralInRange(0, 8); i > 0; --i) {
          const char c = text_char();
          t += c == '\'' ? "''" : std::string(1, c);
        }
        return t + "'";
      }
      case 2: {
        nodes.push_back({Node::text, 1, {}});
        std::string t;
        for (int i = 0; i < r; ++i) t.push_back(text_char());
        return std::to_string(r) + "H" + t;
      }
      case 3:
        nodes.push_back({Node::text, 1, {}});
        return std::to_string(in_.ConsumeIntegralInRange(1, 12)) + "X";
      case 4:
        nodes.push_back({Node::integer, 1, {}});
        return "I" + std::to_string(in_.ConsumeIntegralInRange(1, 20));
      case 5: {
        nodes.push_back({Node::real, 1, {}});
        const int w = in_.ConsumeIntegralInRange(1, 20);
        return "F" + std::to_string(w) + "." + std::to_string(in_.ConsumeIntegralInRange(0, w));
      }
      case 6:
        nodes.push_back({Node::chars, 1, {}});
        return in_.ConsumeBool() ? "A" : "A" + std::to_string(in_.ConsumeIntegralInRange(1, 20));
      case 7: {
        const int w = in_.ConsumeIntegralInRange(1, 12);
        const bool real = in_.ConsumeBool();
        nodes.push_back({real ? Node::real : Node::integer, r, {}});
        return std::to_string(r) + (real ? "F" + std::to_string(w) + ".2" : "I" + std::to_string(w));
      }
      default: {
        Node g{Node::group, r, {}};
        const std::string inner = list(depth + 1, g.kids);
        nodes.push_back(std::move(g));
        return std::to_string(r) + "(" + inner + ")";
      }
    }
  }

  void expand(const std::vector<Node>& nodes) {
    for (const Node& node : nodes) {
      for (int r = 0; r < node.repeat && events_.size() < kMaxEvents; ++r) {
        switch (node.kind) {
          case Node::line_end: events_.push_back({Event::line_end}); break;
          case Node::integer: events_.push_back({Event::integer}); break;
          case Node::real: events_.push_back({Event::real}); break;
          case Node::chars: events_.push_back({Event::text}); break;
          case Node::group: expand(node.kids); break;
          case Node::text: break;
        }
      }
    }
  }

  FuzzedDataProvider& in_;
  std::vector<Event> events_;
};

// A text value holds no line ends of its own, so the line ends written are
// the template's.
std::string one_line(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

void check_template(FuzzedDataProvider& in) {
  TemplateMaker maker(in);
  const std::string tmpl = maker.make();
  std::vector<Event> events = maker.events();

  // Values of the kinds the edit items ask for, or now and then of any kind.
  const bool any_kinds = in.ConsumeIntegralInRange(0, 7) == 0;
  std::vector<std::string> texts;
  texts.reserve(16);
  std::vector<brevantis::FieldValue> values;
  std::size_t edits = 0;
  for (const Event& e : events) edits += e.kind != Event::line_end;
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, std::min<std::size_t>(edits, 16));
  for (const Event& e : events) {
    if (values.size() == count) break;
    if (e.kind == Event::line_end) continue;
    const Event::Kind kind = any_kinds ? static_cast<Event::Kind>(in.ConsumeIntegralInRange(1, 3)) : e.kind;
    if (kind == Event::integer) values.emplace_back(in.ConsumeIntegral<int32_t>());
    else if (kind == Event::real) values.emplace_back(std::bit_cast<float>(in.ConsumeIntegral<uint32_t>()));
    else values.emplace_back(std::string_view(texts.emplace_back(one_line(in.ConsumeRandomLengthString(24)))));
  }

  std::string out;
  try {
    out = brevantis::format_record(tmpl, values);
  } catch (const std::logic_error& e) {
    if (!any_kinds && events.size() < TemplateMaker::kMaxEvents) finding("a well-formed template is refused: " + std::string(e.what()));
    return;
  }
  if (any_kinds || events.size() >= TemplateMaker::kMaxEvents) return;
  // Values are used up at the edit item after the last one; every / before it
  // ends a line.
  std::size_t line_ends = 0, used = 0;
  for (const Event& e : events) {
    if (e.kind == Event::line_end) {
      ++line_ends;
    } else if (used++ == values.size()) {
      break;
    }
  }
  std::size_t found = 0;
  for (std::size_t i = 0; i + 1 < out.size(); ++i) found += out[i] == '\r' && out[i + 1] == '\n';
  if (found != line_ends) {
    finding(tmpl + " with " + std::to_string(values.size()) + " values writes " + std::to_string(found) +
            " line ends, not " + std::to_string(line_ends));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int w = in.ConsumeIntegralInRange(1, 40);
  const int d = in.ConsumeIntegralInRange(0, w);
  check_real(std::bit_cast<float>(in.ConsumeIntegral<uint32_t>()), w, d);
  check_integer(in.ConsumeIntegral<int32_t>(), in.ConsumeIntegralInRange(1, 40));
  check_template(in);
  return 0;
}
