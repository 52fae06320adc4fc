/*
 * Keeps two switches, haptics and sound, in step between their fields, the save file, their knobs
 * and pictures, and the haptic controller or master volume they control. `Start` loads and applies
 * both values before it wires the buttons; each button's handler then flips its field, repeats
 * those updates and saves. Opening and closing go through `PanelOpening` and leave both settings
 * as they are. `HomeButton` stands apart and leaves the level through the `LevelManager`, if there
 * is one.
 */
#include "home/SettingsPanel.hpp"

#include "content/ProgressKeys.hpp"
#include "content/SharedBool.hpp"
#include "feedback/HapticController.hpp"
#include "home/PanelOpening.hpp"
#include "level/LevelManager.hpp"
#include "platform/Audio.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/SaveFile.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"

PC_INSPECT(SettingsPanel, haptic, sound)
PC_INSPECT_COMPUTED(SettingsPanel, "shown", [](const SettingsPanel& p) {
  return p.CanvasGroup && p.CanvasGroup->gameObject()->activeSelf();
})
PC_INSPECT_COMPUTED(SettingsPanel, "opacity", [](const SettingsPanel& p) {
  return p.CanvasGroup ? p.CanvasGroup->alpha : 0.0f;
})
PC_INSPECT_COMPUTED(SettingsPanel, "masterVolume", [](const SettingsPanel& p) {
  return engine::Audio::Of(p.engine()).masterVolume();
})
PC_INSPECT_COMPUTED(SettingsPanel, "hapticPicture", [](const SettingsPanel& p) {
  return p.HapticImage ? p.HapticImage->picture : "";
})
PC_INSPECT_COMPUTED(SettingsPanel, "soundPicture", [](const SettingsPanel& p) {
  return p.SoundImage ? p.SoundImage->picture : "";
})

namespace {

void Show(const engine::Ref<engine::SceneObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

// The panel waits at scale 0 until it opens, and a world position read under it is the panel's
// middle: a knob beside its marker takes the marker's place within their switch instead, which
// holds at any scale.
void PlaceKnob(const engine::Ref<engine::Transform>& knob,
               const engine::Ref<engine::Transform>& at) {
  if (!knob || !at) return;
  // Local positions can be compared only under one parent; with different parents the world
  // position is the measure they share.
  if (knob->parent() == at->parent())
    knob->SetLocalPosition(at->localPosition());
  else
    knob->SetPosition(at->position());
}

}  // namespace

void SettingsPanel::Awake() {
  DisableAllItems();
  Show(HandClick2, false);
}

void SettingsPanel::Start() {
  engine::SaveFile& save = engine::SaveFile::Of(engine());
  // Both settings default to on when the save file holds no value for them.
  haptic = save.LoadBool(ProgressKeys::Haptic, true);
  sound = save.LoadBool(ProgressKeys::Sound, true);
  RefreshVisualHaptic(haptic);
  RefreshVisualSound(sound);
  if (HapticImage) HapticImage->picture = haptic ? hapticOn : hapticOff;
  if (SoundImage) SoundImage->picture = sound ? sound_on : sound_off;
  // Applied at start rather than on opening, so the saved choice takes effect even if the player
  // never opens the panel.
  if (HapticController::instance) HapticController::instance->HapticOn = haptic;
  // Sound off is a master volume of 0; nothing is stopped here, so switching it on again only has
  // to restore 1.
  engine::Audio::Of(engine()).SetMasterVolume(sound ? 1.0f : 0.0f);
  // The buttons keep these listeners, so each one checks the reference first and a click after the
  // panel is gone does nothing.
  engine::Ref<SettingsPanel> self(this);
  if (hapticButton)
    hapticButton->onClick.AddListener([self] {
      if (self) self->HapticBtnListner();
    });
  if (SoundAnimButtom)
    SoundAnimButtom->onClick.AddListener([self] {
      if (self) self->SoundBtnListner();
    });
}

void SettingsPanel::RefreshVisualHaptic(bool status) {
  PlaceKnob(H_Icon, status ? H_end : H_start);
}

void SettingsPanel::RefreshVisualSound(bool status) {
  PlaceKnob(S_Icon, status ? S_end : S_start);
}

void SettingsPanel::SoundBtnListner() {
  engine::Log::Of(engine()).Error("Sound Called");
  sound = !sound;
  RefreshVisualSound(sound);
  if (SoundImage) SoundImage->picture = sound ? sound_on : sound_off;
  engine::Audio::Of(engine()).SetMasterVolume(sound ? 1.0f : 0.0f);
  // Handed to the save file on each tap, so keeping the choice does not depend on the panel being
  // closed.
  engine::SaveFile::Of(engine()).SaveBool(ProgressKeys::Sound, sound);
}

void SettingsPanel::HapticBtnListner() {
  engine::Log::Of(engine()).Error("Haptics Called");
  haptic = !haptic;
  RefreshVisualHaptic(haptic);
  if (HapticImage) HapticImage->picture = haptic ? hapticOn : hapticOff;
  // Must come before `HapticLight` below, which would otherwise go by the previous setting.
  if (HapticController::instance) HapticController::instance->HapticOn = haptic;
  engine::SaveFile::Of(engine()).SaveBool(ProgressKeys::Haptic, haptic);
  // Plays only when haptics have just been switched on.
  if (HapticController::instance) HapticController::instance->HapticLight();
}

void SettingsPanel::EnableSettings() {
  InitPanel();
  Show(HandClick1, false);
  if (HapticController::instance) HapticController::instance->HapticLight();
}

void SettingsPanel::disableSettings() {
  if (HapticController::instance) HapticController::instance->HapticLight();
  DisableAllItems();
}

void SettingsPanel::InitPanel() {
  // The empty last argument means nothing more scales in once the body has.
  PanelOpening::Open(*this, CanvasGroup, Container, nullptr);
}

void SettingsPanel::DisableAllItems() {
  PanelOpening::Close(CanvasGroup, Container);
}

void SettingsPanel::HomeButton() {
  Show(HandClick2, false);
  // Only an existing level controller counts: asking for the instance would make one here.
  LevelManager* level = engine().FindObjectOfType<LevelManager>();
  // In a scene without a level controller the tap only hides the hand, and `isShowTut` keeps its
  // value.
  if (!level) return;
  // Set before the home screen is loaded, so the flag already holds when this scene is left.
  if (isShowTut) isShowTut->SetValue(true);
  level->LoadHomeScreen();
}
