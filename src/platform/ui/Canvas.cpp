#include "platform/ui/Canvas.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiDrawing.hpp"

namespace engine {

PC_INSPECT(Canvas, renderMode, sortOrder, overrideSorting)

namespace {

struct WalkState {
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

bool IsSortingRoot(const Canvas* c) {
  if (c->overrideSorting) return true;
  for (const Transform* t = c->transform()->parent(); t; t = t->parent())
    if (Canvas* above = t->gameObject()->GetComponent<Canvas>())
      if (above->enabled()) return false;
  return true;
}

void Walk(SceneObject* obj, const Canvas* canvas, WalkState st, std::vector<UiDrawItem>& out) {
  if (!obj->activeSelf() || obj->isDestroying()) return;
  if (obj != canvas->gameObject()) {
    // A nested canvas with its own sorting is drawn as a root of its own.
    if (Canvas* own = obj->GetComponent<Canvas>())
      if (own->enabled() && own->overrideSorting) return;
  }
  for (const auto& c : obj->components()) {
    if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
      if (!g->enabled()) continue;
      st.alpha *= Clamp01(g->alpha);
      st.blocks = st.blocks && g->blocksRaycasts && g->alpha > 0;
    }
  }
  for (const auto& c : obj->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()))
      if (g->enabled()) out.push_back({g, canvas, st.alpha, st.clipped, st.clip, st.blocks});
  if (auto* sr = obj->GetComponent<ScrollRect>()) {
    if (sr->clipChildren) {
      Rect r = sr->ClipRect();
      st.clip = st.clipped ? st.clip.Intersect(r) : r;
      st.clipped = true;
    }
  }
  // Copy: nothing changes the tree here, but keep the walk safe against reentrant edits.
  std::vector<Transform*> kids = obj->transform()->children();
  for (Transform* k : kids)
    Walk(k->gameObject(), canvas, st, out);
}

}  // namespace

void Canvas::Awake() {
  EventSystem::Of(engine());
  UiDrawing::Of(engine());
}

Canvas* Canvas::FindFor(const SceneObject* obj) {
  return obj ? obj->GetComponentInParent<Canvas>() : nullptr;
}

std::vector<UiDrawItem> Canvas::DrawOrder(Engine& e, bool includeWorldSpace) {
  std::vector<const Canvas*> roots;
  for (Component* c : e.components()) {
    auto* canvas = dynamic_cast<const Canvas*>(c);
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    if (!includeWorldSpace && canvas->renderMode == CanvasMode::kWorldSpace) continue;
    if (IsSortingRoot(canvas)) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<UiDrawItem> out;
  for (const Canvas* root : roots) {
    WalkState st;
    // Groups above the canvas still count.
    for (const Transform* t = root->transform()->parent(); t; t = t->parent())
      for (const auto& c : t->gameObject()->components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()))
          if (g->enabled()) {
            st.alpha *= Clamp01(g->alpha);
            st.blocks = st.blocks && g->blocksRaycasts && g->alpha > 0;
          }
    Walk(root->gameObject(), root, st, out);
  }
  return out;
}

}  // namespace engine
