#include "level/DraggableObject.hpp"

#include <vector>

#include "camera/SwipeControls.hpp"
#include "content/NpcInfo.hpp"
#include "feedback/HapticController.hpp"
#include "level/HintTextContainer.hpp"
#include "level/LevelInspect.hpp"
#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "level/worldicon.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/Animator.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/Physics.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

PC_INSPECT(DraggableObject, isCompleted, isHighLighted, Data_ID, NpcInfo, isselected,
           can_Be_Selected, CurrentSlot, CorrectSlot, worldIcon, isFallingBack)
PC_INSPECT_COMPUTED(DraggableObject, "pulsing",
                    [](const DraggableObject& d) { return d._tween.IsActive(); })

namespace {

HapticController* Haptic() {
  return HapticController::instance;
}

}  // namespace

void DraggableObject::Awake() {
  isHighLighted = false;
  can_Be_Selected = true;
  if (M_Visual) OgParent.Reset(M_Visual->transform()->parent());
}

void DraggableObject::InitIcon(const ::NpcInfo* info) {
  NpcInfo = info;
  if (!info) return;
  if (IconImage) IconImage->picture = info->NpcImage;
  if (Nametext) Nametext->text = info->Name;
}

void DraggableObject::Update() {
  if (isselected && LevelManager::Instance()->isGameFail) {
    ReturnToOGPosSlow();
    isselected = false;
  }
}

void DraggableObject::PointerDown() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm->CanSelectIcons) return;
  // Its face is away with the falling figure: there is nothing in the slot to pick up yet.
  if (isFallingBack) return;
  _tween.Kill();
  if (Haptic()) Haptic()->HapticSelection();
  if (lm->controls) lm->controls->itemSelected.Reset(gameObject());
  engine::Log::Of(engine()).Info("P- down");
  isselected = true;
  if (visual)
    engine::Tweens::Of(engine())
        .Scale(visual->transform(), 0.8f, 0.1f)
        .SetEase(engine::Ease::Linear);
}

void DraggableObject::PointerUp() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm->CanSelectIcons || !isselected) return;
  if (lm->controls) lm->controls->itemSelected.Reset(nullptr);
  engine::Log::Of(engine()).Info("P- up");
  if (worldIcon) {
    PlaceObject();
    return;
  }
  // A tap without a drag: the card stays selected.
  if (visual)
    engine::Tweens::Of(engine())
        .Scale(visual->transform(), 1.0f, 0.1f)
        .SetEase(engine::Ease::Flash);
}

bool DraggableObject::CanDrag() const {
  const LevelManager* lm = LevelManager::Instance();
  return lm->CanSelectIcons && !lm->isGameWin && !lm->isGameFail && isselected;
}

void DraggableObject::OnBeginDrag(engine::PointerEventData&) {
  if (!CanDrag() || !NpcInfo) return;
  worldIcon.Reset(
      LevelManager::Instance()->GetWorldIcon(transform()->position(), NpcInfo->CharacterPrefab));
  worldicon* figure = worldIcon ? worldIcon->GetComponent<worldicon>() : nullptr;
  if (!figure) return;
  if (figure->Visual) figure->Visual->SetActive(false);
  figure->curObject.Reset(this);
  figure->InitIcon(NpcInfo);
}

void DraggableObject::OnDrag(engine::PointerEventData& eventData) {
  if (!CanDrag()) return;
  float y = eventData.position.y;
  worldicon* figure = worldIcon ? worldIcon->GetComponent<worldicon>() : nullptr;
  if (figure) {
    figure->isDragging = true;
    engine::Log::Of(engine()).Info("Dragging on");
    FollowThePointer();
  }
  if (y <= 900.0f) {
    if (M_Visual) {
      M_Visual->SetActive(true);
      Uicontoller* ui = LevelManager::Instance()->Uicontoller.get();
      if (ui && ui->InGamePanel)
        M_Visual->transform()->SetParent(ui->InGamePanel->transform(), true);
    }
    if (figure && figure->Visual) figure->Visual->SetActive(false);
  } else {
    if (M_Visual) M_Visual->SetActive(false);
    if (figure && figure->Visual) figure->Visual->SetActive(true);
  }
}

