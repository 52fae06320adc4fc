/*
 * On waking, passes its wired catalogue and values to LevelStars::ShareOldStars.
 */
#include "content/OldSaveStars.hpp"

#include "content/LevelListData.hpp"
#include "content/LevelStars.hpp"

void OldSaveStars::Awake() {
  if (catalogue) LevelStars::ShareOldStars(*catalogue, stars, shared);
}
