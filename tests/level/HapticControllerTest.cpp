// The haptic front end: which kind each operation plays, and the player's switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "feedback/HapticController.hpp"
#include "level/LevelPlayFixture.hpp"
#include "platform/Engine.hpp"
#include "platform/Haptics.hpp"
#include "platform/Log.hpp"
#include "platform/SaveFile.hpp"

using engine::HapticKind;

namespace {

// One row per operation: the member pointer is called on a live controller, and the name only
// labels a failing row.
struct Operation {
  const char* name;
  void (HapticController::*play)();
  HapticKind kind;
};

// The kind can't be read off the operation's name: HapticLight expects the medium impact, and the
// light impact belongs to HapticL.
const std::vector<Operation> kOperations = {
    {"HapticSuccess", &HapticController::HapticSuccess, HapticKind::kSuccess},
    {"HapticFailure", &HapticController::HapticFailure, HapticKind::kFailure},
    {"HapticMedium", &HapticController::HapticMedium, HapticKind::kMediumImpact},
    {"HapticSoft", &HapticController::HapticSoft, HapticKind::kSoftImpact},
    {"HapticLight", &HapticController::HapticLight, HapticKind::kMediumImpact},
    {"HapticL", &HapticController::HapticL, HapticKind::kLightImpact},
    {"HapticHeavy", &HapticController::HapticHeavy, HapticKind::kHeavyImpact},
    {"HapticSelection", &HapticController::HapticSelection, HapticKind::kSelection},
    {"HapticWarning", &HapticController::HapticWarning, HapticKind::kWarning},
};

// The component registers itself as the instance while it is added, so callers can check that
// without running a frame.
HapticController* MakeController(engine::Engine& e) {
  return e.CreateObject("HapticController")->AddComponent<HapticController>();
}

}  // namespace

TEST(HapticController, EachOperationPlaysItsKindAndLogsIt) {
  engine::Engine e;
  engine::Log::Of(e).SetEcho(false);
  HapticController* h = MakeController(e);
  ASSERT_EQ(HapticController::instance, h);
  for (const Operation& op : kOperations) {
    (h->*op.play)();
    // Taking the list also empties it, so each pass finds exactly one entry.
    std::vector<HapticKind> played = engine::Haptics::Of(e).TakePlayed();
    ASSERT_EQ(played.size(), 1u) << op.name;
    EXPECT_EQ(played[0], op.kind) << op.name;
    // The log keeps growing over the loop, so only its newest line belongs to this operation.
    EXPECT_EQ(engine::Log::Of(e).lines().back().text,
              std::string("TrueHaptic ") + engine::HapticName(op.kind))
        << op.name;
  }
}

TEST(HapticController, TheSwitchStoredOffSilencesEveryKind) {
  engine::Engine e;
  engine::Log::Of(e).SetEcho(false);
  // Stored before the controller exists, because the controller picks the switch up as it is
  // created.
  engine::SaveFile::Of(e).SaveBool("Haptic", false);
  HapticController* h = MakeController(e);
  EXPECT_FALSE(h->HapticOn);
  for (const Operation& op : kOperations)
    (h->*op.play)();
  EXPECT_TRUE(engine::Haptics::Of(e).played().empty());
  EXPECT_TRUE(engine::Log::Of(e).lines().empty());
  // Setting the field works from the next call on; a count of one also shows that the silenced
  // calls were not queued.
  h->HapticOn = true;
  h->HapticWarning();
  EXPECT_EQ(engine::Haptics::Of(e).played().size(), 1u);
}

TEST(HapticController, ALaterControllerRemovesItselfAndKeepsTheFirst) {
  engine::Engine e;
  HapticController* first = MakeController(e);
  // Marks the first controller, so the last check can tell that its state survived the second one.
  first->HapticOn = false;
  engine::SceneObject* second = MakeController(e)->gameObject();
  EXPECT_EQ(HapticController::instance, first);
  EXPECT_TRUE(second->isDestroying());
  EXPECT_FALSE(HapticController::instance->HapticOn);
}

TEST_F(LevelPlayFixture, WithHapticsSwitchedOffPlayingALevelBuzzesNothing) {
  Boot({.haptics = false});
  Place("mia", "s2");  // press, hover, wrong seat, fall
  // Outlasts the fall and the face's return at 2.01 s, after which the card can be played again.
  Wait(2.3f);
  Place("mia", "s1");              // right seat
  Drag(Card("leo"), {540, 1750});  // no seat
  Wait(1.0f);
  EXPECT_TRUE(engine::Haptics::Of(*engine).played().empty());
  // Three hearts less one for the wrong seat: the moves really took place, so the silence comes
  // from the switch.
  EXPECT_EQ(ui().HeartCount, 2);
  EXPECT_TRUE(Card("mia") == nullptr);
}
