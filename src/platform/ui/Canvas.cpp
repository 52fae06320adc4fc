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

// The kind bits of the interface types a walk tells apart (see `Engine::KindOf`).
struct Kinds {
  explicit Kinds(const Engine& e)
      : canvas(e.KindOf<Canvas>()),
        group(e.KindOf<CanvasGroup>()),
        graphic(e.KindOf<Graphic>()),
        scroll(e.KindOf<ScrollRect>()) {}
  uint64_t canvas, group, graphic, scroll;
};

bool IsSortingRoot(const Canvas* c, const Kinds& k) {
  if (c->overrideSorting) return true;
  for (const Transform* t = c->transform()->parent(); t; t = t->parent())
    for (const auto& comp : t->gameObject()->components())
      if (const Canvas* above = KindCast<Canvas>(comp.get(), k.canvas))
        if (above->enabled()) return false;
  return true;
}

void Walk(SceneObject* obj, const Canvas* canvas, WalkState st, const Kinds& k,
          std::vector<UiDrawItem>& out) {
  if (!obj->activeSelf() || obj->isDestroying()) return;
  bool first = true;
  const ScrollRect* scroll = nullptr;
  for (const auto& comp : obj->components()) {
    Component* c = comp.get();
    if (obj != canvas->gameObject()) {
      // A nested canvas with its own sorting is drawn as a root of its own (only the object's
      // first canvas counts).
      if (const Canvas* own = KindCast<Canvas>(c, k.canvas); own && first) {
        first = false;
        if (own->enabled() && own->overrideSorting) return;
      }
    }
    if (const CanvasGroup* g = KindCast<CanvasGroup>(c, k.group); g && g->enabled()) {
      st.alpha *= Clamp01(g->alpha);
      st.blocks = st.blocks && g->blocksRaycasts && g->alpha > 0;
    }
    if (!scroll) scroll = KindCast<ScrollRect>(c, k.scroll);
  }
  for (const auto& comp : obj->components())
    if (Graphic* g = KindCast<Graphic>(comp.get(), k.graphic))
      if (g->enabled()) out.push_back({g, canvas, st.alpha, st.clipped, st.clip, st.blocks});
  if (scroll && scroll->clipChildren) {
    Rect r = scroll->ClipRect();
    st.clip = st.clipped ? st.clip.Intersect(r) : r;
    st.clipped = true;
  }
  // By index: nothing changes the tree here.
  const std::vector<Transform*>& kids = obj->transform()->children();
  for (size_t i = 0; i < kids.size(); ++i)
    Walk(kids[i]->gameObject(), canvas, st, k, out);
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
  std::vector<UiDrawItem> out;
  DrawOrder(e, includeWorldSpace, out);
  return out;
}

void Canvas::DrawOrder(Engine& e, bool includeWorldSpace, std::vector<UiDrawItem>& out) {
  out.clear();
  Kinds k(e);
  // Kept between calls: a frame walks the interface twice (hover test and drawing).
  static thread_local std::vector<const Canvas*> roots;
  roots.clear();
  for (const Canvas* canvas : e.ComponentsOf<Canvas>()) {
    if (!canvas->isActiveAndEnabled()) continue;
    if (!includeWorldSpace && canvas->renderMode == CanvasMode::kWorldSpace) continue;
    if (IsSortingRoot(canvas, k)) roots.push_back(canvas);
  }
  // Insertion sort, stable: the roots are few, and a library stable sort may take a heap buffer.
  for (size_t i = 1; i < roots.size(); ++i) {
    const Canvas* c = roots[i];
    size_t j = i;
    for (; j > 0 && roots[j - 1]->sortOrder > c->sortOrder; --j)
      roots[j] = roots[j - 1];
    roots[j] = c;
  }
  for (const Canvas* root : roots) {
    WalkState st;
    // Groups above the canvas still count.
    for (const Transform* t = root->transform()->parent(); t; t = t->parent())
      for (const auto& c : t->gameObject()->components())
        if (auto* g = KindCast<CanvasGroup>(c.get(), k.group))
          if (g->enabled()) {
            st.alpha *= Clamp01(g->alpha);
            st.blocks = st.blocks && g->blocksRaycasts && g->alpha > 0;
          }
    Walk(root->gameObject(), root, st, k, out);
  }
}

}  // namespace engine
