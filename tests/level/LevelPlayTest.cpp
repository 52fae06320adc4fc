// Playing a level through the input layer: right, wrong and no seats, sets, wins and failures.
#include "level/LevelPlayFixture.hpp"

#include "content/SharedEvent.hpp"
#include "content/SharedInt.hpp"
#include "support/SceneRequests.hpp"

using engine::HapticKind;

TEST_F(LevelPlayFixture, SmokeTheSceneShowsTheFirstSet) {
  Boot({});
  EXPECT_EQ(lm().Datano, 1);
  ASSERT_EQ(lm().Icons.size(), 2u);
  EXPECT_EQ(ui().HeartCount, 3);
  EXPECT_EQ(ui().LevelNoText->text, "Level 1");
  engine::Vec2 card = ScreenOf(Card("mia"));
  engine::Vec2 seat = ScreenOf(Seat("s1"));
  EXPECT_LT(card.y, 300);
  EXPECT_GT(seat.y, 900) << seat.x << "," << seat.y;
  EXPECT_GT(seat.x, 0);
  EXPECT_LT(seat.x, 1080);
}

TEST_F(LevelPlayFixture, ARightSeatSettlesTheFigureAndTicksItsHintOff) {
  Boot({});
  int placements = 0;
  content->progress.PlacementEvent->AddListener([&] { ++placements; });
  DraggableObject* mia = Card("mia");
  Slots* s1 = Seat("s1");
  Place("mia", "s1");

  EXPECT_EQ(s1->itemplaced.get(), mia);
  EXPECT_TRUE(mia->isCompleted);
  EXPECT_FALSE(mia->can_Be_Selected);
  EXPECT_FALSE(mia->gameObject()->activeSelf());
  EXPECT_EQ(placements, 1);
  EXPECT_EQ(Logged("Set Complete"), 1);
  ASSERT_EQ(lm().AllCharacters.size(), 1u);
  worldicon* figure = lm().AllCharacters[0].get();
  EXPECT_EQ(figure->transform()->parent(), s1->HoldPos.get());
  EXPECT_TRUE(figure->Visual->activeInHierarchy());
  EXPECT_FALSE(s1->colEnabled());
  EXPECT_EQ(s1->NameText->text, "Mia");
  EXPECT_EQ(ui().HeartCount, 3);
  ASSERT_EQ(lm().Icons.size(), 1u);

  HintTextContainer* line = Line("Mia sits on the left");
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->isListed());
  EXPECT_EQ(line->bulltin->picture, line->Completed);
  Wait(1.4f);
  EXPECT_FLOAT_EQ(line->CanvasGroup->alpha, 0.0f);
  EXPECT_EQ(line->transform()->parent(), nullptr);
  EXPECT_TRUE(Line("Leo sits in the middle")->isListed());
}

TEST_F(LevelPlayFixture, AWrongSeatCostsAHeartWhenTheFallEnds) {
  Boot({});
  DraggableObject* mia = Card("mia");
  Slots* s2 = Seat("s2");
  Place("mia", "s2");  // mia belongs on s1

  EXPECT_EQ(ui().HeartCount, 3);
  EXPECT_EQ(mia->CurrentSlot.get(), nullptr);
  EXPECT_EQ(s2->oulineObjects[0]->OutlineColor, engine::Color::Red());
  EXPECT_EQ(s2->itemplaced.get(), nullptr);
  Wait(0.80f);
  EXPECT_EQ(ui().HeartCount, 3) << "the heart goes when the fall ends";
  Wait(0.10f);
  EXPECT_EQ(ui().HeartCount, 2);
  EXPECT_EQ(ui().lifes[2]->picture, ui().DisabledHeart);
  EXPECT_EQ(ui().lifes[1]->picture, ui().ActiveHeart);
  EXPECT_NE(s2->oulineObjects[0]->OutlineColor, engine::Color::Red());

  // The face is back in the tray at 2.01 s, and the card can be played again.
  EXPECT_TRUE(mia->worldIcon);
  Wait(1.2f);
  EXPECT_FALSE(mia->worldIcon);
  EXPECT_EQ(mia->M_Visual->transform()->parent(), mia->OgParent.get());
  EXPECT_TRUE(mia->M_Visual->activeSelf());
  EXPECT_FALSE(mia->isCompleted);
  EXPECT_EQ(lm().Icons.size(), 2u);
  Place("mia", "s1");
  EXPECT_TRUE(mia->isCompleted);
  EXPECT_EQ(ui().HeartCount, 2);
}

