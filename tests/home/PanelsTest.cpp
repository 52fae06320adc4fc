// The pack panels open with a fade and a scale-in and close at once.
#include <gtest/gtest.h>

#include <memory>

#include "app/HomeWidgets.hpp"
#include "content/PackData.hpp"
#include "home/BuyPanel.hpp"
#include "home/NewWorldUnlockPanel.hpp"
#include "platform/Engine.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "support/Clock.hpp"

namespace {

using testkit::kStep;

// Runs the panels on a bare engine with one canvas and a hand-filled PackData, without booting the
// game. The values set here are the ones the tests look for on the panels.
class Panels : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = e.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    pack.LevelTitle = "Coffee Corner";
    pack.WorldImage = "pack:2";
    pack.WorldGreyImage = "pack:2:grey";
    pack.StarsNeeded = 23;
  }
  void Wait(float seconds) { testkit::RunFor(e, seconds); }
  // Built as a scene builder does: the panel wakes once its fields are set.
  template <class F>
  auto Built(F build) {
    e.BeginBuild();
    auto* panel = build();
    e.EndBuild();
    return panel;
  }
  // Shown means that the group's object is active, whatever its alpha. The two can disagree: a
  // panel closed early is hidden and still reaches alpha 1.
  static bool Shown(const engine::Ref<engine::CanvasGroup>& g) {
    return g->gameObject()->activeSelf();
  }
  static float ScaleOf(const engine::Ref<engine::SceneObject>& o) {
    return o->transform()->localScale().x;
  }

  engine::Engine e;
  engine::SceneObject* canvas = nullptr;
  PackData pack;
};

// The texts and picture are filled at once by InitPanel, and only then does the panel animate. The
// fade leads: at 0.1 s the alpha is partway while the container still has scale 0.
TEST_F(Panels, TheBuyPanelShowsTheGreyPictureAndOpensInFortyFiveHundredths) {
  BuyPanel* buy = Built([&] { return HomeWidgets::Buy(e, canvas, nullptr); });
  e.Frame(kStep);
  EXPECT_FALSE(Shown(buy->CanvasGroup));
  EXPECT_EQ(ScaleOf(buy->Container), 0.0f);
  buy->InitPanel(pack);
  EXPECT_EQ(buy->WorldImage->picture, "pack:2:grey");
  EXPECT_EQ(buy->WorldName->text, "Coffee Corner");
  EXPECT_EQ(buy->Amount->text, "23");
  EXPECT_TRUE(Shown(buy->CanvasGroup));
  Wait(0.1f);
  EXPECT_GT(buy->CanvasGroup->alpha, 0.0f);
  EXPECT_LT(buy->CanvasGroup->alpha, 1.0f);
  EXPECT_EQ(ScaleOf(buy->Container), 0.0f);
  // Together with the first wait this makes 0.47 s, just past the 0.45 s the opening takes.
  Wait(0.37f);
  EXPECT_FLOAT_EQ(buy->CanvasGroup->alpha, 1.0f);
  EXPECT_FLOAT_EQ(ScaleOf(buy->Container), 1.0f);
}

TEST_F(Panels, APanelClosedWhileOpeningStaysHiddenAndOpensAgainFromTransparent) {
  BuyPanel* buy = Built([&] { return HomeWidgets::Buy(e, canvas, nullptr); });
  e.Frame(kStep);
  buy->InitPanel(pack);
  Wait(0.1f);
  // Closing hides the panel and sets its alpha to 0 but does not stop the running tweens, which go
  // on changing both values behind it.
  buy->DisableAllItems();
  EXPECT_FALSE(Shown(buy->CanvasGroup));
  EXPECT_EQ(buy->CanvasGroup->alpha, 0.0f);
  Wait(0.5f);
  // The running fade and scale-in still finish, behind the hidden panel.
  EXPECT_FALSE(Shown(buy->CanvasGroup));
  EXPECT_FLOAT_EQ(buy->CanvasGroup->alpha, 1.0f);
  EXPECT_FLOAT_EQ(ScaleOf(buy->Container), 1.0f);
  // Closing again clears the alpha of 1 that the finished fade left behind. InitPanel then starts
  // from 0, and the value after one step shows a new fade rather than a jump to full.
  buy->DisableAllItems();
  buy->InitPanel(pack);
  EXPECT_EQ(buy->CanvasGroup->alpha, 0.0f);
  Wait(kStep);
  EXPECT_LT(buy->CanvasGroup->alpha, 0.5f);
}

TEST_F(Panels, TheNewPackPanelShowsTheColourPictureAndItsButtonLast) {
  NewWorldUnlockPanel* panel = Built([&] { return HomeWidgets::NewWorld(e, canvas, nullptr); });
  e.Frame(kStep);
  EXPECT_EQ(ScaleOf(panel->button), 0.0f);
  panel->InitPanel(pack);
  EXPECT_EQ(panel->WorldImage->picture, "pack:2");
  Wait(0.47f);
  EXPECT_FLOAT_EQ(ScaleOf(panel->Container), 1.0f);
  // At 0.47 s the container has reached full size and the button has barely begun. Its own
  // scale-in is over by 0.47 + 0.25 = 0.72 s.
  EXPECT_LT(ScaleOf(panel->button), 0.2f);
  Wait(0.25f);
  EXPECT_FLOAT_EQ(ScaleOf(panel->button), 1.0f);
}

}  // namespace
