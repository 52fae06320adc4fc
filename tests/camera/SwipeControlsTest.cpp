// The level's drag-and-zoom camera, played through fingers, the mouse, the wheel and keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "camera/CameraLevelScene.hpp"
#include "level/DraggableObject.hpp"
#include "platform/BoxCollider2D.hpp"
#include "platform/Ease.hpp"
#include "platform/Inspect.hpp"
#include "support/SceneRequests.hpp"

using engine::Vec2;
using engine::Vec3;

namespace {

using SwipeControlsScene = CameraLevelScene;

constexpr float kEps = 1e-4f;

TEST_F(SwipeControlsScene, TheLevelOpensFullyZoomedOutWithItsBoundsAndSensitivity) {
  Load({.CameraCenter = {1, 0, 2},
        .MinFov = 25,
        .MaxFov = 50,
        .MinClamp = {-4, -2},
        .MaxClamp = {5, 1}});
  // The opening lens is the level's MaxFov, and the same value becomes the upper zoom bound.
  EXPECT_FLOAT_EQ(fov(), 50);
  EXPECT_FLOAT_EQ(controls().MinZoom, 25);
  EXPECT_FLOAT_EQ(controls().MaxZoom, 50);
  // The sensitivity comes from the catalogue, not from the level; the controls keep it in
  // LerpValue.
  EXPECT_FLOAT_EQ(controls().LerpValue, kDragSensitivity);
  EXPECT_EQ(controls().FollowTargetStartPos, (Vec3{1, 0, 2}));
  EXPECT_EQ(controls().minClamp, (Vec2{-4, -2}));
  EXPECT_EQ(controls().maxClamp, (Vec2{5, 1}));
  EXPECT_FALSE(controls().isDragging);
  EXPECT_FALSE(controls().isDragLocked);
  EXPECT_FALSE(controls().isZoomLocked);
}

TEST_F(SwipeControlsScene, OneFingerMovesTheTargetAgainstTheFingerUpToTheClamps) {
  Load();
  Fingers({{540, 1400}});
  EXPECT_TRUE(controls().isDragging);
  EXPECT_EQ(moves, 0) << "a press alone does not move the view";

  Fingers({{640, 1400}});  // right by 100 px: 2 units towards -x
  EXPECT_NEAR(target().x, -2, kEps);
  EXPECT_EQ(moves, 1);
  Fingers({{740, 1400}});  // would reach -4: stops at the clamp
  EXPECT_NEAR(target().x, -3, kEps);
  EXPECT_EQ(moves, 2);
  Fingers({{840, 1400}});  // pushing on at the clamp moves nothing and says nothing
  EXPECT_NEAR(target().x, -3, kEps);
  EXPECT_EQ(moves, 2);
  Fingers({{840, 1450}});  // up the screen: towards -z
  EXPECT_NEAR(target().z, -1, kEps);
  EXPECT_FLOAT_EQ(target().y, 0);
  EXPECT_EQ(moves, 3);

  Fingers({});
  EXPECT_FALSE(controls().isDragging);
  // This press is far from the last point of the old drag. Measured from that point, 1350 px down
  // would push z to the clamp at 3, and the 200 px up would then end at -1. Measured from the new
  // press, -1 - 4 = -5 stops at -3.
  Fingers({{100, 100}});
  Fingers({{100, 300}});  // a new drag starts from the new press
  EXPECT_NEAR(target().z, -3, kEps);
}

TEST_F(SwipeControlsScene, TheMouseDragsOnlyWhileZoomedIn) {
  Load({}, /*touch=*/false);
  Mouse({540, 1400}, true);
  Mouse({640, 1400}, true);
  EXPECT_FALSE(controls().isDragging) << "fully zoomed out, a mouse press starts no drag";
  EXPECT_EQ(target(), Vec3{});
  Mouse({640, 1400}, false);

  // One notch in takes the lens below its widest, which is what lets a mouse press start a drag.
  // Fingers need no such step: they drag at the widest view too.
  Wheel(1);
  Mouse({540, 1400}, true);
  // 50 px right gives -1 on x and 100 px down gives +2 on z; both axes change in one frame and
  // count as one move.
  Mouse({590, 1300}, true);
  EXPECT_NEAR(target().x, -1, kEps);
  EXPECT_NEAR(target().z, 2, kEps);
  EXPECT_EQ(moves, 1);
  Mouse({590, 1300}, false);
  EXPECT_FALSE(controls().isDragging);
}

TEST_F(SwipeControlsScene, APinchZoomsOnAlternateFramesWithinTheBounds) {
  Load();
  float gap = 400;
  Fingers({{540 - gap / 2, 1400}, {540 + gap / 2, 1400}});
  EXPECT_TRUE(controls().isZoom);
  EXPECT_FALSE(controls().CanDrag);
  EXPECT_EQ(zooms, 0) << "fingers just put down have not moved";

  // Apart by 20 px a frame: a pinch step is worth 20 px x 0.1 = 2 degrees in.
  auto spread = [&](float by) {
    gap += by;
    Fingers({{540 - gap / 2, 1400}, {540 + gap / 2, 1400}});
    return fov();
  };
  // The zoom acts on the second, fourth and sixth spread, so six frames give three steps of 2
  // degrees: 55 to 49.
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i)
    seen.push_back(spread(20));
  EXPECT_EQ(seen, (std::vector<float>{55, 53, 53, 51, 51, 49}));
  EXPECT_EQ(zooms, 3);
  EXPECT_FLOAT_EQ(rig.LensHintCam->fieldOfView, 49) << "the lens-hint camera keeps the same lens";

