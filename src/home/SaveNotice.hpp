// A short line on the home screen when the save folder needs the player to know something: the
// saved progress could not be read (and is kept untouched), a damaged save was set aside, or
// progress cannot be written.
#pragma once

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Ref.hpp"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

/// On the home screen. Before its first frame it takes the save folder's notice (each notice is
/// shown once) and shows `Banner` with it for `showFor` seconds; without one the banner stays
/// hidden.
class SaveNotice : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Banner;
  engine::Ref<engine::Text> Label;
  float showFor = 6.0f;

  void Start() override;

 private:
  engine::Task HideLater();
};
