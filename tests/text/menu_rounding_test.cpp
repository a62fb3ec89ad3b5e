#include "text/menu_rounding.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "vector_table.hpp"

namespace brevantis {
namespace {

using testing::float_from_hex_bits;
using testing::load_vectors;

constexpr int32_t kNoChoice = std::numeric_limits<int32_t>::min();

TEST(MenuAnswerTable, EveryRowRoundsToItsReferenceAnswer) {
  auto rows = load_vectors("menu_answers.tsv");
  ASSERT_FALSE(rows.empty());
  int failures = 0;
  for (const auto& row : rows) {
    ASSERT_EQ(row.fields.size(), 3u) << "line " << row.line;
    float value = float_from_hex_bits(row.fields[0]);
    int32_t expected = static_cast<int32_t>(std::stoll(row.fields[2]));
    int32_t got = menu_round(value);
    if (got != expected && ++failures <= 20) {
      ADD_FAILURE() << "line " << row.line << ": " << row.fields[1] << " gave " << got
                    << ", expected " << expected;
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(MenuAnswer, HalvesAwayFromZeroAndOutOfRange) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    int32_t answer;
  } cases[] = {
      {1.5f, 2},
      {-0.4f, 0},
      {2.5f, 3},
      {-2.5f, -3},
      {0.49f, 0},
      {0.49999997f, 0},      // the float just below a half
      {-0.0f, 0},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, kNoChoice},
      {-2147483648.0f, kNoChoice},  // fits, and is that same value
      {-2147483904.0f, kNoChoice},
      {inf, kNoChoice},
      {-inf, kNoChoice},
      {std::numeric_limits<float>::quiet_NaN(), kNoChoice},
  };
  for (const auto& c : cases) EXPECT_EQ(menu_round(c.value), c.answer) << c.value;
}

}  // namespace
}  // namespace brevantis
