// The win panel: the reward for the hearts left, stars popping in and flying into the bar.
#include <cmath>
#include <map>

#include "panels/PanelsFixture.hpp"
#include "platform/UiParticleEffect.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"

using engine::HapticKind;
using engine::Vec3;

namespace {

// One row per number of hearts left; reward is the panel's text and rewardCoins the amount held by
// the level controller, and the two are checked separately.
struct WinCase {
  const char* name;
  int hearts;
  const char* reward;
  int rewardCoins;
  float middleShift;  // x of the flights' middle point, relative to the straight line
};

// Uses WithParamInterface rather than TestWithParam, because PanelsFixture already derives from
// testing::Test and a second Test base would make the class ambiguous.
class WinWithHearts : public PanelsFixture, public ::testing::WithParamInterface<WinCase> {};

}  // namespace

TEST_P(WinWithHearts, ShowsTheRewardTheStarsAndFliesEachEarnedStarIntoTheBar) {
  const WinCase& c = GetParam();
  Boot({.stars = 7});
  EXPECT_EQ(win().CurrentStars, 7);
  EXPECT_EQ(win().TargetStars, 20);
  EXPECT_FLOAT_EQ(win().barfill->fillAmount(), 0.35f);
  EXPECT_EQ(win().ProgressText->text, "7/20");
  EXPECT_FALSE(win().CanvasGroup->gameObject()->activeSelf());

  // Every flying star's path, frame by frame.
  std::map<uint64_t, std::vector<Vec3>> flights;
  // Only active stars are recorded, so a path ends at the last frame before its star is hidden.
  onFrame = [&] {
    for (auto& obj : engine->objects())
      if (obj->name() == "FlyingStar" && obj->activeSelf())
        flights[obj->id()].push_back(obj->transform()->position());
  };
  WinWith(c.hearts);
  ASSERT_TRUE(lm().isGameWin);
  // The panel opens 1.75 s after the win, so the checks below see it 0.1 s into its opening,
  // before a star has landed.
  Wait(1.25f + 0.5f + 0.1f);
  EXPECT_TRUE(win().isEnabled);
  EXPECT_EQ(win().CoinRewardText->text, c.reward);
  EXPECT_EQ(lm().CurrentLevelCoinReward, c.rewardCoins);
  EXPECT_EQ(content->progress.stars->Value(), 7 + c.hearts) << "counted before the panel opens";
  EXPECT_EQ(win().ProgressText->text, "7/20") << "the bar counts the stars as they land";

  Wait(1.0f);  // t = 1.1: the stars have turned from hearts and pop in
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(win().HeartsImages[static_cast<size_t>(i)]->picture,
              i < c.hearts ? win().Star : win().StarInactive)
        << "star " << i;
  EXPECT_GT(win().Button1->localScale().x, 0.9f);

  Wait(2.0f);
  ASSERT_EQ(flights.size(), static_cast<size_t>(c.hearts));
  Vec3 end = win().TargetStar->position();
  int j = 0;
  // The map runs in order of object id, and j pairs the first flight with the first heart image;
  // this needs the stars' ids to rise from image 0 on.
  for (auto& [id, path] : flights) {
    Vec3 start = win().HeartsImages[static_cast<size_t>(j++)]->transform()->position();
    // A shift of -500 bends the flight towards smaller x at half way, while the height stays that
    // of the straight line.
    Vec3 middle = (start + end) * 0.5f + Vec3{c.middleShift, 0, 0};
    float nearest = 1e9f;
    for (Vec3 p : path)
      nearest = std::min(nearest, engine::Distance(p, middle));
    // Positions are sampled once a frame, so the nearest sample need only come within 25 units.
    EXPECT_LT(nearest, 25.0f) << "the flight passes through its middle point";
    EXPECT_LT(engine::Distance(path.back(), end), 40.0f) << "one frame before it lands";
  }
  for (auto& obj : engine->objects())
    if (obj->name() == "FlyingStar") {
      EXPECT_FALSE(obj->activeSelf()) << "landed stars are hidden";
    }
  EXPECT_EQ(win().CurrentStars, 7 + c.hearts);
  // CurrentStars is checked first; the text and the bar get one more frame to follow it.
  Frame();
  EXPECT_EQ(win().ProgressText->text, std::to_string(7 + c.hearts) + "/20");
  EXPECT_NEAR(win().barfill->fillAmount(), (7 + c.hearts) / 20.0f, 1e-5f);
  EXPECT_EQ(Played(HapticKind::kSuccess), 1);
  EXPECT_EQ(Played(HapticKind::kLightImpact), c.hearts) << "one per landing";

  // The sparkle played once on the middle star.
  int sparkles = 0;
  for (auto* effect : engine->FindObjectsOfType<engine::UiParticleEffect>(true))
    if (effect->gameObject()->name() == "Sparkle") {
      ++sparkles;
      EXPECT_EQ(effect->playCount(), 1);
    }
  EXPECT_EQ(sparkles, 1);

  // Opening it again changes nothing, not even the reward.
  win().EnableWinPanel(1);
  EXPECT_EQ(win().CoinRewardText->text, c.reward);
}

// The lambda's result ends each test's name, as in .../Three, so the names must be unique and keep
// to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Hearts, WinWithHearts,
                         ::testing::Values(WinCase{"Three", 3, "+12", 12, -500},
                                           WinCase{"Two", 2, "+8", 8, -500},
                                           WinCase{"One", 1, "+5", 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// 20 + 3 stars give 23 / 20 = 1.15, which the bar's fill must hold at 1 while the text is left
// uncapped.
TEST_F(PanelsFixture, TheBarShowsFullWhileTheTextShowsTheTrueCount) {
  Boot({.stars = 20});
  WinWith(3);
  Wait(1.25f + 0.5f + 2.6f);
  EXPECT_EQ(win().ProgressText->text, "23/20");
  EXPECT_FLOAT_EQ(win().barfill->fillAmount(), 1.0f);
}

TEST_F(PanelsFixture, TheUnlockingPageShowsTheExtraButtonsWithTheHandAndLocksTheSecond) {
  Boot({});
  WinWith(3);
  Wait(1.25f + 0.5f + 2.6f);
  EXPECT_FLOAT_EQ(win().Button3->localScale().x, 0.0f);
  lm().EnableHomeUnlockPage(0);
  EXPECT_TRUE(win().HandClickHome->activeSelf());
  Wait(0.55f);
  EXPECT_FLOAT_EQ(win().Button3->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(win().Button4->localScale().x, 1.0f);
  // Button4 is tapped first, while loads is still empty, so the single entry afterwards can only
  // be Button3's.
  Tap(ScreenOf(win().Button4.get()));
  EXPECT_TRUE(loads.empty()) << "the second extra button cannot be pressed";
  Tap(ScreenOf(win().Button3.get()));
  // An ASSERT, since loads[0] must not be read from an empty vector.
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0], 0) << "home";
}
