// The settings panel: the two switches, remembered in the save file, and Home.
#include "feedback/HapticController.hpp"
#include "game/GameFixture.hpp"
#include "home/SettingsPanel.hpp"
#include "platform/Audio.hpp"
#include "platform/Haptics.hpp"
#include "platform/ui/Image.hpp"
#include "scenes/SceneContoller.hpp"

namespace {

// The panel is cached from the home scene. After a level has loaded, tests find that scene's own
// SettingsPanel instead.
class Settings : public GameFixture {
 protected:
  void BootHome(std::function<void()> before = nullptr) {
    ASSERT_NO_FATAL_FAILURE(Boot([this, before] {
      prefs().SetInt("Tut", 1);
      save().SaveBool("DataTutorialDone", true);
      if (before) before();
    }));
    // Only one frame is run, so the tests see what the stored settings have done by the first
    // frame, before anyone opens the panel.
    Frame();
    panel = engine->FindObjectOfType<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
  }
  float Volume() { return engine::Audio::Of(*engine).masterVolume(); }
  // World positions are compared with a small tolerance, because they come out of parent
  // transforms and need not match to the last bit.
  static bool At(const engine::Ref<engine::Transform>& knob,
                 const engine::Ref<engine::Transform>& place) {
    return (knob->position() - place->position()).Length() < 0.01f;
  }