void DraggableObject::FollowThePointer() {
  engine::Vec3 g = GetWorldPos();
  engine::Vec3 pointer = GetScreenPos();
  if (M_Visual) {
    engine::Transform* face = M_Visual->transform();
    face->SetPosition({pointer.x, pointer.y, face->position().z});
  }
  worldicon* figure = worldIcon ? worldIcon->GetComponent<worldicon>() : nullptr;
  if (!figure) return;
  engine::Vec3 stand{g.x, 1.0f, g.z - 1.0f};
  if (figure->SpawnPos.SqrLength() < 1e-10f) figure->SpawnPos = stand;
  figure->transform()->SetPosition(stand);
}

engine::Vec3 DraggableObject::GetWorldPos() {
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) return engine::Vec3::Zero();
  engine::Ray ray = cam->ScreenPointToRay(engine::Input::Of(engine()).mousePosition());
  engine::RaycastHit hit;
  if (engine::Physics::Of(engine()).Raycast(ray, hit, engine::Physics::kInfinity, GroundLayer))
    return hit.point;
  return engine::Vec3::Zero();
}

engine::Vec3 DraggableObject::GetScreenPos() {
  engine::Vec2 p = engine::Input::Of(engine()).mousePosition();
  return {p.x, p.y, 0};
}

void DraggableObject::OnDrop(engine::PointerEventData& eventData) {
  // Let go low, a card's face is back in its own slot before the drop is sent, so the card is
  // under its own pointer: its release has already decided, and a second decision would play
  // a second haptic and start a second pulse.
  if (eventData.draggedObject == gameObject()) return;
  PlaceObject();
}

void DraggableObject::PlaceObject() {
  // The wrong placement is under way; calling the figure back now would skip its heart.
  if (isFallingBack) return;
  worldicon* figure = worldIcon ? worldIcon->GetComponent<worldicon>() : nullptr;
  if (figure) figure->isDragging = false;
  isselected = false;
  Slots* seat = CurrentSlot.get();
  if (LevelManager::Instance()->isGameFail) {
    // A failed level takes no more placements, right or wrong.
    CurrentSlot.Reset(nullptr);
    ReturnToOGPosSlow();
  } else if (!seat) {
    ReturnToOGPosSlow();
  } else if (seat == CorrectSlot.get() && figure) {
    LevelManager* lm = LevelManager::Instance();
    isHighLighted = false;
    _tween.Kill();
    _tween = {};
    seat->SetItem(this);
    lm->AllCharacters.emplace_back(figure);
    if (seat->HoldPos) figure->transform()->SetParent(seat->HoldPos.get(), true);
    // Let go with the finger low on the screen, the figure was hidden behind the card face; it
    // stays on the seat for good, so it must show.
    if (figure->Visual) figure->Visual->SetActive(true);
    can_Be_Selected = false;
    figure->PlaceObject();
    lm->PresonCompleted(this);
    isCompleted = true;
    // Solved lines take themselves off the list, so walk a copy.
    std::vector<engine::Ref<HintTextContainer>> lines = lm->HintTextList;
    for (auto& line : lines)
      if (line) line->CheckSolveState();
    if (Haptic()) Haptic()->HapticMedium();
    // Let go low, the face travelled under the heads-up display; it leaves with the card.
    FaceHome();
    gameObject()->SetActive(false);
  } else if (figure) {
    WrongMove();
  } else {
    // A seat recorded without a figure (a drop from another card): nothing to place.
    CurrentSlot.Reset(nullptr);
    ReturnToOGPosSlow();
  }
}

void DraggableObject::WrongMove() {
  if (Haptic()) Haptic()->HapticWarning();
  Slots* seat = CurrentSlot.get();
  engine::Vec3 p = transform()->position();
  if (seat) {
    seat->WrongSelected();
    // The figure tumbles off beside the seat, where the player is looking.
    Uicontoller* ui = LevelManager::Instance()->Uicontoller.get();
    p = seat->FallPointInView(engine::Camera::main(engine()), ui ? ui->ViewRect() : engine::Rect{});
  }
  CurrentSlot.Reset(nullptr);
  worldicon* figure = worldIcon ? worldIcon->GetComponent<worldicon>() : nullptr;
  if (!figure) return;
  // The player watches the figure fall, whatever height the finger let go at.
  if (figure->Visual) figure->Visual->SetActive(true);
  if (M_Visual) M_Visual->SetActive(false);
  isFallingBack = true;
  engine::Ref<DraggableObject> self(this);
  engine::Ref<engine::SceneObject> fallen = worldIcon;
  figure->FallDownEffect(
      [self, fallen] {
        if (DraggableObject* card = self.get()) card->StartCoroutine(card->AfterFall(fallen));
      },
      p);
}

