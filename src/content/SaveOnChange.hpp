// The scene wiring that sends every change of a listed progress value to the save file at once.
#pragma once

#include "platform/Component.hpp"

/// Beside the `SaveManager` on the home screen's save object, added after it. On waking it listens
/// to every value of `SaveManager::Instance`'s `datas` and `Booldatas` and calls `SaveData` or
/// `SaveBoolData` on each change; its listeners end with its object (a duplicate's end at once).
class SaveOnChange : public engine::Component {
 public:
  void Awake() override;
};
