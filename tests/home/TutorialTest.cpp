// Tutorial steps that the whole-road scenarios do not reach.
#include <algorithm>
#include <filesystem>

#include "app/TutorialTemplate.hpp"
#include "content/SharedEvent.hpp"
#include "game/GameFixture.hpp"
#include "level/EmojiControl.hpp"
#include "level/HintTextContainer.hpp"
#include "level/worldicon.hpp"
#include "platform/Camera.hpp"
#include "platform/GlyphAtlas.hpp"
#include "platform/SpriteRenderer.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"
#include "tutorial/TutorialManager.hpp"

namespace {

class Tutorial : public GameFixture {
 protected:
  TutorialManager* tut() { return engine->FindObjectOfType<TutorialManager>(); }
};

TEST_F(Tutorial, AHandStillWaitingWhenTheFirstPlacementLandsNeverAppears) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(0.3f);
  ASSERT_EQ(tut()->shownOverlay(), 1);
  ASSERT_FALSE(tut()->HandAuto->activeSelf());
  // A quick player: the card is on its seat before the hand's slide would begin.
  DraggableObject* card = Card("ravi");
  Press(ScreenOf(card->gameObject()));
  MoveTo(ScreenOf(Seat("s2")), 6);
  Release();
  ASSERT_TRUE(WaitUntil([&] { return Logged("P-1") == 1; }, 0.5f));
  ASSERT_LT(engine->time().time, 0.25 + TutorialManager::kHandDelay);
  Wait(2);
  EXPECT_FALSE(tut()->HandAuto->activeSelf());
  EXPECT_FALSE(tut()->MoveTween.IsActive());
  EXPECT_FALSE(lm().SwipeControls->isDragLocked);
  EXPECT_EQ(tut()->shownOverlay(), 2);
}

// The overlay after the first placement must not ask for a pinch while zooming stays locked.
TEST_F(Tutorial, AfterTheFirstPlacementSet2AsksForTheOtherSeatsNotForAPinch) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(0.3f);
  ASSERT_EQ(pv().currentLevel->Value(), 0);
  ASSERT_EQ(tut()->shownOverlay(), 1);
  Place("ravi", "s2");
  ASSERT_EQ(tut()->shownOverlay(), 2);
  EXPECT_TRUE(lm().SwipeControls->isZoomLocked);
  engine::Text* text = tut()->Set2->GetComponentInChildren<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Great! Seat the others as the hints say");
}

// The hint view clips the lines; the pointer at the first line must never be cut off, nor
// cover the line's bullet or text, wherever it is in its swing.
TEST_F(Tutorial, ThePointerAtTheFirstHintLineShowsItsWholeSwingBesideTheLine) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  HintTextContainer* line = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        line = lm().HintTextList.empty() ? nullptr : lm().HintTextList.front().get();
        return line && line->HintArrow->activeInHierarchy();
      },
      3));
  const engine::Rect view = Named("HintView")->GetComponent<engine::UiRect>()->ScreenRect();
  auto rectOf = [](const engine::Component* c) {
    return c->gameObject()->GetComponent<engine::UiRect>()->ScreenRect();
  };
  float leftmost = 1e9f, rightmost = -1e9f;
  for (int frame = 0; frame < 75; ++frame) {
    Frame();
    const engine::Rect arrow = line->Arrow->GetComponent<engine::UiRect>()->ScreenRect();
    leftmost = std::min(leftmost, arrow.x);
    rightmost = std::max(rightmost, arrow.x + arrow.width);
    ASSERT_GE(arrow.x, view.x) << "cut off at the view's left edge, frame " << frame;
    ASSERT_LE(arrow.x + arrow.width, rectOf(line->bulltin.get()).x) << "over the bullet";
    ASSERT_LE(arrow.x + arrow.width, rectOf(line->infoText.get()).x) << "over the text";
  }
  EXPECT_GT(rightmost - leftmost, 100.0f) << "the pointer swings";
  const engine::Rect text = rectOf(line->infoText.get());
  EXPECT_LE(text.x + text.width, view.x + view.width) << "the text stays in the view";
}

TEST_F(Tutorial, OnLevelFiveSet2AsksForThePinch) {
  ASSERT_NO_FATAL_FAILURE(Boot([this] {
    prefs().SetInt("Tut", 1);
    save().SaveBool("DataTutorialStep1", true);
    save().SaveInt("DataPack1LastPlayed", 6);
  }));
  ASSERT_TRUE(TapButton("loadscene"));
  ASSERT_TRUE(WaitForSceneLoad(0.5f));
  ASSERT_EQ(pv().currentLevel->Value(), 5);
  Wait(0.3f);
  ASSERT_EQ(tut()->shownOverlay(), 2);
  engine::Text* text = tut()->Set2->GetComponentInChildren<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Pinch to look closer");
}

