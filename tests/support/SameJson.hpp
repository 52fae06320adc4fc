// Whether two JSON documents are the same value for value, kind for kind: nlohmann's == takes 1,
// 1u and 1.0 as equal, and 0.0 as -0.0, where a reader must make exactly what the parser makes.
#pragma once

#include <cstring>

#include <nlohmann/json.hpp>

namespace test_support {

inline bool SameJson(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameJson(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (i.key() != j.key() || !SameJson(i.value(), j.value())) return false;
    return true;
  }
  return a == b;
}

}  // namespace test_support
