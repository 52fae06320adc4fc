// What the app's level builder reports back: each seat id's seat component.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.hpp"

#include "platform/Ref.hpp"

class Slots;  // a level component, built by the app

/// Filled by a `LevelTemplateFactory` for the one instance it builds; read right after.
struct LevelBuildResult {
  /// Seat id (as in the level file) -> that instance's seat. Every seat of the level must be here.
  std::unordered_map<std::string, engine::Ref<Slots>> seats;
  /// What the opening view must show (the level record's `FramedPoints`).
  std::vector<engine::Vec3> framed;
};
