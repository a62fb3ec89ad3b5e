#pragma once
// A text field of exactly N characters, as the design state holds its labels
// and file names: zero bytes until first set, blank-padded on the right when
// set from a shorter text, cut to N characters when set from a longer one.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace brevantis {

template <std::size_t N>
class FixedText {
 public:
  FixedText() { chars_.fill('\0'); }
  FixedText(std::string_view s) { assign(s); }  // NOLINT: implicit on purpose

  void assign(std::string_view s) {
    for (std::size_t i = 0; i < N; ++i) chars_[i] = i < s.size() ? s[i] : ' ';
  }
  FixedText& operator=(std::string_view s) {
    assign(s);
    return *this;
  }

  std::string_view view() const { return {chars_.data(), N}; }
  std::string str() const { return std::string(view()); }

  // The text without its trailing blanks, as a file name is used.
  std::string_view trimmed() const {
    std::string_view v = view();
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  }
  bool all_blank() const { return view().find_first_not_of(' ') == std::string_view::npos; }

  friend bool operator==(const FixedText& a, const FixedText& b) { return a.chars_ == b.chars_; }

 private:
  std::array<char, N> chars_;
};

}  // namespace brevantis