  SettingsPanel* panel = nullptr;
};

// With neither entry stored both settings fall back to on. The end marks are the on side and the
// start marks the off side, and knobs, pictures and volume are already set while the panel is
// hidden.
TEST_F(Settings, WithNoSaveFileBothSwitchesStartOn) {
  ASSERT_NO_FATAL_FAILURE(BootHome());
  EXPECT_TRUE(panel->sound);
  EXPECT_TRUE(panel->haptic);
  EXPECT_TRUE(At(panel->S_Icon, panel->S_end));
  EXPECT_TRUE(At(panel->H_Icon, panel->H_end));
  EXPECT_EQ(panel->SoundImage->picture, panel->sound_on);
  EXPECT_EQ(panel->HapticImage->picture, panel->hapticOn);
  EXPECT_FLOAT_EQ(Volume(), 1.0f);
  EXPECT_FALSE(panel->CanvasGroup->gameObject()->activeSelf());
}

TEST_F(Settings, SoundStoredOffSilencesTheFirstFrame) {
  ASSERT_NO_FATAL_FAILURE(BootHome([this] { save().SaveBool("Sound", false); }));
  EXPECT_FALSE(panel->sound);
  // The master volume is checked as well as the flag, so the stored value must have reached the
  // audio and not just the panel.
  EXPECT_FLOAT_EQ(Volume(), 0.0f);
  EXPECT_EQ(panel->SoundImage->picture, panel->sound_off);
  EXPECT_TRUE(At(panel->S_Icon, panel->S_start));
}

// Whatever is stored, the first opening shows each knob inside its switch, on its own side:
// the knobs are placed while the panel still waits at scale 0.
struct KnobCase {
  const char* name;
  bool sound;
  bool haptic;
};

class SettingsKnobs : public Settings, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(SettingsKnobs, ShowOnTheirSideFromTheFirstOpening) {
  const KnobCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(BootHome([this, &c] {
    save().SaveBool("Sound", c.sound);
    save().SaveBool("Haptic", c.haptic);
  }));
  ASSERT_TRUE(TapButton("EnableSettings"));
  // The panel scales in from 0, and until it is fully open the tracks have no proper size on
  // screen to compare the knobs with.
  ASSERT_TRUE(WaitUntil([&] { return FullyOpen(panel->S_Icon->gameObject()); }, 5));
  struct Switch {
    const char* name;
    engine::Transform* knob;
    bool on;
  };
  for (const Switch& s : {Switch{"sound", panel->S_Icon.get(), c.sound},
                          Switch{"haptics", panel->H_Icon.get(), c.haptic}}) {
    // The knob's parent is the track it slides in, so the track's screen rectangle gives both the
    // limits and the middle line.
    engine::Rect track =
        s.knob->parent()->gameObject()->GetComponent<engine::UiRect>()->ScreenRect();
    engine::Vec2 knob = ScreenOf(s.knob->gameObject());
    EXPECT_TRUE(track.Contains(knob)) << s.name << " knob at " << knob.x << "," << knob.y;
    // On means the right half. With sound stored off the knob must not be right of the centre: the
    // comparison is false, equals `on`, and the check passes.
    EXPECT_EQ(knob.x > track.center().x, s.on) << s.name << " knob on the wrong side";
  }
}

INSTANTIATE_TEST_SUITE_P(Stored, SettingsKnobs,
                         ::testing::Values(KnobCase{"BothOn", true, true},
                                           KnobCase{"SoundOff", false, true},
                                           KnobCase{"HapticsOff", true, false},
                                           KnobCase{"BothOff", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, OnlySwitchingHapticsOnPlaysOneMediumFeedback) {
  ASSERT_NO_FATAL_FAILURE(BootHome());
  ASSERT_TRUE(TapButton("EnableSettings"));
  // Taking the played list also empties it, so feedback from opening the panel cannot be counted
  // for the switch.
  engine::Haptics::Of(*engine).TakePlayed();
  ASSERT_TRUE(TapButton("HapticBtnListner"));
  EXPECT_TRUE(engine::Haptics::Of(*engine).TakePlayed().empty());
  EXPECT_FALSE(HapticController::instance->HapticOn);
  // The second argument is the value returned when nothing is stored. It is the opposite of what
  // is expected, here and after switching on again, so an entry that was never written fails the
  // check.
  EXPECT_FALSE(save().LoadBool("Haptic", true));
  EXPECT_TRUE(At(panel->H_Icon, panel->H_start));
  ASSERT_TRUE(TapButton("HapticBtnListner"));
  std::vector<engine::HapticKind> played = engine::Haptics::Of(*engine).TakePlayed();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], engine::HapticKind::kMediumImpact);
  EXPECT_TRUE(save().LoadBool("Haptic", false));
}

TEST_F(Settings, HomeOnTheHomeScreenOnlyHidesItsHand) {
  ASSERT_NO_FATAL_FAILURE(BootHome());
  Wait(1);
  // The handler is called directly on the home screen. The buy tutorial flag stays false and
  // `isLoaded` stays false, so no scene change was asked for, unlike in a level.
  panel->HomeButton();
  Wait(1);
  EXPECT_EQ(engine->FindObjectOfType<LevelManager>(), nullptr);
  EXPECT_FALSE(pv().buyTutorial->Value());
  EXPECT_FALSE(SceneContoller::Instance->isLoaded);
  EXPECT_EQ(Scene(), 0);
}

TEST_F(Settings, HomeInALevelSetsTheBuyTutorialFlagBeforeAskingForTheHomeScreen) {
  ASSERT_NO_FATAL_FAILURE(BootHome());
  ASSERT_TRUE(TapButton("loadscene"));
  ASSERT_TRUE(WaitForSceneLoad());
  ASSERT_EQ(Scene(), 1);
  // Starts as true so that the test also fails if the listener is never called.
  bool askedBeforeFlag = true;
  // `isLoaded` turns true once a scene request is accepted. Reading it at the moment the flag
  // changes tells which came first: false means the flag was set before the request.
  pv().buyTutorial->AddListener([&](bool) { askedBeforeFlag = SceneContoller::Instance->isLoaded; },
                                engine->FindObjectOfType<SettingsPanel>());
  ASSERT_TRUE(TapButton("EnableSettings"));
  ASSERT_TRUE(TapButton("HomeButton"));
  EXPECT_FALSE(askedBeforeFlag);
  EXPECT_TRUE(pv().buyTutorial->Value());
  EXPECT_EQ(Logged("Load Scene Called for index :: 0"), 1);
  ASSERT_TRUE(WaitForSceneLoad());
  EXPECT_EQ(Scene(), 0);
}

}  // namespace
