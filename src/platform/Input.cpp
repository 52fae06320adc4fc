#include "platform/Input.hpp"

#include <algorithm>

#include "platform/Engine.hpp"

namespace engine {

Input& Input::Of(Engine& e) {
  Input* in = e.TryGet<Input>();
  if (!in) in = &e.Provide(std::make_unique<Input>());
  // Also when someone made the instance through `Engine::Get`: without the hook nothing latches.
  // The hook looks the instance up each frame, so a replaced instance is never touched again, and
  // a frame latches once however many hooks there are.
  if (!in->hooked_) {
    in->hooked_ = true;
    e.AddHook(FramePhase::kInput, [&e] {
      Input* now = e.TryGet<Input>();
      if (!now || now->latchedFrame_ == e.time().frameCount) return;
      now->latchedFrame_ = e.time().frameCount;
      now->Latch();
    });
  }
  return *in;
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    Touch none;
    none.phase = TouchPhase::kCanceled;
    return none;
  }
  return touches_[static_cast<size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < 3 && pointerButtons_[button].down;
}

bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < 3 && pointerButtons_[button].held;
}

bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < 3 && pointerButtons_[button].up;
}

float Input::GetAxis(std::string_view axisName) const {
  if (axisName == "Mouse ScrollWheel") return scroll_.y;
  return 0;
}

bool Input::GetKeyDown(const std::string& key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && it->second.down;
}

bool Input::GetKey(const std::string& key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && it->second.held;
}

bool Input::GetKeyUp(const std::string& key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && it->second.up;
}

void Input::SetTouches(const std::vector<RawTouch>& fingers) {
  // Lift the fingers that are gone; a finger lifted before any latch saw it stays in the list
  // (marked up) so that the next frame still reports it.
  for (RawFinger& f : rawFingers_) {
    bool still = std::any_of(fingers.begin(), fingers.end(),
                             [&](const RawTouch& t) { return t.id == f.id; });
    if (!still) f.down = false;
  }
  for (const RawTouch& t : fingers) {
    auto it = std::find_if(rawFingers_.begin(), rawFingers_.end(),
                           [&](const RawFinger& f) { return f.id == t.id && !f.canceled; });
    if (it != rawFingers_.end()) {
      // Held on, or put back down before a frame saw it lift: one continuous touch.
      it->position = t.position;
      it->down = true;
    } else {
      rawFingers_.push_back({t.id, t.position, true, false});
    }
  }
}

void Input::CancelTouches() {
  for (RawFinger& f : rawFingers_) {
    f.down = false;
    f.canceled = true;
  }
}

void Input::SetMouseButton(int button, bool down) {
  if (button < 0 || button >= 3) return;
  Button& b = mouse_[button];
  if (down && !b.raw) b.pressedSince = true;
  if (!down && b.raw) b.releasedSince = true;
  b.raw = down;
}

void Input::SetKey(const std::string& key, bool down) {
  // Key names are short ("C", "Escape", "F11"); anything else is no key. Only keys in play are
  // remembered, and only so many at once, so a flood of made-up names cannot grow the table.
  if (key.empty() || key.size() > kMaxKeyName) return;
  if (keys_.find(key) == keys_.end() && (!down || keys_.size() >= kMaxKeysInPlay)) return;
  Button& b = keys_[key];
  if (down && !b.raw) b.pressedSince = true;
  if (!down && b.raw) b.releasedSince = true;
  b.raw = down;
}

void Input::ReleaseAll() {
  for (Button& b : mouse_)
    if (b.raw) SetMouseButton(static_cast<int>(&b - mouse_), false);
  for (auto& [name, b] : keys_)
    if (b.raw) {
      b.releasedSince = true;
      b.raw = false;
    }
  SetTouches({});
}

void Input::LatchButton(Button& b) {
  bool wasHeld = b.held;
  b.down = false;
  b.up = false;
  bool carryPress = false;
  if (b.releaseNext) {
    // The second half of a tap that came and went between two frames. Presses since then show
    // from the next frame on.
    b.releaseNext = false;
    b.held = false;
    b.up = true;
    carryPress = b.pressedSince;
  } else if (wasHeld) {
    if (!b.raw || b.releasedSince) {
      // Released (and perhaps pressed again, which then shows next frame).
      b.held = false;
      b.up = true;
      carryPress = b.raw || b.pressedSince;
    }
  } else if (b.pressedSince || b.raw) {
    b.down = true;
    b.held = true;
    // Pressed and already released again: the release shows next frame.
    b.releaseNext = !b.raw;
  }
  b.pressedSince = carryPress;
  b.releasedSince = false;
}

void Input::LatchTouches() {
  std::vector<Touch> previous;
  previous.swap(touches_);
  auto prevOf = [&](int id) -> const Touch* {
    for (const Touch& t : previous)
      if (t.fingerId == id && t.phase != TouchPhase::kEnded && t.phase != TouchPhase::kCanceled)
        return &t;
    return nullptr;
  };
  std::vector<RawFinger> keep;
  for (RawFinger& f : rawFingers_) {
    const Touch* prev = prevOf(f.id);
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    if (!prev) {
      // New this frame (also when it already lifted: it ends next frame).
      t.phase = TouchPhase::kBegan;
      if (f.down || !f.canceled) {
        touches_.push_back(t);
        keep.push_back(f);
      }
      continue;
    }
    t.deltaPosition = f.position - prev->position;
    if (!f.down) {
      t.phase = f.canceled ? TouchPhase::kCanceled : TouchPhase::kEnded;
    } else {
      t.phase = (t.deltaPosition == Vec2{}) ? TouchPhase::kStationary : TouchPhase::kMoved;
      keep.push_back(f);
    }
    touches_.push_back(t);
  }
  // A finger that ended is reported once; one that began and ended between frames is kept for
  // its end next frame.
  rawFingers_.swap(keep);
}

void Input::Latch() {
  LatchTouches();
  for (Button& b : mouse_)
    LatchButton(b);
  for (auto& [name, b] : keys_)
    LatchButton(b);
  // A key that is up, with nothing left to report, is forgotten; asking for it reads "not held".
  std::erase_if(keys_, [](const auto& k) {
    const Button& b = k.second;
    return !b.raw && !b.held && !b.down && !b.up && !b.pressedSince && !b.releasedSince &&
           !b.releaseNext;
  });

  for (int i = 0; i < 3; ++i)
    pointerButtons_[i] = {mouse_[i].held, mouse_[i].down, mouse_[i].up};
  mousePosition_ = rawMouse_;
  if (touchSupported_ && simulateMouseWithTouches) {
    // Mouse button 0 follows the fingers too: down when the first finger lands, up when the last
    // one lifts.
    bool held = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
      return t.phase != TouchPhase::kEnded && t.phase != TouchPhase::kCanceled;
    });
    const Button& m = mouse_[0];
    Edges& b = pointerButtons_[0];
    b.down = m.down || (held && !touchMouseHeld_ && !m.held);
    b.up = (m.up || (!held && touchMouseHeld_)) && !m.held && !held;
    b.held = m.held || held;
    touchMouseHeld_ = held;
    if (!touches_.empty()) mousePosition_ = touches_.front().position;
  }

  scroll_ = rawScroll_;
  rawScroll_ = {};
}

}  // namespace engine
