#include "text/field_editing.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "vector_table.hpp"

namespace brevantis {
namespace {

using testing::float_from_hex_bits;
using testing::load_vectors;

TEST(RealFieldTable, EveryRowEditsToItsReferenceField) {
  auto rows = load_vectors("real_fields.tsv");
  ASSERT_FALSE(rows.empty());
  int failures = 0;
  for (const auto& row : rows) {
    ASSERT_EQ(row.fields.size(), 4u) << "line " << row.line;
    float value = float_from_hex_bits(row.fields[0]);
    int w = std::stoi(row.fields[1]);
    int d = std::stoi(row.fields[2]);
    std::string got = edit_real(value, w, d);
    if (got != row.fields[3] && ++failures <= 20) {
      ADD_FAILURE() << "line " << row.line << ": " << row.fields[0] << " F" << w << "." << d
                    << " gave '" << got << "', expected '" << row.fields[3] << "'";
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(IntegerFieldTable, EveryRowEditsToItsReferenceField) {
  auto rows = load_vectors("integer_fields.tsv");
  ASSERT_FALSE(rows.empty());
  int failures = 0;
  for (const auto& row : rows) {
    ASSERT_EQ(row.fields.size(), 3u) << "line " << row.line;
    int32_t value = static_cast<int32_t>(std::stol(row.fields[0]));
    int w = std::stoi(row.fields[1]);
    std::string got = edit_integer(value, w);
    if (got != row.fields[2] && ++failures <= 20) {
      ADD_FAILURE() << "line " << row.line << ": " << value << " I" << w << " gave '" << got
                    << "', expected '" << row.fields[2] << "'";
    }
  }
  EXPECT_EQ(failures, 0);
}

struct RealCase {
  float value;
  int w;
  int d;
  const char* field;
};

TEST(RealField, RoundingLeadingZeroSignAndOverflow) {
  const RealCase cases[] = {
      {20.0f, 7, 3, " 20.000"},
      {2.84f, 9, 4, "   2.8400"},
      {9.99f, 4, 1, "10.0"},
      {0.996f, 4, 2, "1.00"},
      {-30.0f, 10, 5, " -30.00000"},
      {0.125f, 5, 2, " 0.13"},     // exact tie: away from zero
      {-0.125f, 6, 2, " -0.13"},
      {0.35f, 4, 1, " 0.3"},       // stored a little below 0.35
      {2.5f, 13, 0, "           3."},
      {0.05f, 10, 8, "0.05000000"},
      {-0.5f, 7, 5, "-.50000"},    // no spare column for the 0
      {-0.5f, 8, 5, "-0.50000"},
      {-0.00001f, 8, 4, " -0.0000"},
      {-0.0f, 5, 2, "-0.00"},
      {0.0f, 5, 2, " 0.00"},
      {0.0f, 2, 0, "0."},
      {0.0f, 1, 0, "*"},           // a field holds at least one digit
      {-0.3f, 2, 0, "**"},
      {-0.3f, 3, 0, "-0."},
      {1000.0f, 6, 2, "******"},
      {999.996f, 6, 2, "******"},  // the carry makes it one column wider
      {999.994f, 6, 2, "999.99"},
      {3.4028235e38f, 41, 1, "340282346638528859811704183484516925440.0"},
      {1.0e-45f, 10, 8, "0.00000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(edit_real(c.value, c.w, c.d), c.field) << c.value << " F" << c.w << "." << c.d;
  }
}

TEST(RealField, NotFiniteValuesByWidth) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const RealCase cases[] = {
      {nan, 3, 1, "NaN"},       {nan, 6, 2, "   NaN"},     {-nan, 5, 1, "  NaN"},
      {nan, 2, 0, "**"},        {inf, 3, 0, "Inf"},        {inf, 7, 2, "    Inf"},
      {inf, 8, 2, "Infinity"},  {inf, 10, 3, "  Infinity"}, {inf, 2, 0, "**"},
      {-inf, 3, 0, "***"},      {-inf, 4, 1, "-Inf"},      {-inf, 8, 2, "    -Inf"},
      {-inf, 9, 2, "-Infinity"}, {-inf, 12, 2, "   -Infinity"}, {-inf, 1, 0, "*"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(edit_real(c.value, c.w, c.d), c.field) << c.value << " F" << c.w << "." << c.d;
  }
}

TEST(IntegerField, AlignmentSignAndOverflow) {
  EXPECT_EQ(edit_integer(3, 2), " 3");
  EXPECT_EQ(edit_integer(100, 2), "**");
  EXPECT_EQ(edit_integer(0, 3), "  0");
  EXPECT_EQ(edit_integer(-7, 2), "-7");
  EXPECT_EQ(edit_integer(-10, 2), "**");
  EXPECT_EQ(edit_integer(std::numeric_limits<int32_t>::min(), 11), "-2147483648");
  EXPECT_EQ(edit_integer(std::numeric_limits<int32_t>::min(), 10), "**********");
}

TEST(TextField, LongerTextIsCutShorterIsRightAligned) {
  EXPECT_EQ(edit_text("One Array of Apertur", 12), "One Array of");
  EXPECT_EQ(edit_text("one", 5), "  one");
  EXPECT_EQ(edit_text("exact", 5), "exact");
  EXPECT_EQ(edit_text("", 3), "   ");
}

}  // namespace
}  // namespace brevantis
