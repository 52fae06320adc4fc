/*
 * Turns a day or table number into generator options, then into a level. DailyOptions and
 * TableOptions use arithmetic alone, so equal numbers give equal options; Make passes those to the
 * generator and retries with derived seeds. The order of kStyles is shared: both option methods
 * index it and PackOf searches it.
 */
#include "puzzle/DailyPuzzle.hpp"

#include <algorithm>
#include <cstdint>

namespace {

// A well-mixed seed from small numbers (unsigned arithmetic wraps the same everywhere).
uint32_t Mix(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

const char* const kStyles[] = {"pack_1", "pack_2", "pack_3", "pack_4"};

}  // namespace

GenerateOptions DailyPuzzle::DailyOptions(int day) {
  const int d = std::max(0, day);
  static const int kSizes[7] = {5, 5, 6, 6, 7, 7, 8};
  GenerateOptions o;
  o.style = kStyles[d % 4];
  // Day 9 gives d % 7 = 2, so 6 characters in one set, and d / 7 = 1, so setBySet is false.
  o.characters = kSizes[d % 7];
  o.sets = o.characters >= 7 ? 2 : 1;
  o.setBySet = (d / 7) % 2 == 0;
  o.spareSeats = 1;
  o.seed = Mix(static_cast<uint32_t>(d), static_cast<uint32_t>(kGeneratorVersion));
  return o;
}

GenerateOptions DailyPuzzle::TableOptions(int table) {
  const int t = std::max(1, table);
  GenerateOptions o;
  o.style = kStyles[(t - 1) % 4];
  // Tables 1 and 2 give 5 characters, table 3 gives 6, and table 15 is the first to reach 12.
  o.characters = std::min(12, 4 + (t + 1) / 2);
  o.sets = std::max(1, (o.characters + 2) / 4);
  o.setBySet = true;
  o.spareSeats = o.characters >= 9 ? 2 : 1;
  o.seed = Mix(static_cast<uint32_t>(t) + 0x51ED0000u, static_cast<uint32_t>(kGeneratorVersion));
  return o;
}

nlohmann::ordered_json DailyPuzzle::Make(GenerateOptions options, const CharacterNames& cast,
                                         std::string& error) {
  const uint32_t first = options.seed;
  for (uint32_t k = 0; k < 16; ++k) {
    // Each retry mixes from the first seed, not the previous one, so attempt k can be reproduced
    // alone.
    options.seed = k == 0 ? first : Mix(first, k);
    error.clear();
    nlohmann::ordered_json level = LevelGenerator::Generate(options, cast, error);
    if (!level.is_null()) return level;
    // Options the generator refuses outright stay refused whatever the seed.
    if (error.rfind("--", 0) == 0 || error.find("is no character") != std::string::npos ||
        error.rfind("unknown style", 0) == 0)
      return nullptr;
  }
  return nullptr;
}

int DailyPuzzle::PackOf(const GenerateOptions& options) {
  for (int i = 0; i < 4; ++i)
    if (options.style == kStyles[i]) return i;
  return 0;
}
