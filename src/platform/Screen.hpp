// The logical screen the game lays itself out on: its size, which follows the shape of the
// window or the page, and the safe area that notches, rounded corners and home indicators leave.
#pragma once

#include "platform/Math.hpp"

namespace engine {

class Engine;

/// Margins of the screen in logical pixels that hold nothing the player needs.
struct SafeInsets {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const SafeInsets&) const = default;
};

/// One per engine (`Screen::Of`). Logical pixels, origin bottom-left, y up. The short side of
/// a portrait screen is never below 1080 and the long side never below 1920: a screen taller
/// than 9:16 keeps the width 1080 and grows in height (1080 x 2400 on a 20:9 phone), a wider one
/// keeps the height 1920 and grows in width (1440 x 1920 on a 3:4 tablet). Headless runs start
/// on 1080 x 1920 until told otherwise.
class Screen {
 public:
  /// The design's reference screen: the narrowest and shortest logical size there is.
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  static Screen& Of(Engine& e);

  /// The logical size for a screen of `pixelWidth` x `pixelHeight` (any unit; only the shape
  /// counts). Sizes below 1 count as 1.
  static Vec2 LogicalSizeFor(float pixelWidth, float pixelHeight);

  /// The logical size now.
  Vec2 size() const { return size_; }
  float width() const { return size_.x; }
  float height() const { return size_.y; }
  /// The safe area's margins now (logical pixels).
  SafeInsets safeArea() const { return safe_; }

  /// Sets the logical size directly (tests, automation); each side at least 1.
  void SetSize(Vec2 logical);
  /// Sets the size for a screen of that shape (see `LogicalSizeFor`).
  void SetShape(float pixelWidth, float pixelHeight) {
    SetSize(LogicalSizeFor(pixelWidth, pixelHeight));
  }
  /// Sets the safe area's margins (logical pixels; negatives count as 0, and together they leave
  /// at least half of each side).
  void SetSafeArea(SafeInsets insets);

  /// Counts every change of size or safe area: a layout compares it with the count it last laid
  /// itself out for.
  int changes() const { return changes_; }

  /// True when a logical point lies on the screen.
  bool Contains(Vec2 p) const { return p.x >= 0 && p.x <= size_.x && p.y >= 0 && p.y <= size_.y; }

 private:
  Vec2 size_{kReferenceWidth, kReferenceHeight};
  SafeInsets safe_;
  int changes_ = 0;
};

}  // namespace engine