  // Forty frames hold twenty steps, worth 40 degrees, while 21 are left from 49 down to 28, so the
  // lens is at its bound well before the end.
  for (int i = 0; i < 40; ++i)
    spread(20);
  EXPECT_FLOAT_EQ(fov(), 28);
  int atBound = zooms;
  // Two spreads, because a single one could fall on the frame that does no zooming; together they
  // hold exactly one step.
  spread(20);
  spread(20);
  EXPECT_FLOAT_EQ(fov(), 28);
  EXPECT_EQ(zooms, atBound + 1) << "a pinch held at the bound still reports the zoom";
  EXPECT_EQ(target(), Vec3{}) << "zooming in never moves the target";

  // Together: out, up to the widest view, and still reported there.
  for (int i = 0; i < 40; ++i)
    spread(-20);
  EXPECT_FLOAT_EQ(fov(), 55);
  atBound = zooms;
  spread(-20);
  spread(-20);
  EXPECT_FLOAT_EQ(fov(), 55);
  EXPECT_EQ(zooms, atBound + 1);
  // Zooming out pulls the target home, but it is at the centre already, so there is no move to
  // report.
  EXPECT_EQ(moves, 0);
}

TEST_F(SwipeControlsScene, ZoomingOutPullsTheTargetHomeFasterForLongerFrames) {
  Load({.CameraCenter = {0, 0, 0}}, /*touch=*/false);
  Wheel(1);
  // Put off-centre by hand, so that a pull towards the centre can be seen and measured.
  rig.FollowTarget->SetPosition({2, 0, 2});
  Wheel(1);
  EXPECT_EQ(target(), (Vec3{2, 0, 2})) << "zooming in leaves the target";

  // A notch is a fifth of 28..55 degrees, 5.4; at 1/60 s the pull is 5.4 / 60 of the way.
  Wheel(-1);
  EXPECT_NEAR(target().x, 2 - 2 * 5.4f / 60, kEps);
  EXPECT_NEAR(target().z, 2 - 2 * 5.4f / 60, kEps);

  // The frame is run directly because Wheel would run one of 1/60 s. 5.4 x 0.2 = 1.08 is more than
  // the whole way, and without a limit the target would overshoot the centre.
  input().AddScroll({0, -1});
  e.Frame(0.2f);  // 1.08 of the way: all the way, no further
  EXPECT_NEAR(target().x, 0, kEps);
  EXPECT_NEAR(target().z, 0, kEps);
}

