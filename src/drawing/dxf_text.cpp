#include "drawing/dxf_text.hpp"

#include <cstdint>
#include <cstdio>

namespace brevantis {

namespace {

// The characters Windows-1252 puts at 0x80 to 0x9F (0 where it has none).
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The next character of the UTF-8 text from i, or none (i moved past it).
bool next_character(const std::string& s, std::size_t& i, char32_t& c) {
  const unsigned char first = static_cast<unsigned char>(s[i++]);
  int more = 0;
  if (first < 0x80) {
    c = first;
    return true;
  }
  if ((first & 0xE0) == 0xC0) {
    c = first & 0x1F;
    more = 1;
  } else if ((first & 0xF0) == 0xE0) {
    c = first & 0x0F;
    more = 2;
  } else if ((first & 0xF8) == 0xF0) {
    c = first & 0x07;
    more = 3;
  } else {
    return false;
  }
  for (int k = 0; k < more; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
  return c >= kLeast[more] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// The character's byte in Windows-1252, or 0 when it has none.
unsigned char code_page_byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (int k = 0; k < 32; ++k) {
    if (kHigh[k] == c) return static_cast<unsigned char>(0x80 + k);
  }
  return 0;
}

}  // namespace

std::string dxf_text(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    if (!next_character(utf8, i, c)) {
      out += '?';
    } else if (c == 0xD8) {
      out += "%%c";
    } else if (c == 0xB1) {
      out += "%%p";
    } else if (c == 0xB0) {
      out += "%%d";
    } else if (c < 0x20 || c == 0x7F) {
      out += ' ';  // a line end, a tab, any control character
    } else if (const unsigned char b = code_page_byte(c); b != 0) {
      out += static_cast<char>(b);
    } else {
      char escaped[16];
      std::snprintf(escaped, sizeof escaped, "\\U+%04X", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out;
}

}  // namespace brevantis
