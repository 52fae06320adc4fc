/*
 * Runs one pack's card: `InitIcon` copies the record and draws the card, `Update` keeps the star
 * marks current while the pack is locked, and the pointer methods turn a tap into a request to the
 * `LevelLoader`. The unlocked flag and the last-played value are read through shared pointers at
 * each use, so `IsUnlocked` follows a purchase at once. `isPackCompleted` and the picture are
 * computed only when `InitIcon` or `RefreshVisual` runs.
 */
#include "home/LevelIcon.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "content/SharedBool.hpp"
#include "content/SharedInt.hpp"
#include "home/LevelLoader.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"
#include "platform/UiParticleEffect.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

PC_INSPECT(LevelIcon, WorldID, StarsNeeded, isPackCompleted, startPos, EndPos)
PC_INSPECT_COMPUTED(LevelIcon, "unlocked", [](const LevelIcon& c) { return c.IsUnlocked(); })
PC_INSPECT_COMPUTED(LevelIcon, "lastPlayed", [](const LevelIcon& c) { return c.LastPlayed(); })
// The names of the card's marks that are shown, in field order.
PC_INSPECT_COMPUTED(LevelIcon, "shown", [](const LevelIcon& c) {
  std::vector<std::string> out;
  auto add = [&out](const char* name, const engine::Ref<engine::SceneObject>& o) {
    if (o && o->activeSelf()) out.push_back(name);
  };
  add("Lock", c.Lock);
  add("CompletedText", c.CompletedText);
  add("StarsInfo", c.StarsInfo);
  add("Levelinfo", c.Levelinfo);
  add("UnlockButton", c.UnlockButton);
  add("LevelsButton", c.LevelsButton);
  add("HandClick", c.HandClick);
  return out;
})
PC_INSPECT_COMPUTED(LevelIcon, "picture",
                    [](const LevelIcon& c) { return c.MainIcon ? c.MainIcon->picture : ""; })
PC_INSPECT_COMPUTED(LevelIcon, "title",
                    [](const LevelIcon& c) { return c.LevelName ? c.LevelName->text : ""; })

