/*
 * Turns one seed into a repeatable stream of 32-bit numbers and maps them onto ranges. Both ranges
 * draw from the same state through Next(), so the order of calls decides which value a caller
 * gets.
 */
#include "platform/Random.hpp"

#include "platform/Engine.hpp"

namespace engine {

Random& Random::Of(Engine& e) {
  return e.Get<Random>();
}

void Random::Seed(uint32_t seed) {
  // splitmix32 spreads the seed over the four words of state.
  uint32_t z = seed + 0x9E3779B9u;
  for (uint32_t& w : s_) {
    z += 0x9E3779B9u;
    uint32_t x = z;
    x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
    x = (x ^ (x >> 13)) * 0xC2B2AE35u;
    w = x ^ (x >> 16);
  }
  // An all-zero state would stay zero, since Next() only shifts, rotates and XORs it.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::Next() {
  auto rotl = [](uint32_t x, int k) { return (x << k) | (x >> (32 - k)); };
  uint32_t result = rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Range(3, 7) has span 4, so the remainder 0 to 3 gives 3 to 6.
  uint32_t span = static_cast<uint32_t>(hi - lo);
  return lo + static_cast<int>(Next() % span);
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  // 24 random bits over [0, 2^24] inclusive of both ends.
  float u = static_cast<float>(Next() % ((1u << 24) + 1)) / static_cast<float>(1u << 24);
  return lo + (hi - lo) * u;
}

}  // namespace engine
