/*
 * Turns one level's state into a tile's number, pictures and lock, and sends its tap back to the
 * strip. `Show` stores the state that `Pressed` later relies on, so the strip fills each tile as
 * it makes it.
 */
#include "home/LevelTile.hpp"

#include <string>

#include "home/LevelStrip.hpp"
#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

PC_INSPECT(LevelTile, Level, Stars, Locked, Next)
PC_INSPECT_COMPUTED(LevelTile, "number",
                    [](const LevelTile& t) { return t.Number ? t.Number->text : ""; })

void LevelTile::Show(int level, int stars, bool locked, bool next) {
  Level = level;
  Stars = stars;
  Locked = locked;
  Next = next;
  if (Number) Number->text = std::to_string(level + 1);
  for (size_t i = 0; i < StarImages.size(); ++i)
    if (StarImages[i]) {
      // With 2 stars, images 0 and 1 get `Star` and image 2 gets `StarInactive`.
      StarImages[i]->picture = static_cast<int>(i) < stars ? Star : StarInactive;
      // A locked level has no stars to show yet.
      StarImages[i]->gameObject()->SetActive(!locked);
    }
  if (Background) Background->picture = next ? NextLook : Plain;
  if (Lock) Lock->SetActive(locked);
}

void LevelTile::Pressed() {
  if (Locked || !LevelStrip) return;
  // Hands back the index from 0, not the number shown on the tile.
  LevelStrip->TilePressed(Level);
}
