// Input latching: what game code reads in each frame for what the device did between frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Input.hpp"

using engine::Engine;
using engine::Input;
using engine::RawTouch;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Feeds device changes to an Input through its setters, runs whole engine frames, and compares
// what game code would then read. Each test builds its own Engine and takes the Input from it, so
// no state carries over between tests. Setters only record; a frame latches what they recorded, so
// a test sets state, calls Frame and then reads. MouseState and KeyState reduce one frame's
// answers to a letter, which lets a whole sequence be compared as one string.
constexpr float kStep = 1.0f / 60.0f;

// "D" down this frame, "H" held, "U" up this frame, "-" nothing.
std::string MouseState(const Input& in) {
  // The edges are asked before the held state, which only decides between the two remaining
  // letters. Asking GetMouseButton first would hide a press behind "H".
  if (in.GetMouseButtonDown(0)) return "D";
  if (in.GetMouseButtonUp(0)) return "U";
  return in.GetMouseButton(0) ? "H" : "-";
}

std::string KeyState(const Input& in, const std::string& k) {
  // The held state is checked against the edge: a key must read as held in its down frame and as
  // not held in its up frame. No expected string contains "?", so a contradiction fails the
  // comparison and shows the frame it happened in.
  if (in.GetKeyDown(k)) return in.GetKey(k) ? "D" : "D?";
  if (in.GetKeyUp(k)) return in.GetKey(k) ? "U?" : "U";
  return in.GetKey(k) ? "H" : "-";
}

// One sequence, run on mouse button 0 and key "C" alike. The entries of before and the letters of
// expected must match in number, since the test adds one letter per entry.
struct ButtonCase {
  const char* name;
  // Per frame: what the device did before the frame ('p' press, 'r' release), then the latch.
  std::vector<std::string> before;
  std::string expected;  // one state letter per frame
};

class ButtonLatch : public ::testing::TestWithParam<ButtonCase> {};

// A frame reports at most one edge and leaves the rest for later frames. In {"p", "", "rp", "",
// "r"} the release reads as "U" in frame 3 and the new press as "D" in frame 4, which gives
// "DHUDU".
TEST_P(ButtonLatch, MouseAndKeysReportEachEdgeForExactlyOneFrame) {
  const ButtonCase& c = GetParam();
  Engine e;
  Input& in = Input::Of(e);
  std::string mouse, key;
  for (const std::string& acts : c.before) {
    for (char a : acts) {
      in.SetMouseButton(0, a == 'p');
      in.SetKey("C", a == 'p');
    }
    e.Frame(kStep);
    mouse += MouseState(in);
    key += KeyState(in, "C");
  }
  EXPECT_EQ(mouse, c.expected) << c.name;
  EXPECT_EQ(key, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonLatch,
    ::testing::Values(
        ButtonCase{"press, hold, release", {"p", "", "", "r", ""}, "DHHU-"},
        ButtonCase{"a tap between two frames is not lost", {"pr", "", ""}, "DU-"},
        ButtonCase{"release and press again between frames", {"p", "", "rp", "", "r"}, "DHUDU"},
        ButtonCase{"two taps between frames read as one", {"prpr", ""}, "DU"},
        ButtonCase{"a tap right after a tap", {"pr", "pr", "", ""}, "DUDU"},
        ButtonCase{"release with nothing held", {"r", ""}, "--"}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, and they must be
      // unique: "press, hold, release" becomes "press__hold__release".
      std::string n = info.param.name;
      // isalnum is undefined for negative values, hence the cast to unsigned char.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Input, ButtonsOutsideTheThreeMouseButtonsReadFalse) {
  Engine e;
  Input& in = Input::Of(e);
  // Setting button 7 must do no harm and still read as false after a frame; -1 tries the other
  // side of the range.
  in.SetMouseButton(7, true);
  e.Frame(kStep);
  EXPECT_FALSE(in.GetMouseButton(7));
  EXPECT_FALSE(in.GetMouseButtonDown(-1));
  EXPECT_FALSE(in.GetKey(""));
}

// GetTouch takes a position in the frame's list, not a finger id: finger 5 is at index 1 while
// finger 3 is still reported and moves to index 0 afterwards.
TEST(Input, TouchesGoThroughTheirPhasesWithMovementSinceTheLastFrame) {
  Engine e;
  Input& in = Input::Of(e);
  in.SetTouchSupported(true);
  in.SetTouches({{3, {100, 200}}});
  e.Frame(kStep);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_EQ(in.GetTouch(0).fingerId, 3);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{0, 0}));

  // The delta is measured from the position latched in the last frame: (110 - 100, 230 - 200) =
  // (10, 30).
  in.SetTouches({{3, {110, 230}}, {5, {500, 500}}});
  e.Frame(kStep);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kMoved);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{10, 30}));
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::kBegan);

  // With no new SetTouches the last list stands, so both fingers are still down but have not
  // moved.
  e.Frame(kStep);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kStationary);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{0, 0}));

  // SetTouches takes the full set of fingers, so leaving finger 3 out is what lifts it.
  in.SetTouches({{5, {520, 500}}});
  e.Frame(kStep);
  ASSERT_EQ(in.touchCount(), 2) << "a lifted finger is reported for the frame it ends";
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kEnded);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::kMoved);

  e.Frame(kStep);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 5);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kStationary);

  in.CancelTouches();
  e.Frame(kStep);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kCanceled);
  e.Frame(kStep);
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kCanceled) << "out of range reads as cancelled";
}

