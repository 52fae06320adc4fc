// The settings panel: sound and haptics switches, remembered in the save file, and Home.
#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class SceneObject;
class Transform;
}  // namespace engine
class SharedBool;

/// On the home screen and in every level scene, on an object that stays active (the panel itself
/// is the object of `CanvasGroup`). Reads "Sound" and "Haptic" (default true) before its first
/// frame and applies them: the master volume 1 or 0, the haptic controller's `HapticOn`. A switch
/// change is written at once.
class SettingsPanel : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  engine::Ref<engine::CanvasGroup> CanvasGroup;
  /// The body that scales in.
  engine::Ref<engine::SceneObject> Container;
  engine::Ref<engine::Button> hapticButton;
  engine::Ref<engine::Button> SoundAnimButtom;
  /// Pictures of the switches when on and off.
  std::string hapticOn, hapticOff;
  std::string sound_on, sound_off;
  engine::Ref<engine::Image> HapticImage, SoundImage;
  /// The switches' knobs and their off (`_start`) and on (`_end`) places.
  engine::Ref<engine::Transform> H_Icon, S_Icon;
  engine::Ref<engine::Transform> H_start, H_end;
  engine::Ref<engine::Transform> S_start, S_end;
  /// The switches' states.
  bool haptic = true;
  bool sound = true;
  /// Hand hidden when the panel opens; hand at the Home button (shown by nothing).
  engine::Ref<engine::SceneObject> HandClick1;
  engine::Ref<engine::SceneObject> HandClick2;
  /// The buy-tutorial flag, set when Home leaves a level.
  SharedBool* isShowTut = nullptr;

  // ---- operations (wired to buttons) ----

  /// The settings button: opens the panel.
  void EnableSettings();
  /// The panel's close button.
  void disableSettings();
  /// The opening animation: a 0.2 s fade in, then the body scales in over 0.25 s.
  void InitPanel();
  /// Closes the panel at once.
  void DisableAllItems();
  /// In a level: sets the buy-tutorial flag and goes home through the level controller. On the
  /// home screen it only hides `HandClick2`.
  void HomeButton();

  void Awake() override;
  void Start() override;

 private:
  void SoundBtnListner();
  void HapticBtnListner();
  void RefreshVisualSound(bool status);
  void RefreshVisualHaptic(bool status);
};
