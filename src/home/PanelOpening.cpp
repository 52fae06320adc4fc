/*
 * Drives a panel through three values: whether the group's object is active, its opacity, and the
 * body's scale. `Close` sets them at once and `Open` animates them back in a chain. `Open` does
 * not reset the body's scale, so the body grows from 0 only if the panel was closed before.
 */
#include "home/PanelOpening.hpp"

#include "platform/Component.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Tweens.hpp"
#include "platform/ui/CanvasGroup.hpp"

void PanelOpening::ScaleToZero(const engine::Ref<engine::SceneObject>& obj) {
  if (obj) engine::Tweens::Of(obj->engine()).Scale(obj->transform(), 0.0f, 0.0f);
}

void PanelOpening::Close(const engine::Ref<engine::CanvasGroup>& group,
                         const engine::Ref<engine::SceneObject>& body) {
  if (group) {
    group->gameObject()->SetActive(false);
    group->alpha = 0;
  }
  ScaleToZero(body);
}

void PanelOpening::Open(const engine::Component& owner,
                        const engine::Ref<engine::CanvasGroup>& group,
                        const engine::Ref<engine::SceneObject>& body,
                        std::function<void()> afterBody) {
  if (group) group->gameObject()->SetActive(true);
  // The parameters are themselves references to the caller's fields; the callbacks outlive this
  // call, so they capture copies.
  engine::Ref<engine::CanvasGroup> g = group;
  engine::Ref<engine::SceneObject> b = body;
  engine::Tweens& tweens = engine::Tweens::Of(owner.engine());
  tweens
      .Float(0.0f, 1.0f, kFadeSeconds,
             [g](float v) {
               if (g) g->alpha = v;
             })
      .SetTarget(&owner)
      .OnComplete([b, afterBody, &tweens] {
        // Without a body the chain ends here and `afterBody` is not run.
        if (!b) return;
        tweens.Scale(b->transform(), 1.0f, kScaleSeconds)
            .SetEase(engine::Ease::Linear)
            .OnComplete([afterBody] {
              if (afterBody) afterBody();
            });
      });
}
