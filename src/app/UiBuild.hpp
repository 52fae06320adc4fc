// Small builders for interface objects, shared by the level scene, its panels, cards and hints.
#pragma once

#include <functional>
#include <string>

#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/ScreenPlace.hpp"

namespace engine {
class Button;
class Engine;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class Uicontoller;

/// Builders for scene builders; positions and sizes are logical pixels, positions relative to the
/// parent. Every returned pointer is owned by the scene and valid for the building call only.
class UiBuild {
 public:
  /// An interface object with a rectangle of `size` at `pos`; a null `parent` makes it a root.
  static engine::SceneObject* Ui(engine::Engine& e, const std::string& name,
                                 engine::SceneObject* parent, engine::Vec3 pos, engine::Vec2 size);
  /// An image on `o`; `hits` makes it catch the pointer.
  static engine::Image* Picture(engine::SceneObject* o, const std::string& picture,
                                bool hits = false);
  /// A bold text label of `fontSize` (logical pixels) in its own object.
  static engine::Text* Label(engine::Engine& e, const std::string& name,
                             engine::SceneObject* parent, engine::Vec3 pos, engine::Vec2 size,
                             float fontSize, const std::string& text = "");
  /// A button on `o` that calls `onClick` when clicked.
  static engine::Button* ButtonOn(engine::SceneObject* o, std::function<void()> onClick);
  /// Keeps `o` (a child of the canvas) at `offset` from `anchor` on a screen of any shape (see
  /// `engine::ScreenPlace`); `stretch` makes its rectangle as large as the screen.
  static void Place(engine::SceneObject* o, engine::ScreenAnchor anchor, engine::Vec2 offset,
                    bool stretch = false);
  /// A call into the scene's display that does nothing once the display is gone.
  static std::function<void()> OnUi(engine::Ref<Uicontoller> ui, void (Uicontoller::*op)());
};
