/*
 * Works out what the groups on an object and its ancestors add up to. The three queries share one
 * upward walk that skips disabled groups: the alpha query visits every enabled group, while the
 * two switches stop at the first that says no.
 */
#include "platform/ui/CanvasGroup.hpp"

#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"

namespace engine {

CanvasGroup::~CanvasGroup() = default;

PC_INSPECT(CanvasGroup, alpha, interactable, blocksRaycasts)

namespace {

// Calls `fn` for every enabled group on `obj` and its parents, nearest first, until it says stop.
template <class Fn>
void ForEachGroup(const SceneObject* obj, Fn fn) {
  for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()))
        if (g->enabled() && !fn(*g)) return;
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject* obj) {
  float a = 1;
  ForEachGroup(obj, [&](const CanvasGroup& g) {
    // Limited before multiplying: groups at 0.5 and 1.5 give 0.5, not 0.75.
    a *= Clamp01(g.alpha);
    return true;
  });
  return a;
}

bool CanvasGroup::IsInteractable(const SceneObject* obj) {
  bool ok = true;
  ForEachGroup(obj, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject* obj) {
  bool ok = true;
  ForEachGroup(obj, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts && g.alpha > 0; });
  return ok;
}

}  // namespace engine
