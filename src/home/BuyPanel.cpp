/*
 * Fills the buy panel from a pack's record and hands showing and hiding to `PanelOpening`. `Awake`
 * closes the panel, so it starts hidden whatever state the scene gave it. `InitPanel` sets the
 * contents before it opens the panel, so the fade in already shows the new pack.
 */
#include "home/BuyPanel.hpp"

#include <string>

#include "content/PackData.hpp"
#include "home/PanelOpening.hpp"
#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

PC_INSPECT(BuyPanel)
PC_INSPECT_COMPUTED(BuyPanel, "shown", [](const BuyPanel& p) {
  // Asks the object of `CanvasGroup`, since this component's own object stays active while the
  // panel is closed.
  return p.CanvasGroup && p.CanvasGroup->gameObject()->activeSelf();
})
PC_INSPECT_COMPUTED(BuyPanel, "opacity",
                    [](const BuyPanel& p) { return p.CanvasGroup ? p.CanvasGroup->alpha : 0.0f; })
PC_INSPECT_COMPUTED(BuyPanel, "picture",
                    [](const BuyPanel& p) { return p.WorldImage ? p.WorldImage->picture : ""; })
PC_INSPECT_COMPUTED(BuyPanel, "amount",
                    [](const BuyPanel& p) { return p.Amount ? p.Amount->text : ""; })

void BuyPanel::Awake() {
  DisableAllItems();
}

void BuyPanel::DisableAllItems() {
  PanelOpening::Close(CanvasGroup, Container);
}

// Picture, title and amount are each optional: an unset reference is skipped and the others are
// still filled.
void BuyPanel::InitPanel(const PackData& packData) {
  if (WorldImage) WorldImage->picture = packData.WorldGreyImage;
  if (WorldName) WorldName->text = packData.LevelTitle;
  if (Amount) Amount->text = std::to_string(packData.StarsNeeded);
  PanelOpening::Open(*this, CanvasGroup, Container, nullptr);
}
