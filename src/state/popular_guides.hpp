#pragma once
// The popular rectangular waveguides the dimensional dialogue lists: name,
// band (GHz), A, B, T (inches).

#include <array>

namespace brevantis {

struct PopularGuide {
  const char* wgname;
  std::array<float, 6> wgsize;  // low and high frequency, A, B, T, unused
};

inline constexpr std::array<PopularGuide, 10> kPopularGuides{{
    {"WR-284", {2.6f, 3.95f, 2.84f, 1.34f, 0.08f, 0.0f}},
    {"WR-229", {3.3f, 4.9f, 2.29f, 1.145f, 0.064f, 0.0f}},
    {"WR-187", {3.95f, 5.85f, 1.872f, 0.872f, 0.064f, 0.0f}},
    {"WR-137", {5.85f, 8.2f, 1.372f, 0.622f, 0.064f, 0.0f}},
    {"WR-112", {7.05f, 10.0f, 1.122f, 0.497f, 0.064f, 0.0f}},
    {"WR-90", {8.2f, 12.4f, 0.9f, 0.4f, 0.05f, 0.0f}},
    {"WR-75", {10.0f, 15.0f, 0.75f, 0.375f, 0.05f, 0.0f}},
    {"WR-62", {12.4f, 18.0f, 0.622f, 0.311f, 0.04f, 0.0f}},
    {"WR-42", {18.0f, 26.5f, 0.42f, 0.17f, 0.04f, 0.0f}},
    {"WR-28", {26.5f, 40.0f, 0.28f, 0.14f, 0.04f, 0.0f}},
}};

}  // namespace brevantis
