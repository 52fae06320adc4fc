// A character's 3D figure as level play uses it, and the two packs' figure animations.
#pragma once

#include <memory>

#include "platform/AnimatorController.hpp"
#include "platform/Engine.hpp"

class NpcInfo;

/// The figure's object tree (names for tests and clips):
///   "Figure:<id>" (`worldicon`) > "Offset" (`offsetPase`) > "Body" (`Visual`) > "Model"
///   (`Animator`; the drawn figure "Figure" and the mood holder "Bubble" under it);
///   "Probe" (`RayOrginTransform`) under the root.
/// The seat probe is aimed (`SeatProbeAim`) along the main camera's line of sight through the
/// ground point under the finger, so a release with the finger over a seat's `HoldPos` finds that
/// seat.
class FigureTemplate {
 public:
  /// Builds the figure of `character` at the scene root; `seatLayerMask` is the seats' layer
  /// mask. The figure animates with the pack_1 controller until the level controller gives it
  /// its pack's.
  static engine::SceneObject* Build(engine::Engine& e, const NpcInfo& character, int seatLayerMask);
  /// A scenery guest's figure (drawn, animated hovering, no level-play behaviour).
  static engine::SceneObject* BuildWalker(engine::Engine& e, const NpcInfo& character);
  /// The figures' animator controller of `pack_1` scenes (`firstPack`) or of every other pack.
  /// States: "Hover" (dragged), "Idle", "Idle1", "Idle2" (seated, by "AnimeID"), "Fall", "Win".
  static std::shared_ptr<const engine::AnimatorController> Controller(bool firstPack);
};