namespace {

void Show(const engine::Ref<engine::SceneObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

}  // namespace

bool LevelIcon::IsUnlocked() const {
  return worldData.UnlockStatus && worldData.UnlockStatus->Value();
}

int LevelIcon::LastPlayed() const {
  return worldData.LastPlayedLevelId ? worldData.LastPlayedLevelId->Value() : 0;
}

// In a pack of 10 levels a last-played value of 4 gives 4, and 11 gives 10. Without a last-played
// value the result is 0.
int LevelIcon::ShownLevel() const {
  return std::min(LastPlayed(), static_cast<int>(worldData.LevelsList.size()));
}

void LevelIcon::InitIcon(const PackData& WorldData) {
  // Must come first: `ShownLevel`, `IsUnlocked`, `LastPlayed` and `RefreshVisual` below all read
  // this copy.
  worldData = WorldData;
  if (MainIcon) MainIcon->picture = worldData.WorldImage;
  if (LevelName) LevelName->text = worldData.LevelTitle;
  StarsNeeded = worldData.StarsNeeded;
  WorldID = worldData.WorldID;
  if (LastPlayedLevelText) LastPlayedLevelText->text = "Level-" + std::to_string(ShownLevel());
  // One past the last level means the last level itself was won; at n it is still to play.
  isPackCompleted = IsUnlocked() && LastPlayed() > static_cast<int>(worldData.LevelsList.size());
  Show(CompletedText, isPackCompleted);
  RefreshVisual();
}

// Leaves two marks to others: `UnlockButton` belongs to `Update` and `CompletedText` to
// `InitIcon`. `StarsInfo` is shown here for any locked pack, and the next `Update` hides it again
// if the stars suffice.
void LevelIcon::RefreshVisual() {
  if (MainIcon) MainIcon->SetEnabled(true);
  bool unlocked = IsUnlocked();
  if (MainIcon) MainIcon->picture = unlocked ? worldData.WorldImage : worldData.WorldGreyImage;
  Show(Levelinfo, unlocked);
  Show(StarsInfo, !unlocked);
  Show(Lock, !unlocked);
  Show(LevelsButton, unlocked);
}

void LevelIcon::Update() {
  if (StarsText) StarsText->text = std::to_string(StarsNeeded);
  if (IsUnlocked()) {
    Show(UnlockButton, false);
    return;
  }
  // The leading `::` names the class, because the field `LevelLoader` hides it in here.
  const ::LevelLoader* list = LevelLoader.get();
  int stars = list && list->StarsINT ? list->StarsINT->Value() : 0;
  // With 15 stars needed, 14 keeps the requirement on show and exactly 15 swaps it for the unlock
  // button, the same limit as in `LevelLoader::OpenBuyPannel`.
  bool short_ = stars < worldData.StarsNeeded;
  Show(StarsInfo, short_);
  Show(UnlockButton, !short_);
}

void LevelIcon::PointerDown() {
  engine::Vec2 p = engine::Input::Of(engine()).mousePosition();
  startPos = {p.x, p.y, 0};
  engine::Log::Of(engine()).Error("p_down");
  engine::Tweens::Of(engine())
      .Scale(transform(), 0.85f, kPressSeconds)
      .SetEase(engine::Ease::Linear);
}

// Works in two phases: a tap on a locked card is answered at once, while the action of an unlocked
// card waits in the tween's completion callback.
void LevelIcon::PointerUp() {
  engine::Vec2 p = engine::Input::Of(engine()).mousePosition();
  EndPos = {p.x, p.y, 0};
  engine::Vec3 d = startPos - EndPos;
  // The limit on the squared distance is about 1e-10, so press and release must practically
  // coincide; a move of one pixel gives 1 and opens nothing. Unlocked cards are not held to this
  // test.
  if (!IsUnlocked() && d.x * d.x + d.y * d.y + d.z * d.z < 9.9999994e-11f) {
    if (LevelLoader) {
      // Set before the call, since `OpenBuyPannel` takes the pack from `Buyselect`.
      LevelLoader->Buyselect = this;
      LevelLoader->OpenBuyPannel();
    }
    Show(HandClick, false);
  }
  engine::Log::Of(engine()).Error("p_Up");
  // The callback runs 0.15 s later, when the card may be gone, so it holds a `Ref` and tests it
  // before use.
  engine::Ref<LevelIcon> self(this);
  engine::Tweens::Of(engine())
      .Scale(transform(), 1.0f, kPressSeconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        // Tested when the tween ends, not at the release; a card still locked has only been scaled
        // back and stops here.
        if (!self || !self->IsUnlocked()) return;
        // A finished pack has no road left to resume: its levels are there to replay.
        if (self->isPackCompleted) {
          self->OpenLevels();
          return;
        }
        if (self->LevelLoader) {
          // `loadscene` plays whatever `SelectedIcon` names, so this has to be set first.
          self->LevelLoader->SelectedIcon = self;
          self->LevelLoader->loadscene();
        }
        self->SelectedEffect();
      });
}

void LevelIcon::OpenLevels() {
  if (IsUnlocked() && LevelLoader) LevelLoader->OpenLevelStrip(this);
}

void LevelIcon::SelectedEffect() {
  Show(HandClick, false);
}

void LevelIcon::BuyUnlockEffect() {
  // Setting the flag calls its listeners before the effects start. A pack without a flag still
  // gets the punch and the confetti.
  if (worldData.UnlockStatus) worldData.UnlockStatus->SetValue(true);
  engine::Tweens::Of(engine())
      .PunchScale(transform(), {-0.85f, -0.85f, -0.85f}, 0.25f, 10, 1.0f)
      .SetEase(engine::Ease::Linear);
  if (confettieffect) confettieffect->Play();
}
