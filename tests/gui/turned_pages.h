#pragma once
// A kit document description with one signature field per page, on pages
// turned 0, 90, 180 and 270 degrees: the field mark must frame each of them.
namespace kv::test {

inline constexpr const char* kTurnedPages = R"({"pages": [{"width": 600, "height": 800},
    {"width": 600, "height": 800, "rotate": 90}, {"width": 600, "height": 800, "rotate": 180},
    {"width": 600, "height": 800, "rotate": 270}],
  "fields": [{"name": "R0", "page": 1, "rect": [100, 200, 300, 250]},
             {"name": "R90", "page": 2, "rect": [100, 200, 300, 250]},
             {"name": "R180", "page": 3, "rect": [100, 200, 300, 250]},
             {"name": "R270", "page": 4, "rect": [100, 200, 300, 250]}]})";

}  // namespace kv::test
