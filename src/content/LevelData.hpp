// The level record at the root of every level instance.
#pragma once

#include <vector>

#include "content/HintDataList.hpp"
#include "content/OrderSequence.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"

/// Filled when the level template is instantiated; each instance has its own copy, and changes to
/// it (the one-card start removes entries) never reach the template.
class LevelData : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  /// True: played set by set; false: every set and hint set shown from the start.
  bool ShowSetLoading = false;
  /// The sets, in play order.
  std::vector<OrderSequence> LevelOrder;
  /// Entry k belongs to set k.
  std::vector<HintDataList> HintOrders;
  /// Home of the camera's follow target (world units).
  engine::Vec3 CameraCenter;
  /// Field of view at the furthest zoom in (degrees).
  float MinFov = 0;
  /// Field of view at the furthest zoom out, where the camera starts (degrees).
  float MaxFov = 0;
  /// Lower pan bounds of the follow target: x bounds world x, y bounds world z (world units).
  engine::Vec2 MinClamp;
  /// Upper pan bounds, on the same axes.
  engine::Vec2 MaxClamp;
  /// Panning and zooming work only while both are true.
  bool candraglevel = true;
  bool canzoomlevel = true;
  /// What the opening view frames (level space, world units, relative to this object): the
  /// corners of every seat's furniture, seated figure and name and of every landmark a hint
  /// names. Empty: the view opens on `CameraCenter` at `MaxFov`.
  std::vector<engine::Vec3> FramedPoints;
};
