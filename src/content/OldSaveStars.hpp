// The scene wiring that gives a save from before levels kept their own stars its levels' shares.
#pragma once

#include "platform/Component.hpp"

class LevelListData;
class SharedInt;

/// Beside the `SaveManager` and its `SaveOnChange` on a scene's save object, added after them, so
/// that the restored values are in and every value it sets is saved. On waking it runs
/// `LevelStars::ShareOldStars` once per save (later wakes find `StarsShared` set). Fields are set
/// before it wakes; the catalogue and the values outlive every scene.
class OldSaveStars : public engine::Component {
 public:
  const LevelListData* catalogue = nullptr;
  /// The stars value and the "StarsShared" marker.
  const SharedInt* stars = nullptr;
  SharedInt* shared = nullptr;

  void Awake() override;
};
