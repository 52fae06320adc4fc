/*
 * Shows a pack's picture and brings the panel in step by step through `PanelOpening`. Waking
 * closes the panel, which also puts the body and the button at scale 0, the state the opening
 * tweens grow from.
 */
#include "home/NewWorldUnlockPanel.hpp"

#include "content/PackData.hpp"
#include "home/PanelOpening.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Tweens.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"

PC_INSPECT(NewWorldUnlockPanel)
PC_INSPECT_COMPUTED(NewWorldUnlockPanel, "shown", [](const NewWorldUnlockPanel& p) {
  return p.CanvasGroup && p.CanvasGroup->gameObject()->activeSelf();
})
PC_INSPECT_COMPUTED(NewWorldUnlockPanel, "opacity", [](const NewWorldUnlockPanel& p) {
  return p.CanvasGroup ? p.CanvasGroup->alpha : 0.0f;
})
PC_INSPECT_COMPUTED(NewWorldUnlockPanel, "picture", [](const NewWorldUnlockPanel& p) {
  return p.WorldImage ? p.WorldImage->picture : "";
})

void NewWorldUnlockPanel::Awake() {
  DisableAllItems();
}

void NewWorldUnlockPanel::DisableAllItems() {
  PanelOpening::Close(CanvasGroup, Container);
  // `PanelOpening::Close` resets only the group and the body. Without this line the button would
  // already be at full size before its own tween.
  PanelOpening::ScaleToZero(button);
}

void NewWorldUnlockPanel::InitPanel(const PackData& packData) {
  if (WorldImage) WorldImage->picture = packData.WorldImage;
  // The callback runs about 0.45 s later, after the fade and the body's scale, so it holds its own
  // reference and checks it again then.
  engine::Ref<engine::SceneObject> b = button;
  PanelOpening::Open(*this, CanvasGroup, Container, [b] {
    if (b)
      engine::Tweens::Of(b->engine())
          .Scale(b->transform(), 1.0f, PanelOpening::kScaleSeconds)
          .SetEase(engine::Ease::Linear);
  });
}
