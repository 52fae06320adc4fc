#include "app/TutorialBannerPlace.hpp"

#include <algorithm>
#include <cmath>

#include "camera/SwipeControls.hpp"
#include "level/DraggableObject.hpp"
#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "level/worldicon.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Time.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/CanvasGroup.hpp"

namespace {

// How far above its seat the tallest thing over a seated figure reaches (its name card, its
// happy bubble), and how far to each side (world units); and the margin kept on the screen.
constexpr float kAbove = 2.6f, kAside = 0.7f, kMargin = 16;

// The band of screen heights (logical pixels) a seat and what shows over its figure take up.
bool SeatBand(const engine::Camera& cam, const Slots& seat, std::pair<float, float>& band) {
  const engine::Vec3 base = seat.transform()->position();
  float lo = 1e9f, hi = -1e9f;
  for (float up : {0.0f, kAbove})
    for (float side : {-kAside, kAside}) {
      engine::Vec3 s = cam.WorldToScreenPoint(base + engine::Vec3{side, up, 0});
      if (s.z <= 0) return false;  // behind the camera
      lo = std::min(lo, s.y);
      hi = std::max(hi, s.y);
    }
  band = {lo - kMargin, hi + kMargin};
  return true;
}

float Covered(float y, float height, const std::vector<std::pair<float, float>>& keepClear) {
  float covered = 0;
  for (const auto& [lo, hi] : keepClear)
    covered += std::max(0.0f, std::min(hi, y + height / 2) - std::max(lo, y - height / 2));
  return covered;
}

}  // namespace

float TutorialBannerPlace::ClearHeight(float from, float lowest, float highest, float height,
                                       const std::vector<std::pair<float, float>>& keepClear) {
  from = std::clamp(from, lowest, highest);
  if (Covered(from, height, keepClear) <= 0) return from;
  float best = from, least = Covered(from, height, keepClear);
  for (float step = 10; step <= highest - lowest; step += 10)
    for (float y : {from + step, from - step}) {
      if (y < lowest || y > highest) continue;
      const float c = Covered(y, height, keepClear);
      if (c <= 0) return y;
      if (c < least) least = c, best = y;
    }
  return best;
}

void TutorialBannerPlace::LateUpdate() {
  bool shown = false;
  for (const auto& b : banners)
    shown |= b && b->activeInHierarchy();
  if (!shown || !LevelManager::HasInstance()) return;
  LevelManager& lm = *LevelManager::Instance();
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) return;

  std::vector<std::pair<float, float>> keepClear;
  std::pair<float, float> band;
  if (!lm.AllSlotsAvailable.empty() && lm.AllSlotsAvailable.front() &&
      SeatBand(*cam, *lm.AllSlotsAvailable.front(), band))
    keepClear.push_back(band);
  // A figure's mood effects last a few seconds after it lands: its bubble object lives until
  // the bubble has shrunk away.
  for (const auto& figure : lm.AllCharacters) {
    if (!figure || !figure->EmojiControl || !figure->curObject) continue;
    if (Slots* seat = figure->curObject->CorrectSlot.get(); seat && SeatBand(*cam, *seat, band))
      keepClear.push_back(band);
  }
  if (y_ < 0) y_ = preferredY;
  y_ = ClearHeight(y_, lowestY, highestY, height, keepClear);

  const bool holding = lm.controls && lm.controls->itemSelected;
  const float target = holding ? heldAlpha : 1.0f;
  const float step = fadeSpeed * engine().time().deltaTime;
  for (size_t i = 0; i < banners.size(); ++i) {
    if (!banners[i]) continue;
    engine::Transform* t = banners[i]->transform();
    engine::Vec3 p = t->position();
    t->SetPosition({p.x, y_, p.z});
    if (i < groups.size() && groups[i]) {
      float& a = groups[i]->alpha;
      a = a < target ? std::min(target, a + step) : std::max(target, a - step);
    }
  }
}