TEST_F(SwipeControlsScene, TheWheelZoomsWithoutTouchAndReportsEveryTurn) {
  Load({}, /*touch=*/false);
  struct Case {
    float notches;
    float expectedFov;
    bool canDrag;
  };
  // A fifth of 28..55 degrees a notch; forwards zooms in, five notches go end to end.
  const Case cases[] = {{-1, 55, false},      {1, 49.6f, true}, {1, 44.2f, true}, {3, 28, true},
                        {-0.5f, 30.7f, true}, {-5, 55, false},  {5, 28, true}};
  int expectedZooms = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notches);
    Wheel(c.notches);
    // Counted for each case, including the first, where the lens is already at the bound and does
    // not change.
    ++expectedZooms;
    EXPECT_FLOAT_EQ(fov(), c.expectedFov);
    EXPECT_EQ(controls().CanDrag, c.canDrag);
    EXPECT_EQ(zooms, expectedZooms);
  }
  Step(3);
  EXPECT_EQ(zooms, expectedZooms) << "frames without a wheel turn report nothing";

  // With the lock off, two notches out would widen the lens to 38.8 and report a zoom.
  controls().isZoomLocked = true;
  Wheel(-2);
  EXPECT_FLOAT_EQ(fov(), 28);
  EXPECT_EQ(zooms, expectedZooms);
}

TEST_F(SwipeControlsScene, AHeldCardStopsFingerDragsAndPinches) {
  Load();
  engine::SceneObject* card = e.CreateObject("Card");
  // Set by hand in place of a touch on a card; while it is set, neither one finger nor two may
  // move the camera.
  controls().itemSelected = card;

  Fingers({{540, 1400}});
  Fingers({{740, 1400}});
  EXPECT_FALSE(controls().isDragging);
  EXPECT_EQ(target(), Vec3{});
  Fingers({});

  // Three frames with two fingers down, since a pinch acts on alternate frames and a shorter one
  // might prove nothing.
  Fingers({{300, 1400}, {780, 1400}});
  Fingers({{200, 1400}, {880, 1400}});
  Fingers({{100, 1400}, {980, 1400}});
  EXPECT_FLOAT_EQ(fov(), 55);
  EXPECT_EQ(zooms, 0);
  Fingers({});

  // The wheel step still runs with no input: it re-clamps the view without reporting a zoom.
  rig.DragCam->fieldOfView = 70;
  Step();
  EXPECT_FLOAT_EQ(fov(), 55);
  EXPECT_FALSE(controls().CanDrag);
  EXPECT_EQ(zooms, 0);

  controls().itemSelected = nullptr;  // the card is let go
  Step();
  Fingers({{540, 1400}});
  Fingers({{640, 1400}});
  EXPECT_NEAR(target().x, -2, kEps);
}