engine::Task DraggableObject::AfterFall(engine::Ref<engine::SceneObject> fallen) {
  co_await engine::Wait(0.65f);
  worldicon* figure = fallen ? fallen->GetComponent<worldicon>() : nullptr;
  if (figure && figure->characterAnim) {
    engine::Ref<DraggableObject> self(this);
    engine::Tweens::Of(engine())
        .Scale(figure->characterAnim->transform(), 0.0f, 0.5f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, fallen] {
          DraggableObject* card = self.get();
          if (!card) return;
          if (fallen) card->engine().Destroy(fallen.get());
          // A new drag may have made another figure meanwhile; that one stays the card's.
          if (card->worldIcon && card->worldIcon != fallen) return;
          card->FaceBackToTray();
          if (!card->visual) return;
          engine::Tweens::Of(card->engine())
              .Scale(card->visual->transform(), 1.0f, 0.1f)
              .SetEase(engine::Ease::Flash)
              .OnComplete([self] {
                if (self && self->isHighLighted) self->StartPulse();
              });
        });
  } else {
    // A figure without its animator has nothing to shrink: it goes at once.
    if (fallen) engine().Destroy(fallen.get());
    if (!worldIcon || worldIcon == fallen) FaceBackToTray();
  }
  co_await engine::Wait(0.1f);
  LevelManager::Instance()->CanSelectIcons = true;
}

void DraggableObject::ReturnToOGPosSlow() {
  if (Haptic()) Haptic()->HapticMedium();
  auto& tweens = engine::Tweens::Of(engine());
  if (worldIcon) {
    if (M_Visual && M_Visual->activeSelf()) {
      ReturnToOGPosFast();
      return;
    }
    worldicon* figure = worldIcon->GetComponent<worldicon>();
    engine::Vec3 to = figure ? figure->SpawnPos : worldIcon->transform()->position();
    engine::Ref<DraggableObject> self(this);
    engine::Ref<engine::SceneObject> going = worldIcon;
    tweens.Move(worldIcon->transform(), to, 0.5f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, going] {
          DraggableObject* card = self.get();
          if (!card) return;
          if (going) card->engine().Destroy(going.get());
          if (card->worldIcon && card->worldIcon != going) return;
          card->FaceBackToTray();
          if (card->visual)
            engine::Tweens::Of(card->engine())
                .Scale(card->visual->transform(), 1.0f, 0.1f)
                .SetEase(engine::Ease::Flash);
        });
    return;
  }
  FaceBackToTray();
  if (visual) tweens.Scale(visual->transform(), 1.0f, 0.1f).SetEase(engine::Ease::Flash);
  if (isHighLighted) StartPulse();
}

void DraggableObject::ReturnToOGPosFast() {
  if (worldIcon) engine().Destroy(worldIcon.get());
  FaceBackToTray();
  if (visual)
    engine::Tweens::Of(engine())
        .Scale(visual->transform(), 1.0f, 0.1f)
        .SetEase(engine::Ease::Flash);
  if (isHighLighted) StartPulse();
}

void DraggableObject::FaceHome() {
  if (!M_Visual) return;
  engine::Transform* face = M_Visual->transform();
  if (OgParent) face->SetParent(OgParent.get(), false);
  // The face is authored at rest in its tray slot; whatever scale it picked up on the way (the
  // pressed body, the panel it travelled under) is not its own.
  face->SetLocalPosition(engine::Vec3::Zero());
  face->SetLocalScale(engine::Vec3::One());
}

void DraggableObject::FaceBackToTray() {
  FaceHome();
  worldIcon.Reset(nullptr);
  isFallingBack = false;
  if (M_Visual) M_Visual->SetActive(true);
}

void DraggableObject::HighlightHint() {
  if (isHighLighted) return;
  isHighLighted = true;
  StartPulse();
}

void DraggableObject::StartPulse() {
  if (!visual) return;
  // A pulse that lost its handle could never be stopped again.
  _tween.Kill();
  _tween = engine::Tweens::Of(engine())
               .Scale(visual->transform(), 1.15f, 0.5f)
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1, engine::LoopType::Yoyo);
}

void DraggableObject::KillHighlightingEffect() {
  isHighLighted = false;
  _tween.Kill();
  _tween = {};
}

void DraggableObject::scaleEffect() {
  if (visual)
    engine::Tweens::Of(engine())
        .Scale(visual->transform(), 0.1f, 1.0f)
        .SetEase(engine::Ease::Linear);
}
