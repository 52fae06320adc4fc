// A scenery character that walks a looped path through the level; no interaction.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Transform;
}

class DummyCharacters : public engine::Component {
 public:
  /// The waypoints in walking order.
  std::vector<engine::Ref<engine::Transform>> PathPoints;
  /// Their world positions, taken before the first frame.
  std::vector<engine::Vec3> posList;

  /// Starts the 25 s looped walk.
  void Start() override;
};