TEST_F(SwipeControlsScene, APressDuringABlockStartsNoDragEvenAfterTheBlockLifts) {
  Load();
  struct Case {
    const char* what;
    std::function<void(bool)> block;
  };
  // Each entry turns one block on or off, so that one loop can test them all with the same
  // gesture.
  const Case cases[] = {
      {"over the interface", [&](bool on) { on ? controls().isOver() : controls().OutOver(); }},
      {"drag locked", [&](bool on) { controls().isDragLocked = on; }},
      {"level won", [&](bool on) { manager->isGameWin = on; }},
      {"level failed", [&](bool on) { manager->isGameFail = on; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.block(true);
    Fingers({{540, 1400}});
    // Lifted before the finger moves, so the press is the one moment the block is seen. The moves
    // that follow would pan the view if a drag could still start in this touch.
    c.block(false);
    Fingers({{640, 1400}});
    Fingers({{740, 1500}});
    EXPECT_FALSE(controls().isDragging);
    EXPECT_EQ(target(), Vec3{});
    EXPECT_EQ(moves, 0);
    // Ends the touch, so that the next case begins with a press of its own.
    Fingers({});
  }
  // A lock stops only new drags: one already running goes on.
  Fingers({{540, 1400}});
  controls().isDragLocked = true;
  Fingers({{590, 1400}});
  EXPECT_NEAR(target().x, -1, kEps);
}

// Runs the same test on levels with one camera flag cleared. Clearing either flag turns off both
// dragging and zooming, not just the one it is named after.
class CameraOffLevel : public CameraLevelScene,
                       public ::testing::WithParamInterface<CameraFixtureLevel> {};

TEST_P(CameraOffLevel, IgnoresEveryCameraInputButTheReloadKey) {
  Load(GetParam());
  Fingers({{540, 1400}});
  Fingers({{740, 1200}});
  Fingers({});
  Fingers({{300, 1400}, {780, 1400}});
  Fingers({{100, 1400}, {980, 1400}});
  Fingers({{0, 1400}, {1080, 1400}});
  Fingers({});
  // The wheel is tried with touch turned off, the setup in which it zooms on other levels.
  input().SetTouchSupported(false);
  Wheel(-2);
  EXPECT_EQ(target(), Vec3{});
  EXPECT_FLOAT_EQ(fov(), 55);
  // The counts matter here: the view is at its widest already, so a wheel turn outwards would
  // leave the lens at 55 but still report a zoom.
  EXPECT_EQ(moves + zooms, 0);
  EXPECT_FALSE(controls().isDragging);

  // Collects the scene indices asked for. One press and release of the key must give exactly one
  // entry, and recording stops before this local list goes away.
  std::vector<int> reloads;
  SceneRequests::On(e, reloads);
  input().SetKey("R", true);
  Step();
  input().SetKey("R", false);
  Step();
  SceneRequests::Off(e);
  EXPECT_EQ(reloads, std::vector<int>{kLevelScene});
}

// The fields not named keep their defaults, so each level differs from the normal one by a single
// flag and opens at 55 degrees over the origin.
INSTANTIATE_TEST_SUITE_P(DragOrZoomOff, CameraOffLevel,
                         ::testing::Values(CameraFixtureLevel{.candraglevel = false},
                                           CameraFixtureLevel{.canzoomlevel = false}));

TEST_F(SwipeControlsScene, TheReloadKeyLoadsTheActiveSceneAgain) {
  Load();
  // Loading the level already counted, so the check compares with this number rather than with
  // zero.
  int loads = e.sceneLoads();
  input().SetKey("R", true);
  Step();
  EXPECT_EQ(e.sceneLoads(), loads + 1);
  EXPECT_EQ(e.activeSceneIndex(), kLevelScene);
}

TEST_F(SwipeControlsScene, AGlideOutsideTheBoundsEndsOnTheNearestPointInside) {
  Load({}, /*touch=*/false);
  controls().isZoomLocked = true;  // nothing else recomputes CanDrag on a desktop now
  controls().CanDrag = false;
  // Clamped to 3 on x and -3 on z by the default bounds; the 5 for the height is ignored.
  controls().MoveTargetTo({10, 5, -10});
  std::vector<float> xs;
  for (int i = 0; i < 60; ++i) {
    Step();
    xs.push_back(target().x);
    EXPECT_FLOAT_EQ(target().y, 0) << "the target keeps its height";
    // The glide is still running through these first fifty frames and has ended by the sixtieth.
    // The frames between are left unchecked.
    if (i < 50) {
      EXPECT_FALSE(controls().CanDrag) << "frame " << i;
    }
  }
  EXPECT_NEAR(target().x, 3, kEps);
  EXPECT_NEAR(target().z, -3, kEps);
  EXPECT_TRUE(controls().CanDrag) << "the end of a glide allows a drag, even if none was allowed";
  // The flashing ease reaches the end half-way, falls back, and settles on it.
  size_t reached = 0;
  // Finds the first frame within 0.01 of the end. If there is none, `reached` becomes 60 and the
  // assertion below fails.
  while (reached < xs.size() && xs[reached] < 2.99f)
    ++reached;
  ASSERT_LT(reached, 40u);
  float lowest = 3;
  // Looks for the fall back after the first arrival, within the glide; it has to drop below 2.8
  // before settling on 3.
  for (size_t i = reached; i < 51; ++i)
    lowest = std::min(lowest, xs[i]);
  EXPECT_LT(lowest, 2.8f);

  // CanDrag was left true by the end of the last glide, so finding it false after one frame shows
  // that the new glide cleared it.
  controls().MoveTargetTo({0, 0, 0});
  Step();
  EXPECT_FALSE(controls().CanDrag) << "a glide that starts forbids new drags";
}

TEST_F(SwipeControlsScene, ManualZoomOutWidensTheViewAndRecentresInOneSecond) {
  Load({.CameraCenter = {1, 0, -1}}, /*touch=*/false);
  Wheel(2);  // two notches in: 55 - 2 x 5.4 degrees
  controls().isZoomLocked = true;
  // Away from the centre on both axes, so that the recentring has a distance to cover.
  rig.FollowTarget->SetPosition({-2, 0, 2});
  controls().ZoomOutManual();
  Wait(0.5f);
  EXPECT_GT(fov(), 44.2f);
  EXPECT_LT(fov(), 55);
  // 0.5 + 0.55 s is just past the one second the widening takes, so lens and target must both have
  // arrived.
  Wait(0.55f);
  EXPECT_FLOAT_EQ(fov(), 55);
  EXPECT_NEAR(target().x, 1, kEps);
  EXPECT_NEAR(target().z, -1, kEps);
  EXPECT_FLOAT_EQ(rig.LensHintCam->fieldOfView, 44.2f) << "only the player's camera is widened";
}

TEST_F(SwipeControlsScene, ADragMarkedByTheCompassDoesNotJumpTheView) {
  Load({}, /*touch=*/false);
  Wheel(1);
  Mouse({540, 1400}, true);
  Mouse({590, 1400}, true);
  Mouse({590, 1400}, false);
  ASSERT_NEAR(target().x, -1, kEps);

  // A click on the compass button, which sits in an interface area; the compass marks a drag
  // as in progress when it opens on the release.
  controls().isOver();
  Mouse({1000, 1800}, true);
  // The pointer is now 410 px right of where the last drag ended. If the marked drag were measured
  // from there, it would ask for 8.2 units and throw the target to the clamp at -3.
  controls().isDragging = true;
  Mouse({1000, 1800}, false);
  EXPECT_NEAR(target().x, -1, kEps);
  EXPECT_FALSE(controls().isDragging) << "the release ends the marked drag";
}

TEST_F(SwipeControlsScene, TheClickableObjectIsASelectableCardOnTheTouchLayer) {
  Load();
  const int kCardLayer = 8;
  // TouchLayer is a bit mask, one bit per layer, so layer 8 is given as 1 << 8 and not as 8.
  controls().TouchLayer = 1 << kCardLayer;
  Step();  // the brain has placed the main camera
  Vec3 cam = rig.mainCamera->transform()->position();
  Vec3 f = rig.mainCamera->transform()->forward();
  ASSERT_LT(f.y, 0);

  engine::SceneObject* obj = e.CreateObject("CardCollider");
  obj->layer = kCardLayer;
  // The collider is two-dimensional, so the card is put three units along the x and y parts of the
  // view direction and keeps the camera's z.
  obj->transform()->SetPosition(cam + Vec3{f.x, f.y, 0} * 3);
  obj->AddComponent<engine::BoxCollider2D>();
  auto* card = obj->AddComponent<DraggableObject>();

  // The call does more than look: it also marks the card it returns as selected, so calling it
  // twice is not the same as calling it once.
  EXPECT_EQ(controls().GetClickableObject(), obj);
  EXPECT_TRUE(card->isselected);

  // Cleared by hand because the call above set it; otherwise the last check of this block would
  // fail on the old mark.
  card->isselected = false;
  card->can_Be_Selected = false;
  EXPECT_EQ(controls().GetClickableObject(), nullptr);
  EXPECT_FALSE(card->isselected);

  // Made selectable again, so that the changed layer mask is the one reason left for finding
  // nothing.
  card->can_Be_Selected = true;
  controls().TouchLayer = 1 << (kCardLayer + 1);
  EXPECT_EQ(controls().GetClickableObject(), nullptr);
}

TEST_F(SwipeControlsScene, TheAutomationSeesTheCameraState) {
  Load();
  // The finger stays down while the fields are read, so isDragging is still true; 50 px has moved
  // the target to -1.
  Fingers({{540, 1400}});
  Fingers({{590, 1400}});
  nlohmann::json fields = engine::Inspect::Fields(controls());
  EXPECT_TRUE(engine::Inspect::IsKnown("SwipeControls"));
  for (const char* key : {"isDragging", "isZoom", "CanDrag", "isOverUI", "isDragLocked",
                          "isZoomLocked", "minClamp", "maxClamp"})
    EXPECT_TRUE(fields.contains(key)) << key;
  EXPECT_EQ(fields["isDragging"], true);
  EXPECT_EQ(fields["minClamp"], nlohmann::json::array({-3.0, -3.0}));
  // Positions are arrays, with x first.
  EXPECT_NEAR(fields["followTargetPosition"][0].get<double>(), -1, kEps);
  EXPECT_NEAR(fields["dragCamFieldOfView"].get<double>(), 55, kEps);
}

}  // namespace
