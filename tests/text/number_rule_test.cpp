#include "text/number_rule.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "text/fatal_fault.hpp"
#include "vector_table.hpp"

namespace brevantis {
namespace {

using testing::bytes_from_hex;
using testing::load_vectors;
using testing::parse_hex_bits;

std::string bits_text(std::optional<float> value) {
  if (!value) return "bad value";
  std::ostringstream out;
  out << std::uppercase << std::hex << std::setw(8) << std::setfill('0')
      << std::bit_cast<uint32_t>(*value);
  return out.str();
}

uint32_t bits(float value) { return std::bit_cast<uint32_t>(value); }

TEST(NumberAnswerTable, EveryRowReadsToItsReferenceValueOrFault) {
  auto rows = load_vectors("number_answers.tsv");
  ASSERT_FALSE(rows.empty());
  int failures = 0;
  for (const auto& row : rows) {
    ASSERT_GE(row.fields.size(), 2u) << "line " << row.line;
    std::string line = bytes_from_hex(row.fields[0]);
    std::optional<float> got = read_number_field(line);
    bool ok;
    if (row.fields[1] == "ERROR") {
      ASSERT_EQ(row.fields.size(), 3u) << "line " << row.line;
      ASSERT_EQ(row.fields[2], kBadValue) << "line " << row.line;
      ok = !got.has_value();
    } else {
      ok = got.has_value() && bits(*got) == parse_hex_bits(row.fields[1]);
    }
    if (!ok && ++failures <= 20) {
      ADD_FAILURE() << "line " << row.line << ": '" << line << "' read " << bits_text(got)
                    << ", expected " << row.fields[1];
    }
  }
  EXPECT_EQ(failures, 0);
}

struct NumberCase {
  const char* line;
  float value;
};

TEST(NumberField, AnswersReadAsNumbers) {
  const NumberCase cases[] = {
      {"", 0.0f},
      {"             5", 0.0f},       // the 5 is past column 13
      {"123456789012345", 1234567890123.0f},
      {"1,5", 1.0f},
      {"-", 0.0f},
      {" - 3", -3.0f},
      {"2e1", 20.0f},
      {"1 2", 12.0f},
      {"12", 12.0f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {".", 0.0f},
      {"1.5-3", 0.0015f},
      {"1.5+3", 1500.0f},
      {"2.5d2", 250.0f},
      {"2.5D-1", 0.25f},
      {"E5", 0.0f},
      {"0.1", 0.1f},
      {"3.4028235e38", 3.4028235e38f},
      {"1.4e-45", 1.0e-45f},          // the smallest subnormal
      {"1.1754944e-38", 1.17549435e-38f},  // the smallest normal float
      {"1.17549435e-38", 0.00117549435f}, // the field ends after column 13
      {"20.0         dB comment", 20.0f},  // comment past column 13
  };
  for (const auto& c : cases) {
    std::optional<float> got = read_number_field(c.line);
    ASSERT_TRUE(got.has_value()) << "'" << c.line << "'";
    EXPECT_EQ(bits(*got), bits(c.value)) << "'" << c.line << "' read " << *got;
  }
}

TEST(NumberField, SignOfZeroInfinityAndNaN) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(bits(*read_number_field("-0")), bits(-0.0f));
  EXPECT_EQ(bits(*read_number_field("-.")), bits(-0.0f));
  EXPECT_EQ(bits(*read_number_field("-E5")), bits(-0.0f));
  EXPECT_EQ(bits(*read_number_field("--1")), bits(-0.0f));  // an exponent without mantissa digits
  EXPECT_EQ(bits(*read_number_field("-")), bits(0.0f));  // a sign alone
  EXPECT_EQ(bits(*read_number_field("-1e-50")), bits(-0.0f));
  EXPECT_EQ(*read_number_field("inf"), inf);
  EXPECT_EQ(*read_number_field(" - INFINITY"), -inf);
  EXPECT_EQ(*read_number_field("1e39"), inf);
  EXPECT_EQ(*read_number_field("-3.4028236e38"), -inf);
  EXPECT_EQ(bits(*read_number_field("NaN")), 0x7FC00000u);
  EXPECT_EQ(bits(*read_number_field("-nan")), 0xFFC00000u);
}

TEST(NumberField, BadValues) {
  const char* lines[] = {"y", "yes", "1.2.3", "1e", "1e-", "1-", "1D", "\t1", "1e1e1",
                         "Infx", "NaN(1)", "1/2", "+-", "e", "1.5-"};
  for (const char* line : lines) {
    EXPECT_FALSE(read_number_field(line).has_value()) << "'" << line << "'";
  }
}

TEST(NumberToken, SameSyntaxWithoutFieldLimits) {
  // No 13-column field and no comma rule: the token is taken whole.
  EXPECT_EQ(*parse_number_token("0.25"), 0.25f);
  EXPECT_EQ(*parse_number_token("12345678901234567"), 12345678901234567.0f);
  EXPECT_EQ(*parse_number_token("-4.5e-1"), -0.45f);
  EXPECT_FALSE(parse_number_token("0.25,").has_value());
  EXPECT_FALSE(parse_number_token("1 2").has_value());
}

TEST(NumberToken, ExtremeExponentsAndLongDigitRunsStaySound) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(*parse_number_token("1e99999999999999999999"), inf);
  EXPECT_EQ(bits(*parse_number_token("-1e-99999999999999999999")), bits(-0.0f));
  EXPECT_EQ(bits(*parse_number_token("0e99999999999999999999")), bits(0.0f));
  // A long run of digits shifts the exponent: 10^60 times 10^-59 is 10.
  std::string sixty_digits = "1" + std::string(60, '0');
  EXPECT_EQ(*parse_number_token(sixty_digits + "e-59"), 10.0f);
  EXPECT_EQ(*parse_number_token("0." + std::string(60, '0') + "1e62"), 10.0f);
  EXPECT_EQ(*parse_number_token(sixty_digits), inf);
  EXPECT_EQ(*parse_number_token(std::string(30000, '9') + "e-30000"), 1.0f);
  EXPECT_EQ(*parse_number_token("0." + std::string(20000, '0') + "1e20001"), 1.0f);
}

TEST(NumberToken, TiesBetweenFloatsNeedAllDigits) {
  // 1 + 2^-24 lies exactly between 1 and the next float: it rounds to even (1),
  // and the smallest excess above it rounds up.
  std::string tie = "1.000000059604644775390625";
  EXPECT_EQ(*parse_number_token(tie), 1.0f);
  EXPECT_EQ(*parse_number_token(tie + std::string(40, '0') + "1"), std::nextafter(1.0f, 2.0f));
}

}  // namespace
}  // namespace brevantis
