// Player input for one frame: touches, mouse buttons and pointer, the scroll axis and keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.hpp"

namespace engine {

class Engine;

/// What a finger did during the current frame.
enum class TouchPhase {
  kBegan,       // put down this frame
  kMoved,       // held and moved since the previous frame
  kStationary,  // held without moving
  kEnded,       // lifted this frame (reported for this one frame, then gone)
  kCanceled,    // taken away by the device (reported for one frame, then gone)
};

/// One finger as latched for the current frame. Positions are logical screen pixels (1080 x 1920,
/// origin bottom-left, y up).
struct Touch {
  int fingerId = 0;
  Vec2 position;
  /// Movement since the previous frame, in logical pixels (zero on the frame it began).
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::kBegan;
};

/// A finger as the backend reports it: an id that stays the same while it is down, and where it is.
struct RawTouch {
  int id = 0;
  Vec2 position;
};

/// The engine's input service. A backend (headless tests and automation, the window, the browser)
/// sets the raw device state at any time with the `Set...` calls; at the start of every frame
/// (the kInput phase) the engine latches it, so that every reader sees the same state for the
/// whole frame and "this frame" edges (down, up, touch phases, deltas) last exactly one frame.
///
/// A press and release that both happen between two frames is not lost: the press shows in one
/// frame and the release in the next. The same holds for keys and for a finger that touches and
/// lifts between two frames.
///
/// With touch support on and `simulateMouseWithTouches` set (the default), mouse button 0 and
/// the pointer position also follow the first finger, so code that reads the mouse works on a
/// phone as well.
class Input {
 public:
  /// The engine's input, created (and its latch hooked into the frame) on first use.
  static Input& Of(Engine& e);

  // ---- reading, for game code: the state latched for the current frame ----

  /// The device has a touch screen. Set by the backend (`--touch` in headless runs).
  bool touchSupported() const { return touchSupported_; }
  /// Fingers this frame, including those that ended or were cancelled this frame.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// The i-th finger this frame, in the order they were put down. Out of range: a default touch
  /// (finger 0 at the origin, phase kCanceled).
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  /// Mouse button (0 left, 1 right, 2 middle) went down during this frame.
  bool GetMouseButtonDown(int button) const;
  /// Mouse button is held this frame (including the frame it went down).
  bool GetMouseButton(int button) const;
  /// Mouse button was released during this frame.
  bool GetMouseButtonUp(int button) const;
  /// The pointer this frame, in logical screen pixels.
  Vec2 mousePosition() const { return mousePosition_; }
  /// The scroll wheel this frame: x sideways, y forwards positive (wheel notches).
  Vec2 mouseScrollDelta() const { return scroll_; }

  /// A named input axis. "Mouse ScrollWheel" is the wheel's forward movement this frame
  /// (notches, forwards positive). Unknown names read 0.
  float GetAxis(std::string_view axisName) const;

  /// Keys by name: letters and digits as written ("C", "R", "7"), "Escape", "Space", "Return",
  /// "Tab", "Backspace", "Left", "Right", "Up", "Down", "F1".."F12". Names are case-sensitive.
  /// True in the frame the key went down.
  bool GetKeyDown(const std::string& key) const;
  /// True while the key is held (including the frame it went down).
  bool GetKey(const std::string& key) const;
  /// True in the frame the key was released.
  bool GetKeyUp(const std::string& key) const;

  /// Mouse button 0 and the pointer follow the first finger when touch is supported.
  bool simulateMouseWithTouches = true;

  // ---- feeding, for backends: takes effect at the next latch ----

  void SetTouchSupported(bool on) { touchSupported_ = on; }
  /// Replaces the whole set of fingers down. Fingers missing from `fingers` are lifted; new ids
  /// are put down. An empty list lifts them all.
  void SetTouches(const std::vector<RawTouch>& fingers);
  /// The device took every finger away (the phone rang): they report kCanceled once.
  void CancelTouches();
  /// The pointer position in logical pixels.
  void SetMousePosition(Vec2 p) { rawMouse_ = p; }
  /// Presses or releases mouse button 0..2; other buttons are ignored.
  void SetMouseButton(int button, bool down);
  /// Adds wheel movement (notches) to the next frame's scroll; it lasts that one frame.
  void AddScroll(Vec2 delta) { rawScroll_ += delta; }
  /// Longest key name taken; a longer one is ignored.
  static constexpr size_t kMaxKeyName = 32;
  /// Most keys remembered at once (held, or with a press or release still to report).
  static constexpr size_t kMaxKeysInPlay = 64;
  /// Presses or releases a key by name (see `GetKey`). A release of a key that is not held, a
  /// name longer than `kMaxKeyName`, or a new key beyond `kMaxKeysInPlay` is ignored.
  void SetKey(const std::string& key, bool down);
  /// Keys remembered now (for tests of the bound).
  size_t keysInPlay() const { return keys_.size(); }
  /// Forgets everything held (window lost focus): buttons, keys and fingers are released.
  void ReleaseAll();

  /// Latches the raw state for a new frame. The engine calls this in its kInput phase; tests
  /// that use an Input without an engine may call it themselves.
  void Latch();

 private:
  struct Button {
    bool raw = false;            // as the device has it now
    bool pressedSince = false;   // went down since the last latch
    bool releasedSince = false;  // went up since the last latch
    bool held = false;           // latched
    bool down = false;           // latched edge
    bool up = false;             // latched edge
    bool releaseNext = false;    // a quick tap: report the release next frame
  };
  struct RawFinger {
    int id;
    Vec2 position;
    bool down;      // still on the glass
    bool canceled;  // taken away by the device
  };
  static void LatchButton(Button& b);
  void LatchTouches();

  bool hooked_ = false;  // the engine latches this instance each frame
  int64_t latchedFrame_ = -1;
  bool touchSupported_ = false;
  std::vector<RawFinger> rawFingers_;  // in the order they were put down
  std::vector<Touch> touches_;
  std::vector<int> latchedIds_;  // fingers held at the last latch

  Vec2 rawMouse_;
  Vec2 mousePosition_;
  Button mouse_[3];  // the real mouse
  struct Edges {
    bool held = false, down = false, up = false;
  };
  Edges pointerButtons_[3];  // what readers see: the mouse, and the fingers on button 0
  bool touchMouseHeld_ = false;

  Vec2 rawScroll_;
  Vec2 scroll_;

  std::unordered_map<std::string, Button> keys_;
};

}  // namespace engine
