#include "machining/inside_finish.hpp"

namespace brevantis {

std::string inside_finish(const std::string& material, double a, LengthUnit unit) {
  const bool copper_like = material == "copper" || material == "brass" || material == "silver" || material == "gold";
  int grade = copper_like ? 0 : 1;  // 32, 63, 125 micro-inches
  if (a >= 4.0) ++grade;
  constexpr const char* kMicroinch[] = {"32", "63", "125"};
  constexpr const char* kMicrometre[] = {"0.8", "1.6", "3.2"};
  return unit == LengthUnit::mm ? std::string("Ra ") + kMicrometre[grade] + " MICROMETRE MAX INSIDE"
                                : std::string("Ra ") + kMicroinch[grade] + " MICROINCH MAX INSIDE";
}

}  // namespace brevantis
