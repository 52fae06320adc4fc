// The interface pieces of the home screen that the level scenes share: the settings panel, the
// pack panels, the pack card and the pointing hand.
#pragma once

#include <functional>
#include <string>

#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Template.hpp"

namespace engine {
class Button;
class Engine;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class BuyPanel;
class InfoPanel;
class LevelLoader;
class LevelStrip;
class NewWorldUnlockPanel;
class SettingsPanel;
class SharedBool;

/// Builders for scene builders; positions are logical pixels relative to the parent. Buttons are
/// named after the operation they call.
class HomeWidgets {
 public:
  /// Card size in the pack list, logical pixels.
  static constexpr float kCardWidth = 920;
  static constexpr float kCardHeight = 330;

  /// An interface object with a rectangle of `size`.
  static engine::SceneObject* Ui(engine::Engine& e, const std::string& name,
                                 engine::SceneObject* parent, engine::Vec3 pos, engine::Vec2 size);
  /// An image on `o`; `hits` makes it catch the pointer.
  static engine::Image* Picture(engine::SceneObject* o, const std::string& picture,
                                bool hits = false);
  /// A text label in its own object.
  static engine::Text* Label(engine::Engine& e, const std::string& name,
                             engine::SceneObject* parent, engine::Vec3 pos, engine::Vec2 size,
                             float fontSize, const std::string& text = "");
  /// A button object named `name` with a picture, calling `onClick`; it shrinks while pressed.
  static engine::Button* ButtonObject(engine::Engine& e, const std::string& name,
                                      engine::SceneObject* parent, engine::Vec3 pos,
                                      engine::Vec2 size, const std::string& picture,
                                      std::function<void()> onClick,
                                      const std::string& caption = "");
  /// A pointing hand, hidden, that bobs while shown.
  static engine::SceneObject* Hand(engine::Engine& e, const std::string& name,
                                   engine::SceneObject* parent, engine::Vec3 pos);

  /// The settings panel on `canvas` (closed). With `withHome` it has the Home button.
  /// `buyTutorial` is the buy-tutorial flag (may be null).
  static SettingsPanel* Settings(engine::Engine& e, engine::SceneObject* canvas,
                                 SharedBool* buyTutorial, bool withHome);
  /// The gear button "EnableSettings" at `pos` that opens `panel`, with the panel's `HandClick1`.
  static engine::SceneObject* SettingsButton(engine::Engine& e, engine::SceneObject* parent,
                                             engine::Vec3 pos, SettingsPanel* panel);

  /// The buy panel (closed); its buttons call the pack list `loader`.
  static BuyPanel* Buy(engine::Engine& e, engine::SceneObject* canvas,
                       engine::Ref<LevelLoader> loader);
  /// The info panel (closed); its close button calls `loader`.
  static InfoPanel* Info(engine::Engine& e, engine::SceneObject* canvas,
                         engine::Ref<LevelLoader> loader);
  /// The new-pack panel (closed); its button "LoadHomeScreen" calls `onButton`.
  static NewWorldUnlockPanel* NewWorld(engine::Engine& e, engine::SceneObject* canvas,
                                       std::function<void()> onButton);

  /// The level strip (closed); its close button calls `loader`.
  static LevelStrip* Strip(engine::Engine& e, engine::SceneObject* canvas,
                           engine::Ref<LevelLoader> loader);
  /// The strip's tile template: root "LevelTile" with a `LevelTile` and its button.
  static engine::Template StripTile();

  /// The pack card template: root "PackCard" with a `LevelIcon` whose pointer down and up are
  /// wired through its `ev`, and its levels button "OpenLevels".
  static engine::Template PackCard();
};