// Released over no seat: high on the screen the figure walks back to where it first stood,
// low on the screen it goes at once; neither costs a heart.
struct NoSeatCase {
  const char* name;
  engine::Vec2 release;
  bool figureGoesAtOnce;
};

class NoSeatRelease : public LevelPlayFixture, public ::testing::WithParamInterface<NoSeatCase> {};

TEST_P(NoSeatRelease, ReturnsTheCardToTheTray) {
  const NoSeatCase& c = GetParam();
  Boot({});
  DraggableObject* mia = Card("mia");
  Drag(mia, c.release);
  EXPECT_FALSE(mia->isselected);
  EXPECT_EQ(mia->CurrentSlot.get(), nullptr);
  Frame();
  EXPECT_EQ(static_cast<bool>(mia->worldIcon), !c.figureGoesAtOnce);
  Wait(0.6f);
  EXPECT_FALSE(mia->worldIcon);
  EXPECT_EQ(mia->M_Visual->transform()->parent(), mia->OgParent.get());
  EXPECT_TRUE(mia->M_Visual->activeSelf());
  Wait(1.0f);
  EXPECT_EQ(ui().HeartCount, 3);
  EXPECT_EQ(lm().Icons.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Release, NoSeatRelease,
                         ::testing::Values(NoSeatCase{"HighOnTheScreen", {540, 1750}, false},
                                           NoSeatCase{"LowOnTheScreen", {540, 700}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelPlayFixture, AnOccupiedSeatCountsAsNoSeat) {
  Boot({});
  Place("mia", "s1");
  DraggableObject* leo = Card("leo");
  Drag(leo, ScreenOf(Seat("s1")));
  EXPECT_EQ(leo->CurrentSlot.get(), nullptr);
  Wait(2.5f);
  EXPECT_EQ(ui().HeartCount, 3);
  EXPECT_FALSE(leo->isCompleted);
  ASSERT_TRUE(Seat("s1")->itemplaced);
  EXPECT_EQ(Seat("s1")->itemplaced->NpcInfo->id, "mia");
  EXPECT_EQ(lm().Icons.size(), 1u);
}

TEST_F(LevelPlayFixture, ATapWithoutADragMakesNoFigureAndKeepsTheCardSelected) {
  Boot({});
  DraggableObject* mia = Card("mia");
  Press(ScreenOf(mia));
  Wait(0.2f);
  EXPECT_NEAR(mia->visual->transform()->localScale().x, 0.8f, 1e-4f);
  Release();
  EXPECT_FALSE(mia->worldIcon);
  EXPECT_TRUE(mia->isselected);
  EXPECT_EQ(Logged("P- down"), 1);
  EXPECT_EQ(Logged("P- up"), 1);
  Wait(0.2f);
  EXPECT_NEAR(mia->visual->transform()->localScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(lm().Icons.size(), 2u);
}

TEST_F(LevelPlayFixture, SetBySetTheNextSetFollowsAndTheOpenLinesVanish) {
  Boot({});
  Place("mia", "s1");
  HintTextContainer* leoLine = Line("Leo sits in the middle");
  Place("leo", "s2");
  // The last card of the set: its line is hidden, not solved, and the next set's card is there.
  EXPECT_FALSE(leoLine->gameObject()->activeSelf());
  EXPECT_NE(leoLine->bulltin->picture, leoLine->Completed);
  ASSERT_EQ(lm().Icons.size(), 1u);
  EXPECT_EQ(lm().Icons[0]->NpcInfo->id, "ana");
  EXPECT_EQ(lm().Datano, 1);
  EXPECT_TRUE(lm().isLoadingSet());
  Wait(0.3f);
  EXPECT_EQ(lm().Datano, 2);
  ASSERT_EQ(lm().HintTextList.size(), 1u);
  EXPECT_EQ(lm().HintTextList[0]->infoText->text, "Ana takes the last seat");
  EXPECT_FALSE(lm().isGameWin);

  Place("ana", "s3");
  EXPECT_TRUE(lm().isGameWin);
  EXPECT_EQ(Logged("Level Completed"), 1);
  EXPECT_EQ(content->progress.currentLevel->Value(), 1);
}

TEST_F(LevelPlayFixture, EmptyingTheTrayWhileASetComesInLoadsEachSetOnce) {
  Boot({.level = 2});  // three sets of one card and one line
  Place("mia", "s1");
  ASSERT_TRUE(lm().isLoadingSet());
  // Leo's card is in the tray at once; seat it before its set has finished coming in.
  DraggableObject* leo = Card("leo");
  ASSERT_NE(leo, nullptr);
  Drag(leo, ScreenOf(Seat("s2")), 3, 2);
  ASSERT_TRUE(leo->isCompleted);
  EXPECT_EQ(lm().Datano, 1) << "the placement came before the set had finished loading";

  Wait(0.5f);
  EXPECT_EQ(lm().Datano, 3);
  EXPECT_EQ(CardsOf("leo"), 1) << "set 1 was loaded again";
  EXPECT_EQ(CardsOf("ana"), 1);
  ASSERT_EQ(lm().Icons.size(), 1u);
  EXPECT_EQ(lm().Icons[0]->NpcInfo->id, "ana");
  EXPECT_FALSE(Line("Then Leo")->isListed());
  EXPECT_TRUE(Line("Ana last")->isListed());

  Place("ana", "s3");
  Wait(0.5f);
  EXPECT_TRUE(lm().isGameWin);
  EXPECT_EQ(Logged("Level Completed"), 1);
  EXPECT_EQ(content->progress.currentLevel->Value(), 3);
}

// A line that comes in after its card was seated missed that placement's solved check; it is
// solved once its set is in, instead of staying open (behind the win panel, for the last set).
TEST_F(LevelPlayFixture, LinesComingInAfterTheirCardsWereSeatedAreSolvedWhenTheSetIsIn) {
  Boot({.level = 2});  // three sets of one card and one line
  Place("mia", "s1");
  // Seat each new card the moment it is in the tray, before its line follows 0.085 s later.
  auto seatAtOnce = [this](const std::string& who, const std::string& seat) {
    for (int i = 0; i < 30 && !Card(who); ++i)
      Frame();
    DraggableObject* card = Card(who);
    ASSERT_NE(card, nullptr) << who;
    Drag(card, ScreenOf(Seat(seat)), 2, 1);
    ASSERT_TRUE(card->isCompleted) << who;
  };
  ASSERT_NO_FATAL_FAILURE(seatAtOnce("leo", "s2"));
  ASSERT_EQ(Line("Then Leo"), nullptr) << "the line came in before its card was seated";
  ASSERT_NO_FATAL_FAILURE(seatAtOnce("ana", "s3"));
  ASSERT_EQ(Line("Ana last"), nullptr) << "the line came in before its card was seated";
  HintTextContainer* leoLine = Line("Then Leo");
  ASSERT_NE(leoLine, nullptr);
  EXPECT_EQ(leoLine->bulltin->picture, leoLine->Completed);
  EXPECT_FALSE(leoLine->isListed());

  Wait(0.3f);
  HintTextContainer* anaLine = Line("Ana last");
  ASSERT_NE(anaLine, nullptr);
  EXPECT_EQ(anaLine->bulltin->picture, anaLine->Completed);
  EXPECT_EQ(anaLine->infoText->color, content->catalogue.SolvedHintColor);
  EXPECT_FALSE(anaLine->isListed());
  EXPECT_TRUE(lm().HintTextList.empty());
  EXPECT_TRUE(lm().isGameWin);
  EXPECT_EQ(Logged("Level Completed"), 1);
  EXPECT_EQ(CardsOf("ana"), 1);
  // The solved line fades out like any other.
  Wait(1.5f);
  EXPECT_FLOAT_EQ(anaLine->CanvasGroup->alpha, 0.0f);
}

TEST_F(LevelPlayFixture, AllAtOnceTheLevelIsWonWhenTheTrayIsEmpty) {
  Boot({.level = 1});
  EXPECT_EQ(lm().Icons.size(), 3u);
  EXPECT_EQ(lm().HintTextList.size(), 2u);
  Place("mia", "s1");
  Place("leo", "s2");
  EXPECT_FALSE(lm().isGameWin);
  const int stars = content->progress.stars->Value();
  Place("ana", "s3");
  EXPECT_TRUE(lm().isGameWin);
  EXPECT_EQ(Logged("Set Complete"), 3);
  EXPECT_EQ(Logged("Level Completed"), 1);
  // The hearts are counted as stars at the win itself (saved with it), once.
  EXPECT_EQ(content->progress.stars->Value(), stars + 3);

  // The figures celebrate; 1.25 s later the win panel takes over.
  for (auto& f : lm().AllCharacters)
    EXPECT_TRUE(f->characterAnim->GetBool("Win"));
  Wait(1.3f);
  EXPECT_EQ(content->progress.stars->Value(), stars + 3);
  Wait(0.6f);
  EXPECT_TRUE(ui().Winpanel->GetComponent<PanelAnimation>()->isEnabled);
}

TEST_F(LevelPlayFixture, AHintAboutTwoCharactersIsSolvedOnlyByTheSecondPlacement) {
  Boot({.level = 1});
  HintTextContainer* both = Line("Mia and Leo sit together on the left");
  ASSERT_EQ(both->AllConnectedIcons.size(), 2u);
  Place("mia", "s1");
  EXPECT_TRUE(both->isListed());
  EXPECT_NE(both->bulltin->picture, both->Completed);
  Place("leo", "s2");
  EXPECT_FALSE(both->isListed());
  EXPECT_EQ(both->bulltin->picture, both->Completed);
  EXPECT_EQ(both->infoText->color, content->catalogue.SolvedHintColor);
  EXPECT_TRUE(Line("Ana sits on the right")->isListed());
}

TEST_F(LevelPlayFixture, TheLastHeartFailsTheLevelAndTheCardSelectionComesBackAt1_61s) {
  Boot({});
  for (int i = 0; i < 2; ++i) {
    Place("mia", "s2");
    Wait(2.3f);
  }
  EXPECT_EQ(ui().HeartCount, 1);
  Place("mia", "s2");
  Wait(0.90f);
  EXPECT_EQ(ui().HeartCount, 0);
  EXPECT_TRUE(lm().isGameFail);
  EXPECT_EQ(Logged("Level Fail"), 1);
  EXPECT_FALSE(lm().CanSelectIcons);
  Wait(0.55f);  // 1.45 s after the release
  EXPECT_FALSE(lm().CanSelectIcons);
  EXPECT_TRUE(ui().FailPanel->GetComponent<PanelAnimation>()->isEnabled);
  Wait(0.25f);  // 1.70 s
  EXPECT_TRUE(lm().CanSelectIcons);
  // A failed level takes no drags.
  DraggableObject* leo = Card("leo");
  Drag(leo, ScreenOf(Seat("s2")));
  EXPECT_FALSE(leo->worldIcon);
  EXPECT_FALSE(leo->isCompleted);
}

TEST_F(LevelPlayFixture, ReleasingTheKeyCWinsTheLevelOnce) {
  Boot({});
  input().SetKey("C", true);
  Frame();
  EXPECT_FALSE(lm().isGameWin);
  input().SetKey("C", false);
  Frame();
  EXPECT_TRUE(lm().isGameWin);
  EXPECT_EQ(content->progress.currentLevel->Value(), 1);
  EXPECT_EQ(content->catalogue.AllPacks[0].LastPlayedLevelId->Value(), 2);
  input().SetKey("C", true);
  Frame();
  input().SetKey("C", false);
  Frame();
  EXPECT_EQ(Logged("Level Completed"), 1);
  EXPECT_EQ(content->progress.currentLevel->Value(), 1);
}

TEST_F(LevelPlayFixture, InTheSecondPackASeatedFigureTurnsBackAfterThreeSeconds) {
  Boot({.pack = 1});
  Place("mia", "s1");
  ASSERT_EQ(lm().AllCharacters.size(), 1u);
  engine::Transform* figure = lm().AllCharacters[0]->transform();
  auto facing = [&](float yaw) {
    engine::Quat q = figure->localRotation();
    engine::Quat want = engine::Quat::Euler(-90, yaw, 0);
    return std::abs(q.x * want.x + q.y * want.y + q.z * want.z + q.w * want.w);
  };
  EXPECT_NEAR(facing(180), 1.0f, 1e-3f);
  EXPECT_EQ(lm().AllCharacters[0]->characterAnim->runtimeAnimatorController(), lm().Pack_2);
  Wait(2.9f);
  EXPECT_NEAR(facing(180), 1.0f, 1e-3f);
  Wait(0.7f);
  EXPECT_NEAR(facing(0), 1.0f, 1e-3f);
}

TEST_F(LevelPlayFixture, TheHoverHapticPlaysOncePerSeatEntry) {
  Boot({});
  DraggableObject* mia = Card("mia");
  engine::Vec2 s1 = ScreenOf(Seat("s1"));
  Press(ScreenOf(mia));
  engine::Haptics::Of(*engine).TakePlayed();
  MoveTo(s1);
  Wait(0.5f);
  MoveTo(s1 + engine::Vec2{4, 3}, 6);  // wandering over the same seat
  EXPECT_EQ(Played(HapticKind::kMediumImpact), 1);
  MoveTo({540, 1900});  // over the top bar, off every seat
  MoveTo(s1);
  Wait(0.2f);
  EXPECT_EQ(Played(HapticKind::kMediumImpact), 2);
  Release();
}

// After a win: the next level of the pack, or at its end the next pack (unlocked and announced
// when it was locked, the home screen when it was not).
struct NextLevelCase {
  const char* name;
  int pack, level;
  bool nextPackUnlocked;
  int expectedLoad;  // build index asked for; -1: none
  int expectedLevel;
  int expectedAutoUnlock;
  bool expectedNextPackUnlocked;
};

class NextLevelAfterAWin : public LevelPlayFixture,
                           public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelAfterAWin, MovesOn) {
  const NextLevelCase& c = GetParam();
  Boot({.pack = c.pack, .level = c.level});
  int next = (c.pack + 1) % static_cast<int>(content->catalogue.AllPacks.size());
  content->catalogue.AllPacks[static_cast<size_t>(next)].UnlockStatus->SetValue(c.nextPackUnlocked);
  std::vector<int> asked;
  SceneRequests::On(*engine, asked);
  input().SetKey("C", true);
  Frame();
  input().SetKey("C", false);
  Frame();
  lm().NextLevel();
  SceneRequests::Off(*engine);
  ASSERT_LE(asked.size(), 1u);
  EXPECT_EQ(asked.empty() ? -1 : asked.front(), c.expectedLoad);
  EXPECT_EQ(content->progress.currentLevel->Value(), c.expectedLevel);
  EXPECT_EQ(content->progress.autoUnlock->Value(), c.expectedAutoUnlock);
  EXPECT_EQ(content->catalogue.AllPacks[static_cast<size_t>(next)].UnlockStatus->Value(),
            c.expectedNextPackUnlocked);
}

INSTANTIATE_TEST_SUITE_P(
    Progress, NextLevelAfterAWin,
    ::testing::Values(NextLevelCase{"MidPackReloadsThePackScene", 0, 0, false, 1, 1, -1, false},
                      NextLevelCase{"PackEndUnlocksALockedNextPack", 0, 2, false, -1, 0, 1, true},
                      NextLevelCase{"PackEndGoesHomeWhenTheNextIsOpen", 0, 2, true, 0, 0, -1, true},
                      NextLevelCase{"TheLastPackWrapsToTheFirst", 1, 0, true, 0, 0, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The pack's counter is the number of the level to resume; one past the last level marks the
// pack finished, and only winning that last level gets it there (pack 0 has three levels).
struct PackCounterCase {
  const char* name;
  int lastPlayed;
  int levelWon;
  int expected;
};

// Before: the scene flow's wiring was process-wide, so whatever one engine (or a test) pointed it
// at still took the next engine's scene loads.
TEST_F(LevelPlayFixture, ASecondEngineMakesItsOwnSceneLoadsWhateverTheFirstWasGiven) {
  Boot({});
  std::vector<int> first;
  SceneRequests::On(*engine, first);
  auto pressR = [this] {
    input().SetKey("R", true);
    Frame();
    input().SetKey("R", false);
    Frame();
  };
  const int firstLoads = engine->sceneLoads();
  pressR();
  ASSERT_EQ(first, std::vector<int>{engine->activeSceneIndex()});
  EXPECT_EQ(engine->sceneLoads(), firstLoads) << "recorded, not loaded";

  engine.reset();
  Boot({});
  const int loads = engine->sceneLoads();
  pressR();
  EXPECT_EQ(first.size(), 1u) << "the first engine's recorder heard nothing more";
  EXPECT_EQ(engine->sceneLoads(), loads + 1) << "the second engine reloaded its level";
}

class PackCounterAfterAWin : public LevelPlayFixture,
                             public ::testing::WithParamInterface<PackCounterCase> {};

TEST_P(PackCounterAfterAWin, Rises) {
  const PackCounterCase& c = GetParam();
  Boot({.level = c.levelWon});
  SharedInt* counter = content->catalogue.AllPacks[0].LastPlayedLevelId;
  ASSERT_EQ(content->catalogue.AllPacks[0].LevelsList.size(), 3u);
  counter->SetValue(c.lastPlayed);
  input().SetKey("C", true);
  Frame();
  input().SetKey("C", false);
  Frame();
  ASSERT_TRUE(lm().isGameWin);
  EXPECT_EQ(counter->Value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Progress, PackCounterAfterAWin,
    ::testing::Values(PackCounterCase{"MidPackByOne", 1, 0, 2},
                      PackCounterCase{"TheLevelBeforeTheLastOnlyReachesTheLast", 2, 1, 3},
                      PackCounterCase{"TheLastLevelWonFinishesThePack", 3, 2, 4},
                      PackCounterCase{"AnEarlierLevelReplayedAtTheLastDoesNotFinish", 3, 0, 3},
                      PackCounterCase{"AFinishedPackGoesNoFurther", 4, 2, 4}),
    [](const auto& info) { return std::string(info.param.name); });
