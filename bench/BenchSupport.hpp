// What the benchmark programs share: medians of timed runs, the clock they read, a guard that
// keeps a measured loop from being optimised away, and a count of every heap allocation.
//
// Include it in exactly one source file of a program: it replaces the program's operator new
// and operator delete (a second file including it fails to link, as it should).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

/// The median of `v` (0 for none): what every timed figure reports, so one slow run (the
/// machine busy elsewhere) does not move it.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double MicrosSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

inline double MillisSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

/// Keeps the compiler from dropping a loop whose results nothing reads.
template <class T>
void Keep(T& value) {
  asm volatile("" : : "g"(&value) : "memory");
}

/// Heap allocations made by this program so far.
inline size_t g_allocations = 0;

}  // namespace bench

// Every heap allocation of the program is counted. Kept out of line: inlined, the compiler would
// pair malloc and free with new and delete itself.
__attribute__((noinline)) void* operator new(size_t n) {
  ++bench::g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
