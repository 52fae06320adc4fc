#include "platform/Physics.hpp"

#include <cmath>

#include "platform/Collider.hpp"
#include "platform/Collider2D.hpp"
#include "platform/Engine.hpp"
#include "platform/Layers.hpp"

namespace engine {

namespace {

bool Wanted(const Component* c, int layerMask) {
  return Layers::Contains(layerMask, c->gameObject()->layer);
}

float Limit(float maxDistance) {
  // A negative or not-a-number length finds nothing rather than everything.
  return std::isnan(maxDistance) ? -1.0f : maxDistance;
}

}  // namespace

Transform* RaycastHit::transform() const {
  return collider ? collider->transform() : nullptr;
}

Transform* RaycastHit2D::transform() const {
  return collider ? collider->transform() : nullptr;
}

Physics& Physics::Of(Engine& e) {
  if (Physics* p = e.TryGet<Physics>()) return *p;
  return e.Provide(std::make_unique<Physics>(e));
}

Physics::Physics(Engine& e) : engine_(&e) {
  // The collider lists are made now, so that the first cast allocates nothing either.
  e.ComponentsOf<Collider>();
  e.ComponentsOf<Collider2D>();
}

bool Physics::Raycast(const Ray& rayIn, RaycastHit& hit, float maxDistance, int layerMask) const {
  hit = RaycastHit{};
  Ray ray = rayIn;
  ray.direction = ray.direction.Normalized();
  float limit = Limit(maxDistance);
  if (ray.direction.SqrLength() == 0 || limit < 0) return false;
  for (Collider* col : engine_->ComponentsOf<Collider>()) {
    if (!col->IsQueryable() || !Wanted(col, layerMask)) continue;
    float d;
    Vec3 p, n;
    if (!col->Intersect(ray, limit, d, p, n)) continue;
    if (hit.collider && d >= hit.distance) continue;
    hit = {col, p, d, n};
  }
  return hit.collider != nullptr;
}

int Physics::RaycastAll(const Ray& rayIn, std::vector<RaycastHit>& hits, float maxDistance,
                        int layerMask) const {
  hits.clear();
  Ray ray = rayIn;
  ray.direction = ray.direction.Normalized();
  float limit = Limit(maxDistance);
  if (ray.direction.SqrLength() == 0 || limit < 0) return 0;
  for (Collider* col : engine_->ComponentsOf<Collider>()) {
    if (!col->IsQueryable() || !Wanted(col, layerMask)) continue;
    float d;
    Vec3 p, n;
    if (col->Intersect(ray, limit, d, p, n)) hits.push_back({col, p, d, n});
  }
  // Insertion sort: the hits are few, and a library stable sort may take a heap buffer.
  for (size_t i = 1; i < hits.size(); ++i) {
    RaycastHit h = hits[i];
    size_t j = i;
    for (; j > 0 && hits[j - 1].distance > h.distance; --j)
      hits[j] = hits[j - 1];
    hits[j] = h;
  }
  return static_cast<int>(hits.size());
}

RaycastHit2D Physics::Raycast2D(Vec2 origin, Vec2 direction, float distance, int layerMask) const {
  RaycastHit2D best;
  float len = direction.Length();
  float limit = Limit(distance);
  if (limit < 0) return best;
  // A zero direction asks what lies under the origin: only shapes containing it are hit.
  Vec2 dir = len < 1e-12f ? Vec2{} : direction / len;
  for (Collider2D* col : engine_->ComponentsOf<Collider2D>()) {
    if (!col->IsQueryable() || !Wanted(col, layerMask)) continue;
    float d;
    Vec2 p, n;
    if (!col->Intersect(origin, dir, limit, d, p, n)) continue;
    if (best.collider && d >= best.distance) continue;
    best = {col, p, d, n};
  }
  return best;
}

}  // namespace engine
