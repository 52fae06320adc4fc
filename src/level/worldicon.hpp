// The 3D figure of a character: probes for a seat while dragged, settles, falls or celebrates.
#pragma once

#include <functional>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace engine
class DraggableObject;
class EmojiControl;
class NpcInfo;

/// On the root of every character figure template (`NpcInfo.CharacterPrefab`).
class worldicon : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  /// The visible body; hidden right after creation, moved towards a hovered seat.
  engine::Ref<engine::SceneObject> Visual;
  /// The card is being dragged with this figure; gates the seat probe.
  bool isDragging = false;
  /// Layer mask of the seats' colliders (bit n = layer n).
  int _slotLayer = 0;
  /// The card that created this figure.
  engine::Ref<DraggableObject> curObject;
  /// Origin of the seat probe; the ray runs along its forward axis.
  engine::Ref<engine::Transform> RayOrginTransform;
  engine::Ref<engine::Animator> characterAnim;
  engine::Ref<::EmojiControl> EmojiControl;
  /// Resting local position of `Visual`.
  engine::Vec3 ogPos;
  /// Where the dragged figure first stood (world units); (0, 0, 0) until recorded.
  engine::Vec3 SpawnPos;
  /// The parent of the parent of the animator's transform.
  engine::Ref<engine::Transform> offsetPase;
  /// The hover haptic of the current seat hover has played.
  bool snapped = false;

  // ---- operations ----

  /// Picks the idle variant "AnimeID" 0..2. `info` is not used.
  void InitIcon(const NpcInfo* info);
  /// Settles on the seat's `HoldPos` (the card has made it its parent).
  void PlaceObject();
  /// Falls to `TargetPos` (world units) over 0.85 s, costs a heart, and calls `callback` 0.01 s
  /// later.
  void FallDownEffect(std::function<void()> callback, engine::Vec3 TargetPos);
  /// The level is won: animator "Win".
  void PlayCelebration();

  void Start() override;
  void Update() override;

 private:
  engine::Task AfterFall(std::function<void()> callback);
};
