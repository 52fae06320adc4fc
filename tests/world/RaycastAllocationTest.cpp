// Ray casts run every frame while a card is dragged: they must not touch the heap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/BoxCollider.hpp"
#include "platform/BoxCollider2D.hpp"
#include "platform/Engine.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Physics.hpp"
#include "platform/SphereCollider.hpp"
#include "platform/Transform.hpp"

namespace {
// Replaces the program's global new and delete with malloc and free, and counts allocations while
// gCounting is non-zero. The test builds its scene and reserves the hit list first, then switches
// counting on around the casts alone.
int gCounting = 0;
long gAllocations = 0;
}  // namespace

// Counts the program's allocations while a test asks for it.
void* operator new(std::size_t n) {
  if (gCounting) ++gAllocations;
  // A zero-byte request asks for one byte, because malloc(0) may return null and that would be
  // taken for running out of memory.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (gCounting) ++gAllocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n) {
  // Forwarding to the single-object form counts an array allocation once.
  return operator new(n);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return operator new(n, t);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

using namespace engine;

namespace {

TEST(RaycastAllocation, CastsOverALevelSizedSceneAllocateNothing) {
  Engine e;
  for (int i = 0; i < 40; ++i) {
    SceneObject* o = e.CreateObject("seat");
    o->layer = 1 + i % 3;
    o->transform()->SetPosition({static_cast<float>(i % 8) - 4, 0.5f, static_cast<float>(i / 8)});
    o->AddComponent<MeshRenderer>();
    if (i % 2)
      o->AddComponent<BoxCollider>()->size = {0.8f, 1, 0.8f};
    else
      o->AddComponent<SphereCollider>()->radius = 0.4f;
    o->AddComponent<BoxCollider2D>();
  }
  Physics& ph = Physics::Of(e);
  std::vector<RaycastHit> hits;
  // Reserved before counting starts: 64 exceeds the 40 colliders in 3D, so RaycastAll need not
  // grow the list.
  hits.reserve(64);

  gAllocations = 0;
  gCounting = 1;
  int found = 0;
  for (int i = 0; i < 100; ++i) {
    RaycastHit hit;
    Ray down({static_cast<float>(i % 8) - 4, 10, static_cast<float>(i % 5)}, {0, -1, 0});
    // The mask 0b110 admits layers 1 and 2, so the seats on layer 3 are passed over.
    if (ph.Raycast(down, hit, Physics::kInfinity, 0b110)) ++found;
    found += ph.RaycastAll(Ray({-10, 0.5f, 0}, {1, 0, 0}), hits);
    if (ph.Raycast2D({-10, 0}, {1, 0})) ++found;
  }
  // Counting stops before the checks, so nothing they allocate is included.
  gCounting = 0;
  EXPECT_EQ(gAllocations, 0);
  // Without hits, a count of zero allocations would prove little.
  EXPECT_GT(found, 0);
}

}  // namespace
