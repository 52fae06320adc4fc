#include "platform/WorldDrawing.hpp"

#include <unordered_map>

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

bool Drawn(const Component* c) {
  return c->isActiveAndEnabled() && !c->gameObject()->isDestroying();
}

void CollectCamera(Engine& e, DrawList& list) {
  Camera* cam = Camera::main(e);
  if (!cam) return;
  list.hasCamera = true;
  list.camera.view = cam->worldToCameraMatrix();
  list.camera.projection = cam->projectionMatrix();
  list.camera.position = cam->transform()->position();
  list.camera.clearColor = cam->backgroundColor;
  list.camera.orthographic = cam->orthographic;
}

void CollectWorldParticles(Engine& e, DrawList& list) {
  for (Component* c : e.components()) {
    auto* ps = dynamic_cast<ParticleSystem*>(c);
    if (!ps || !Drawn(ps)) continue;
    for (const ParticleEmitter::Particle& p : ps->particles()) {
      ParticleDraw d;
      d.position = p.position;
      d.size = p.size;
      d.rotation = p.rotation;
      d.color = p.color;
      d.picture = ps->picture;
      list.particles.push_back(d);
    }
  }
}

void CollectUiParticles(Engine& e, DrawList& list) {
  for (Component* c : e.components()) {
    auto* fx = dynamic_cast<UiParticleEffect*>(c);
    if (!fx || !Drawn(fx)) continue;
    for (const ParticleEmitter::Particle& p : fx->particles()) {
      UiDraw d;
      d.kind = UiDraw::Kind::kParticle;
      d.rect = {p.position.x - p.size * 0.5f, p.position.y - p.size * 0.5f, p.size, p.size};
      d.rotation = p.rotation;
      d.color = p.color;
      d.picture = fx->picture;
      d.objectId = fx->gameObject()->id();
      list.ui.push_back(d);
    }
  }
}

struct OutlineMark {
  Color color;
  float width;
  int depth;
};

int Depth(const Transform* t) {
  int d = 0;
  for (; t->parent(); t = t->parent())
    ++d;
  return d;
}

void MarkSubtree(const Transform* t, const OutlineMark& mark,
                 std::unordered_map<uint64_t, OutlineMark>& marks) {
  const SceneObject* obj = t->gameObject();
  bool allowed = true;
  for (const MeshRenderer* m : obj->GetComponents<MeshRenderer>())
    if (!m->outlined) allowed = false;
  if (allowed) {
    auto it = marks.find(obj->id());
    // The nearest outline up the chain wins, so a deeper one overrides a shallower one.
    if (it == marks.end() || it->second.depth <= mark.depth) marks[obj->id()] = mark;
  }
  for (const Transform* ch : t->children())
    MarkSubtree(ch, mark, marks);
}

void CollectOutlines(Engine& e, DrawList& list) {
  std::unordered_map<uint64_t, OutlineMark> marks;
  for (Component* c : e.components()) {
    auto* o = dynamic_cast<Outline*>(c);
    if (!o || !Drawn(o)) continue;
    MarkSubtree(o->transform(), {o->OutlineColor, o->OutlineWidth, Depth(o->transform())}, marks);
  }
  if (marks.empty()) return;
  for (MeshDraw& m : list.meshes) {
    auto it = marks.find(m.objectId);
    if (it == marks.end()) continue;
    m.outline = true;
    m.outlineColor = it->second.color;
    m.outlineWidth = it->second.width;
  }
}

}  // namespace

WorldDrawing& WorldDrawing::Of(Engine& e) {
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
