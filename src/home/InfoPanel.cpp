/*
 * Fills the info panel from a locked pack's record and opens or closes it through `PanelOpening`.
 * It starts closed from `Awake`, and a new `InitPanel` call simply overwrites the contents of the
 * last pack before opening.
 */
#include "home/InfoPanel.hpp"

#include <string>

#include "content/PackData.hpp"
#include "home/PanelOpening.hpp"
#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

PC_INSPECT(InfoPanel)
PC_INSPECT_COMPUTED(InfoPanel, "shown", [](const InfoPanel& p) {
  return p.CanvasGroup && p.CanvasGroup->gameObject()->activeSelf();
})
PC_INSPECT_COMPUTED(InfoPanel, "opacity",
                    [](const InfoPanel& p) { return p.CanvasGroup ? p.CanvasGroup->alpha : 0.0f; })
PC_INSPECT_COMPUTED(InfoPanel, "amount",
                    [](const InfoPanel& p) { return p.Amount ? p.Amount->text : ""; })

void InfoPanel::Awake() {
  DisableAllItems();
}

void InfoPanel::DisableAllItems() {
  PanelOpening::Close(CanvasGroup, Container);
}

void InfoPanel::InitPanel(const PackData& packData) {
  if (WorldImage) WorldImage->picture = packData.WorldGreyImage;
  if (WorldName) WorldName->text = packData.LevelTitle;
  // This is the pack's full requirement, not the shortfall: a pack needing 30 stars shows 30 to a
  // player who has 12.
  if (Amount) Amount->text = std::to_string(packData.StarsNeeded);
  PanelOpening::Open(*this, CanvasGroup, Container, nullptr);
}
