/*
 * Registers four collect steps with the renderer, once per engine, which turn live components into
 * entries of a frame's draw list. The camera and particle steps copy values out of their
 * components. The outline step adds nothing of its own: it gathers marks from the outlines'
 * subtrees, then sets the outline fields of mesh entries already in the list, so it has to run
 * after those are added.
 */
#include "platform/WorldDrawing.hpp"

#include <algorithm>
#include <vector>

#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Outline.hpp"
#include "platform/ParticleSystem.hpp"
#include "platform/Renderer.hpp"
#include "platform/Transform.hpp"
#include "platform/UiParticleEffect.hpp"

namespace engine {

namespace {

// An object being destroyed is left out even while it still counts as active.
bool Drawn(const Component* c) {
  return c->isActiveAndEnabled() && !c->gameObject()->isDestroying();
}

void CollectCamera(Engine& e, DrawList& list) {
  Camera* cam = Camera::main(e);
  // With no main camera the list's camera fields are left as they were, and `hasCamera` is not
  // set.
  if (!cam) return;
  list.hasCamera = true;
  list.camera.view = cam->worldToCameraMatrix();
  list.camera.projection = cam->projectionMatrix();
  list.camera.position = cam->transform()->position();
  list.camera.clearColor = cam->backgroundColor;
  list.camera.orthographic = cam->orthographic;
}

void CollectWorldParticles(Engine& e, DrawList& list) {
  for (ParticleSystem* ps : e.ComponentsOf<ParticleSystem>()) {
    if (!Drawn(ps)) continue;
    for (const ParticleEmitter::Particle& p : ps->particles()) {
      ParticleDraw d;
      d.position = p.position;
      d.size = p.size;
      d.rotation = p.rotation;
      d.color = p.color;
      d.picture = list.CopyOf(ps->picture);
      list.particles.push_back(std::move(d));
    }
  }
}

void CollectUiParticles(Engine& e, DrawList& list) {
  for (UiParticleEffect* fx : e.ComponentsOf<UiParticleEffect>()) {
    if (!Drawn(fx)) continue;
    for (const ParticleEmitter::Particle& p : fx->particles()) {
      UiDraw d;
      d.kind = UiDraw::Kind::kParticle;
      // The particle's position is its centre, while a rect starts at its lower corner: size 20 at
      // (100, 50) gives {90, 40, 20, 20}.
      d.rect = {p.position.x - p.size * 0.5f, p.position.y - p.size * 0.5f, p.size, p.size};
      d.rotation = p.rotation;
      d.color = p.color;
      d.picture = list.CopyOf(fx->picture);
      d.objectId = fx->gameObject()->id();
      list.ui.push_back(std::move(d));
    }
  }
}

struct OutlineMark {
  uint64_t objectId;
  Color color;
  float width;
  int depth;
  size_t order;  // marking order, for ties
};

// Counts the ancestors: 0 for a root, 2 for a grandchild of one.
int Depth(const Transform* t) {
  int d = 0;
  for (; t->parent(); t = t->parent())
    ++d;
  return d;
}

// `mark` is passed by value and keeps the depth of the object holding the outline, not of the
// object visited, since that depth decides between overlapping outlines. A renderer with
// `outlined` off excludes only its own object; the children are still visited.
void MarkSubtree(const Transform* t, OutlineMark mark, uint64_t meshKind,
                 std::vector<OutlineMark>& marks) {
  const SceneObject* obj = t->gameObject();
  bool allowed = true;
  for (const auto& c : obj->components())
    if (const MeshRenderer* m = KindCast<MeshRenderer>(c.get(), meshKind))
      if (!m->outlined) allowed = false;
  if (allowed) {
    mark.objectId = obj->id();
    mark.order = marks.size();
    marks.push_back(mark);
  }
  for (const Transform* ch : t->children())
    MarkSubtree(ch, mark, meshKind, marks);
}

void CollectOutlines(Engine& e, DrawList& list) {
  // Kept between frames, so that outlining allocates nothing once it has grown.
  static thread_local std::vector<OutlineMark> marks;
  marks.clear();
  const uint64_t meshKind = e.KindOf<MeshRenderer>();
  for (Outline* o : e.ComponentsOf<Outline>()) {
    if (!Drawn(o)) continue;
    MarkSubtree(o->transform(), {0, o->OutlineColor, o->OutlineWidth, Depth(o->transform()), 0},
                meshKind, marks);
  }
  if (marks.empty()) return;
  // Per object, the nearest outline up the chain wins, so a deeper one overrides a shallower one;
  // of two as deep, the later. Sorted so that an object's winning mark comes first.
  std::sort(marks.begin(), marks.end(), [](const OutlineMark& a, const OutlineMark& b) {
    if (a.objectId != b.objectId) return a.objectId < b.objectId;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order > b.order;
  });
  for (MeshDraw& m : list.meshes) {
    // Finds the first mark with this id, which the sort made the winner: for an object marked from
    // depths 1 and 3, that is the one from depth 3.
    auto it =
        std::lower_bound(marks.begin(), marks.end(), m.objectId,
                         [](const OutlineMark& mark, uint64_t id) { return mark.objectId < id; });
    if (it == marks.end() || it->objectId != m.objectId) continue;
    m.outline = true;
    m.outlineColor = it->color;
    m.outlineWidth = it->width;
  }
}

}  // namespace

WorldDrawing& WorldDrawing::Of(Engine& e) {
  // Returning the existing instance keeps the steps from being added twice, which would put every
  // particle in the list twice.
  if (WorldDrawing* w = e.TryGet<WorldDrawing>()) return *w;
  WorldDrawing& w = e.Provide(std::make_unique<WorldDrawing>());
  Renderer& r = Renderer::Of(e);
  r.AddCollector(CollectCamera);
  r.AddCollector(CollectWorldParticles);
  // Interface particles go on top of the interface, which the scene walk has laid out by then.
  r.AddCollector(CollectUiParticles, true);
  r.AddCollector(CollectOutlines, true);
  return w;
}

}  // namespace engine