// Each overlay's line, in the game's bold font, stays inside the banner's purple middle.
TEST_F(Tutorial, EveryOverlayTextFitsOnItsBanner) {
  const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  if (!std::filesystem::exists(font)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  engine::GlyphAtlas atlas(font);
  ASSERT_TRUE(atlas.ok());
  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(0.3f);
  TutorialManager* t = tut();
  ASSERT_NE(t, nullptr);
  std::vector<std::string> texts;
  for (engine::SceneObject* set : {t->Set1.get(), t->Set2.get(), t->Set3.get(), t->Set4.get()}) {
    ASSERT_NE(set, nullptr);
    auto* banner = set->GetComponent<engine::UiRect>();
    auto* text = set->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(text, nullptr);
    texts.push_back(text->text);
    const float middle = banner->ScaledSize().x * TutorialTemplate::kBannerInner;
    const float width = atlas.Measure(text->text, text->fontSize);
    EXPECT_LE(width, text->gameObject()->GetComponent<engine::UiRect>()->ScaledSize().x)
        << text->text;
    EXPECT_LE(width + 2 * 16, middle) << text->text;
    EXPECT_LE(banner->ScaledSize().x, 1080.0f);
  }
  // Level value 5's Set2 line fits as well.
  const float middle = TutorialTemplate::kBannerWidth * TutorialTemplate::kBannerInner;
  EXPECT_LE(atlas.Measure(TutorialTemplate::Set2Text(5), TutorialTemplate::kFontSize) + 2 * 16,
            middle);
  EXPECT_EQ(texts[1], TutorialTemplate::Set2Text(0));
}

/// The band of screen heights (logical pixels) the 3D point `at` covers with `halfSize` world
/// units above and below it.
std::pair<float, float> Band(engine::Engine& e, engine::Vec3 at, float halfSize) {
  engine::Camera* cam = engine::Camera::main(e);
  const float lo = cam->WorldToScreenPoint(at - engine::Vec3{0, halfSize, 0}).y;
  const float hi = cam->WorldToScreenPoint(at + engine::Vec3{0, halfSize, 0}).y;
  return {std::min(lo, hi), std::max(lo, hi)};
}

bool Meets(const engine::Rect& r, std::pair<float, float> band) {
  return r.y < band.second && r.y + r.height > band.first;
}

// The first level teaches with a banner across the top of the view: it must never hide the seat
// it asks for, the card being carried there, or the seated figure's name and happy bubble.
TEST_F(Tutorial, TheBannerStaysClearOfTheGlowingSeatTheCarriedCardAndTheHappyBubble) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(0.3f);
  ASSERT_EQ(tut()->shownOverlay(), 1);
  Slots* seat = Seat("s2");
  ASSERT_NE(seat, nullptr);
  auto banner = [&](engine::SceneObject* set) {
    return set->GetComponent<engine::UiRect>()->ScreenRect();
  };
  auto opacity = [&](engine::SceneObject* set) { return engine::CanvasGroup::EffectiveAlpha(set); };
  // The seat and the figure that will sit on it, from the floor to the top of its head.
  const auto seatBand = Band(*engine, seat->HoldPos->position() + engine::Vec3{0, 0.5f, 0}, 0.9f);
  EXPECT_FALSE(Meets(banner(tut()->Set1.get()), seatBand)) << "Set1 lies over the glowing seat";

  // Carried towards the seat, the card's figure passes where the banner may be: it fades away.
  DraggableObject* card = Card("ravi");
  Press(ScreenOf(card->gameObject()));
  MoveTo(ScreenOf(seat), 12);
  Wait(0.3f);
  EXPECT_LT(opacity(tut()->Set1.get()), 0.3f) << "the banner stays over the carried figure";
  Release();
  ASSERT_TRUE(WaitUntil([&] { return Logged("P-1") == 1; }, 0.5f));
  ASSERT_EQ(tut()->shownOverlay(), 2);

  // The happy bubble grows and goes in 2.25 s; the name stays. Set2 covers neither, frame by
  // frame, and is fully shown again once the card has been let go.
  engine::Transform* name = seat->NameCardObj->transform();
  const float nameHalf = name->gameObject()->GetComponent<engine::UiRect>()->ScaledSize().y / 2;
  for (int frame = 0; frame < 150; ++frame) {
    const engine::Rect r = banner(tut()->Set2.get());
    EXPECT_FALSE(Meets(r, Band(*engine, name->position(), nameHalf)))
        << "Set2 covers the seated figure's name, frame " << frame;
    if (worldicon* figure = seat->HoldPos->gameObject()->GetComponentInChildren<worldicon>();
        figure && figure->EmojiControl && figure->EmojiControl->Parent) {
      EXPECT_FALSE(Meets(r, Band(*engine, figure->EmojiControl->Parent->position(), 0.45f)))
          << "Set2 covers the happy bubble, frame " << frame;
    }
    Frame();
  }
  EXPECT_GT(opacity(tut()->Set2.get()), 0.95f);
}

TEST_F(Tutorial, ZoomAndMoveOutsideLevelFiveChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(Boot([this] {
    prefs().SetInt("Tut", 1);
    save().SaveBool("DataTutorialStep1", true);
    save().SaveInt("DataPack1LastPlayed", 4);
  }));
  ASSERT_TRUE(TapButton("loadscene"));
  ASSERT_TRUE(WaitForSceneLoad());
  ASSERT_EQ(pv().currentLevel->Value(), 3);
  pv().ZoomEvent->Raise();
  pv().MoveEvent->Raise();
  EXPECT_EQ(tut()->remainingTime, 0.0f);
  EXPECT_EQ(tut()->shownOverlay(), 0);
  EXPECT_FALSE(pv().tutorialSteps[1]->Value());
  EXPECT_EQ(Logged("Zoom Called"), 0);
}

TEST_F(Tutorial, PuttingAwayAHandThatIsNotThereOnlyReleasesTheDragLock) {
  ASSERT_NO_FATAL_FAILURE(Boot([this] { prefs().SetInt("Tut", 1); }));
  ASSERT_TRUE(TapButton("loadscene"));
  ASSERT_TRUE(WaitForSceneLoad());
  lm().SwipeControls->isDragLocked = true;
  lm().SwipeControls->isZoomLocked = true;
  tut()->DisableHand();
  EXPECT_FALSE(tut()->HandAuto->activeSelf());
  EXPECT_FALSE(lm().SwipeControls->isDragLocked);
  EXPECT_TRUE(lm().SwipeControls->isZoomLocked);
}

}  // namespace
