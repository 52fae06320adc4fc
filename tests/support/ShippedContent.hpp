// The game's shipped content, for tests that play its levels: loaded from the data folder once
// per test program and shared, since the engines that play it come and go.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "support/TestPaths.hpp"

/// The shipped content, or null when it does not load; what the loader found wrong with it fails
/// the test that asked first.
inline GameContent* ShippedContent() {
  static std::vector<std::string> problems;
  static const std::unique_ptr<GameContent> content =
      ContentLoader::Load(ShippedDataDir(), problems);
  for (const auto& p : problems)
    ADD_FAILURE() << p;
  problems.clear();
  return content.get();
}

/// A shipped level by its pack and its place in the pack, both from 0.
struct ShippedLevel {
  int pack = 0;
  int level = 0;
  bool wrongFirst = false;  // for the suites that first drop a card on a wrong seat
};

inline void PrintTo(const ShippedLevel& l, std::ostream* os) {
  *os << "pack " << l.pack + 1 << " level " << l.level + 1;
}

/// Every level of every pack, in order.
inline std::vector<ShippedLevel> EveryShippedLevel() {
  std::vector<ShippedLevel> all;
  for (int pack = 0; pack < 4; ++pack)
    for (int level = 0; level < 10; ++level)
      all.push_back({pack, level});
  return all;
}

/// A test name for a level of a parameterised suite: "Pack2Level7", "Pack2Level7OneWrongFirst".
inline std::string ShippedLevelName(const testing::TestParamInfo<ShippedLevel>& info) {
  return "Pack" + std::to_string(info.param.pack + 1) + "Level" +
         std::to_string(info.param.level + 1) + (info.param.wrongFirst ? "OneWrongFirst" : "");
}
