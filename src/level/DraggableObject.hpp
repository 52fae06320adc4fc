// A character card in the tray: pressed, dragged up into the scene as its figure, and dropped.
#pragma once

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Tween.hpp"
#include "platform/ui/IBeginDragHandler.hpp"
#include "platform/ui/IDragHandler.hpp"
#include "platform/ui/IDropHandler.hpp"

namespace engine {
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class NpcInfo;
class Slots;

/// Created by the heads-up display from the card template. The template wires its pointer-down
/// and pointer-up events to `PointerDown` and `PointerUp`; the engine sends begin drag and drag
/// to the card the press began on and drop to the card under the pointer at release.
class DraggableObject : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IDropHandler {
 public:
  // ---- fields, in declaration order ----

  /// Placed right; hint lines count it.
  bool isCompleted = false;
  /// Marked as a hint target (its body pulses while the pulse runs).
  bool isHighLighted = false;
  /// Number given at creation; read by nothing.
  int Data_ID = 0;
  /// The character; set by `InitIcon`. Characters outlive every scene.
  const ::NpcInfo* NpcInfo = nullptr;
  /// Pressed, and no placement decided since.
  bool isselected = false;
  /// False once placed right.
  bool can_Be_Selected = true;
  /// The free seat under the dragged figure, or null (written by the figure's seat probe).
  engine::Ref<Slots> CurrentSlot;
  /// The character's right seat.
  engine::Ref<Slots> CorrectSlot;
  /// Layer mask of the level's ground (bit n = layer n), for the drag ray cast.
  int GroundLayer = 0;
  /// The card's body; press, release and highlight scale it.
  engine::Ref<engine::SceneObject> visual;
  /// The card face that follows the finger while it is low on the screen.
  engine::Ref<engine::SceneObject> M_Visual;
  engine::Ref<engine::Image> IconImage;
  engine::Ref<engine::Text> Nametext;
  /// The figure while it exists (from the drag's start), else null.
  engine::Ref<engine::SceneObject> worldIcon;
  /// The running highlight pulse, or a null handle.
  engine::Tween _tween;
  /// Where `M_Visual` belongs in the tray.
  engine::Ref<engine::Transform> OgParent;
  /// A wrong placement's figure is falling and its face is not back in the tray yet. Meanwhile
  /// the card takes no press and no placement decision, so nothing can call the figure back
  /// before its heart is taken.
  bool isFallingBack = false;

  // ---- operations ----

  /// Sets the character and shows its picture and name. `info` must outlive the scene.
  void InitIcon(const ::NpcInfo* info);
  /// Press (wired to pointer down).
  void PointerDown();
  /// Release (wired to pointer up).
  void PointerUp();
  /// Decides right seat, wrong seat or no seat, and carries it out. Once the level has failed,
  /// or while the card falls back, no decision is taken: the card just goes back to the tray
  /// (or, falling back, carries on).
  void PlaceObject();
  /// Wrong seat: the figure falls, a heart is lost 0.85 s later, the face returns at 2.01 s.
  void WrongMove();
  /// Back to the tray: the figure glides to where it first stood over 0.5 s (or goes at once
  /// when the face was showing).
  void ReturnToOGPosSlow();
  /// Back to the tray at once.
  void ReturnToOGPosFast();
  /// Marks the card and starts its pulse (once).
  void HighlightHint();
  /// Unmarks the card and stops its pulse.
  void KillHighlightingEffect();
  /// Shrinks the body to 0.1 over 1 s.
  void scaleEffect();
  /// The ground point under the pointer (world units); (0, 0, 0) when the ray hits no ground.
  engine::Vec3 GetWorldPos();
  /// The pointer's screen position (logical pixels, z 0).
  engine::Vec3 GetScreenPos();

  void Awake() override;
  void Update() override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnDrop(engine::PointerEventData& eventData) override;

 private:
  bool CanDrag() const;
  void FollowThePointer();
  /// The face goes back under `OgParent` and shows; the figure handle is forgotten.
  void FaceBackToTray();
  /// The face goes back to its slot under `OgParent`, at rest, as it is (shown or hidden).
  void FaceHome();
  void StartPulse();
  engine::Task AfterFall(engine::Ref<engine::SceneObject> fallen);
};
