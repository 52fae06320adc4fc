/*
 * Runs one hint line from its link to the cards until it leaves the list. `UpdateCusId` must run
 * while the cards are in the tray; after that `CheckSolveState` reads their `isCompleted` flags
 * and hands over to `SolvedHint` once none is open. The line shares the level manager's
 * `HintTextList`, which holds the open lines, and takes itself out of it when solved.
 */
#include "level/HintTextContainer.hpp"

#include <algorithm>

#include "content/LevelListData.hpp"
#include "level/DraggableObject.hpp"
#include "level/LevelInspect.hpp"
#include "level/LevelManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

PC_INSPECT(HintTextContainer, CusRefId, AllConnectedIcons, HintArrow)
PC_INSPECT_COMPUTED(HintTextContainer, "text", [](const HintTextContainer& h) {
  return h.infoText ? h.infoText->text : std::string();
})
PC_INSPECT_COMPUTED(HintTextContainer, "bullet", [](const HintTextContainer& h) {
  return h.bulltin ? h.bulltin->picture : std::string();
})
PC_INSPECT_COMPUTED(HintTextContainer, "solvedBullet", [](const HintTextContainer& h) {
  return h.bulltin && !h.Completed.empty() && h.bulltin->picture == h.Completed;
})
PC_INSPECT_COMPUTED(HintTextContainer, "opacity", [](const HintTextContainer& h) {
  return h.CanvasGroup ? h.CanvasGroup->alpha : 1.0f;
})
PC_INSPECT_COMPUTED(HintTextContainer, "listed",
                    [](const HintTextContainer& h) { return h.isListed(); })
PC_INSPECT_COMPUTED(HintTextContainer, "textColor", [](const HintTextContainer& h) {
  return h.infoText ? h.infoText->color : engine::Color::White();
})

void HintTextContainer::Start() {
  if (bulltin) bulltin->picture = UnCompleted;
}

// Keeps one entry per character, in the same order, with null where no card is found. The lookup
// searches only the cards still in `Icons`, so cards must be spawned before their line.
void HintTextContainer::UpdateCusId() {
  AllConnectedIcons.clear();
  LevelManager* lm = LevelManager::Instance();
  for (const NpcInfo* who : CusRefId)
    AllConnectedIcons.emplace_back(lm->GetIconRelated(who));
}

void HintTextContainer::CheckSolveState() {
  // A character that had no card when the line was made can never be placed through this line;
  // such a link counts as placed so the line does not stay open for the rest of the level.
  bool solved = std::all_of(
      AllConnectedIcons.begin(), AllConnectedIcons.end(),
      [](const engine::Ref<DraggableObject>& card) { return !card || card->isCompleted; });
  // `all_of` is true for an empty range, so a line without linked characters is solved at its
  // first check.
  if (solved) SolvedHint();
}

void HintTextContainer::SolvedHint() {
  LevelManager* lm = LevelManager::Instance();
  auto& tweens = engine::Tweens::Of(engine());
  if (HintArrow) HintArrow->SetActive(false);
  if (bulltin) bulltin->picture = Completed;
  tweens.Scale(transform(), engine::Vec3::One(), 0);
  if (infoText && lm->allLevelsList) infoText->color = lm->allLevelsList->SolvedHintColor;
  // The line leaves the list now, not when its fade ends, so later passes over the open lines skip
  // it. Code that loops over the list while solving lines needs a copy, because this erase shifts
  // the elements.
  auto& list = lm->HintTextList;
  list.erase(std::remove_if(
                 list.begin(), list.end(),
                 [this](const engine::Ref<HintTextContainer>& h) { return h.get() == this || !h; }),
             list.end());

  engine::Ref<HintTextContainer> self(this);
  tweens
      .Float(1.0f, 0.0f, fadeSpeed,
             [self](float v) {
               if (self && self->CanvasGroup) self->CanvasGroup->alpha = v;
             })
      .SetDelay(0.1f)
      .SetTarget(this)
      .OnComplete([] {
        // The fade ends 1.3 s after the solve, when the level may have been left, hence the check
        // before `Instance`.
        if (LevelManager::HasInstance()) LevelManager::Instance()->RefreshHintList();
      });
  engine::Ref<engine::VerticalLayoutGroup> layout = VerticalLayoutGroup;
  // The shrink runs from 1.0 s to 1.15 s, inside the fade's 0.1 s to 1.3 s. Laying out the list on
  // each update lets the lines below close the gap gradually.
  tweens.Scale(transform(), engine::Vec3::Zero(), 0.15f)
      .SetDelay(1.0f)
      .SetEase(engine::Ease::Linear)
      .OnUpdate([layout] {
        if (layout) layout->SetLayoutVertical();
      })
      .OnComplete([self] {
        if (self) self->TextDestroy();
      });
}

// Leaves `HintTextList` alone, so the manager can loop over it calling this and clear it
// afterwards.
void HintTextContainer::DestroyHint() {
  gameObject()->SetActive(false);
}

void HintTextContainer::HighLightForTut() {
  if (HintArrow) HintArrow->SetActive(true);
  // The room is made once; a second call would otherwise push the bullet and the text further
  // right.
  if (!roomMade_ && ArrowRoom > 0) {
    roomMade_ = true;
    // The text keeps its right edge: it gives up its left part to the pointer.
    if (bulltin) {
      engine::Transform* b = bulltin->transform();
      b->SetLocalPosition(b->localPosition() + engine::Vec3{ArrowRoom, 0, 0});
    }
    if (infoText) {
      engine::Transform* t = infoText->transform();
      // Half the room goes into the shift and all of it comes off the width: with a room of 40, a
      // centred text 200 wide moves by 20 and becomes 160 wide, so its right edge stays put.
      t->SetLocalPosition(t->localPosition() + engine::Vec3{ArrowRoom / 2, 0, 0});
      if (auto* rect = infoText->gameObject()->GetComponent<engine::UiRect>())
        rect->size.x = std::max(0.0f, rect->size.x - ArrowRoom);
    }
  }
  if (Arrow)
    engine::Tweens::Of(engine())
        .LocalMoveX(Arrow->transform(), -45.0f, 0.5f)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void HintTextContainer::DisableForEmptyHint() {
  if (infoText) infoText->gameObject()->SetActive(false);
}

void HintTextContainer::TextDestroy() {
  transform()->SetParent(nullptr, true);
}

// False from the moment the line is solved, even while it is still fading on screen.
bool HintTextContainer::isListed() const {
  if (!LevelManager::HasInstance()) return false;
  const auto& list = LevelManager::Instance()->HintTextList;
  return std::any_of(list.begin(), list.end(),
                     [this](const engine::Ref<HintTextContainer>& h) { return h.get() == this; });
}
