/*
 * Builds a grid of level tiles for one pack each time the strip opens, and passes a tapped tile's
 * level on to the pack list. `OpenStrip` reads the pack's progress and stars, makes and fills the
 * tiles, then leaves the fade and scale to `PanelOpening`. A tap comes back from a `LevelTile`
 * through `TilePressed`, which adds the pack from `WorldID`; closing sets that field to -1.
 */
#include "home/LevelStrip.hpp"

#include <algorithm>
#include <string>

#include "content/LevelStars.hpp"
#include "content/PackData.hpp"
#include "content/SharedInt.hpp"
#include "home/LevelLoader.hpp"
#include "home/LevelTile.hpp"
#include "home/PanelOpening.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Text.hpp"

PC_INSPECT(LevelStrip, WorldID, Tiles)
PC_INSPECT_COMPUTED(LevelStrip, "shown", [](const LevelStrip& s) { return s.IsOpen(); })
PC_INSPECT_COMPUTED(LevelStrip, "packName",
                    [](const LevelStrip& s) { return s.PackName ? s.PackName->text : ""; })
PC_INSPECT_COMPUTED(LevelStrip, "starsText",
                    [](const LevelStrip& s) { return s.StarsText ? s.StarsText->text : ""; })

void LevelStrip::Awake() {
  DisableAllItems();
}

bool LevelStrip::IsOpen() const {
  // Already true during the fade in, because the object is activated before the tweens run.
  // Without a group the strip counts as closed.
  return CanvasGroup && CanvasGroup->gameObject()->activeSelf();
}

void LevelStrip::DisableAllItems() {
  PanelOpening::Close(CanvasGroup, Container);
  // The tiles themselves stay until the next `OpenStrip`; with -1 here a tap that still arrives is
  // ignored by `TilePressed`.
  WorldID = -1;
}

void LevelStrip::OpenStrip(const PackData& pack) {
  // The objects must be destroyed before the list is cleared, or the old pack's tiles would stay
  // under `TileHolder` with nothing left to find them by.
  for (auto& tile : Tiles)
    if (tile) engine().Destroy(tile->gameObject());
  Tiles.clear();
  WorldID = pack.WorldID;
  const int n = static_cast<int>(pack.LevelsList.size());
  // Serves below as an index too: if it is 3, tiles 0 to 2 are open, tile 3 is next and tile 4
  // onwards are locked. Once it equals `n`, no tile matches as next.
  const int passed = LevelStars::Passed(pack);
  if (PackName) PackName->text = pack.LevelTitle;
  if (StarsText)
    StarsText->text = std::to_string(LevelStars::PackTotal(pack)) + "/" + std::to_string(3 * n);
  for (int l = 0; l < n; ++l) {
    // Remainder gives the column and integer division the row, with y negated so that rows run
    // downwards: level 7 is column 2, row 1, at (320, -215).
    const engine::Vec3 at{static_cast<float>(l % Columns) * TileStepX,
                          -static_cast<float>(l / Columns) * TileStepY, 0};
    engine::SceneObject* obj = engine().Instantiate(TilePrefab, engine::Vec3::Zero(),
                                                    engine::Quat::Identity(), TileHolder.get());
    LevelTile* tile = obj ? obj->GetComponent<LevelTile>() : nullptr;
    if (!tile) continue;
    // Placed in the holder's own space: the body may still be at scale 0 here.
    obj->transform()->SetLocalPosition(at);
    // `LevelTile::Pressed` does nothing without this link.
    tile->LevelStrip = this;
    // Levels up to the road's next one are open; the next one stands out until the pack is done.
    tile->Show(l, LevelStars::Best(pack, l), l > passed, l == passed);
    Tiles.emplace_back(tile);
  }
  PanelOpening::Open(*this, CanvasGroup, Container, nullptr);
}

void LevelStrip::TilePressed(int level) {
  if (WorldID < 0 || !LevelLoader) return;
  LevelLoader->PlayLevel(WorldID, level);
}
