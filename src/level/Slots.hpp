// A seat of a level: where one character belongs, with its hover, wrong-drop and hint outlines.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Tween.hpp"
#include "platform/ui/Rect.hpp"

namespace engine {
class Camera;
class Collider;
class Outline;
class ParticleSystem;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class DraggableObject;

/// On every seat object of a level template, next to the seat's collider (on the seat layer).
/// Authored by the level template builder.
class Slots : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  /// A dragged figure's seat probe is on this seat.
  bool isOnTop = false;
  /// Pointed out as a hint (never cleared).
  bool isHighlited = false;
  /// A hint effect owns the outline; hovering no longer changes it (never cleared).
  bool UsingHint = false;
  /// Where the right character sits; its figure becomes a child of it.
  engine::Ref<engine::Transform> HoldPos;
  /// The seat's visible body (pulsed and punched).
  engine::Ref<engine::Transform> CarVisual;
  /// The point above the seat that a hovering figure glides to.
  engine::Ref<engine::Transform> AirHoldPos;
  /// Where a figure dropped here by mistake falls to.
  engine::Ref<engine::Transform> FallPos;
  /// The card placed right here; null until then (a seat with a card is occupied).
  engine::Ref<DraggableObject> itemplaced;
  /// The outlines of the seat's 3D objects; at least one.
  std::vector<engine::Ref<engine::Outline>> oulineObjects;
  engine::Ref<engine::Text> NameText;
  /// The name card, hidden until the character arrives.
  engine::Ref<engine::SceneObject> NameCardObj;
  std::vector<engine::Ref<engine::ParticleSystem>> ConfettiParticles;
  /// Punched when the character arrives (the seat's table).
  engine::Ref<engine::Transform> MainTableParent;
  /// The seat's own collider, found on creation; off once the seat is filled.
  engine::Ref<engine::Collider> col;

  // ---- operations ----

  /// The right character arrives: collider off, name card, confetti, the table punched.
  void SetItem(DraggableObject* d_obj);
  /// Red outline for 0.5 s.
  void WrongSelected();
  /// Pulse and a steady outline (once).
  void HighlightHint();
  /// One soft punch with the outline on.
  void ScaleEffect();

  /// Where a figure dropped here by mistake lands, in world units: on the floor beside the seat
  /// as `camera` shows it, as far from the seat as `FallPos` lies, on the side towards the middle
  /// of `view` (the part of the screen the display leaves to the 3D view, logical pixels), and
  /// drawn in towards that middle until the fallen figure and its fail sign show inside `view`.
  /// So the player sees the mistake where it happened, never behind the seat or under the
  /// display. Without a camera or a view: `FallPos` as authored.
  engine::Vec3 FallPointInView(const engine::Camera* camera, engine::Rect view) const;

  /// Whether the seat's collider is switched on (false without a collider).
  bool colEnabled() const;
  /// Switches the seat's collider; ignored without one.
  void SetColEnabled(bool on);

  void Awake() override;
  void Update() override;

 private:
  void SetOutlines(bool on);
  engine::Task RestoreOutlineColour(engine::Color c);
  engine::Tween _tween;
};