TEST(Input, AFingerThatTouchesAndLiftsBetweenFramesBeginsThenEnds) {
  Engine e;
  Input& in = Input::Of(e);
  in.SetTouchSupported(true);
  in.SetTouches({{0, {10, 10}}});
  // Both calls come before any frame. Keeping only the latest list would lose the touch, so its
  // begin and end are spread over two frames, and mouse button 0 follows them.
  in.SetTouches({});
  e.Frame(kStep);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  e.Frame(kStep);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kEnded);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  e.Frame(kStep);
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(MouseState(in), "-");
}

TEST(Input, MouseButtonZeroAndPointerFollowTheFingersOnATouchDevice) {
  Engine e;
  Input& in = Input::Of(e);
  in.SetTouchSupported(true);
  in.SetTouches({{0, {300, 400}}});
  e.Frame(kStep);
  EXPECT_EQ(MouseState(in), "D");
  EXPECT_EQ(in.mousePosition(), (Vec2{300, 400}));
  in.SetTouches({{0, {310, 400}}, {1, {700, 700}}});
  e.Frame(kStep);
  EXPECT_EQ(MouseState(in), "H") << "a second finger is no second press";
  // The finger that made the press lifts while the other stays, so the button must not depend on
  // the first finger alone.
  in.SetTouches({{1, {700, 700}}});
  e.Frame(kStep);
  EXPECT_EQ(MouseState(in), "H") << "held while any finger is down";
  in.SetTouches({});
  e.Frame(kStep);
  EXPECT_EQ(MouseState(in), "U");

  // Switched off while no finger is down, so the "-" below comes from a fresh touch that no longer
  // drives the button.
  in.simulateMouseWithTouches = false;
  in.SetTouches({{2, {1, 1}}});
  e.Frame(kStep);
  EXPECT_EQ(MouseState(in), "-");
}

TEST(Input, TheScrollAxisLastsOneFrameAndAddsUpBetweenFrames) {
  Engine e;
  Input& in = Input::Of(e);
  in.AddScroll({0, 1});
  in.AddScroll({0, 0.5f});
  e.Frame(kStep);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 1.5f);
  EXPECT_FLOAT_EQ(in.mouseScrollDelta().y, 1.5f);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.0f) << "unknown axes read 0";
  e.Frame(kStep);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST(Input, StateSetDuringAFrameShowsFromTheNextFrameOn) {
  Engine e;
  Input& in = Input::Of(e);
  in.SetMousePosition({50, 60});
  e.Frame(kStep);
  in.SetMousePosition({70, 80});
  in.SetKey("R", true);
  // These reads come after the setters but before the next frame, so they still give the values of
  // the last latch.
  EXPECT_EQ(in.mousePosition(), (Vec2{50, 60}));
  EXPECT_FALSE(in.GetKey("R"));
  e.Frame(kStep);
  EXPECT_EQ(in.mousePosition(), (Vec2{70, 80}));
  EXPECT_TRUE(in.GetKeyDown("R"));
  EXPECT_FALSE(in.GetKey("r")) << "key names are case-sensitive";
}

TEST(Input, ReleaseAllLetsGoOfEverything) {
  Engine e;
  Input& in = Input::Of(e);
  in.SetTouchSupported(true);
  in.SetKey("F11", true);
  in.SetTouches({{0, {1, 1}}});
  e.Frame(kStep);
  // Releasing counts as lifting, not cancelling: the next frame reports an up edge for the key,
  // kEnded for the touch and an up edge for the mouse button it was driving.
  in.ReleaseAll();
  e.Frame(kStep);
  EXPECT_TRUE(in.GetKeyUp("F11"));
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::kEnded);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
}

}  // namespace

namespace {

TEST(Input, AnInstanceMadeThroughTheEngineIsStillLatchedOncePerFrame) {
  Engine e;
  // The instance is made by Get before Input::Of is first called, so Of has to adopt an existing
  // Input and still get it latched.
  Input& made = e.Get<Input>();
  Input& in = Input::Of(e);
  ASSERT_EQ(&made, &in);
  // Asking again must not add another latch per frame.
  Input::Of(e);
  in.SetMouseButton(0, true);
  e.Frame(kStep);
  EXPECT_TRUE(in.GetMouseButtonDown(0)) << "a second latch in the same frame would eat the edge";
  // A replacement takes over; the old instance is gone and never touched.
  Input& fresh = e.Provide(std::make_unique<Input>());
  // The frame must now latch the replacement. The references in and made still name the old
  // instance, so they must not be used from here on.
  Input::Of(e);
  fresh.SetKey("Escape", true);
  e.Frame(kStep);
  EXPECT_TRUE(fresh.GetKeyDown("Escape"));
}

}  // namespace
