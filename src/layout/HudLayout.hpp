// Where the heads-up display of a level sits on a screen of any shape: the top bar, the
// power-up row, the hint list and the card tray, and the part of the screen they leave to the 3D
// view. Plain functions, shared by the level scene and the level tool.
#pragma once

#include "platform/Screen.hpp"
#include "platform/ui/Rect.hpp"

/// Logical pixels, origin bottom-left, y up (see `engine::Screen`). The narrowest screen is 1080
/// logical pixels wide, which a 360 CSS pixel phone shows at 3 logical pixels per CSS pixel: the
/// sizes below are chosen for that phone (a 48 CSS pixel finger is 144 logical pixels).
class HudLayout {
 public:
  /// One card's place in the tray, gaps included: a card's touch area. 50 x 60 CSS pixels on the
  /// narrowest phone.
  static constexpr float kCardPitchX = 150, kCardPitchY = 180;
  /// Height of the top bar (hearts, level title, coins, settings) below the safe area.
  static constexpr float kTopBarHeight = 170;
  /// Height of the power-up row (lens at the left, compass at the right) above the hint list.
  static constexpr float kPowerUpsHeight = 170;
  /// Margin around the tray's rows and the hint list's lines.
  static constexpr float kPadding = 16;
  /// The hint list shows at least this many lines of `kHintLineHeight` before it scrolls.
  static constexpr int kMinHintLines = 3;
  /// A hint line's least height, and what it adds to its wrapped text's height (logical pixels):
  /// tight enough that the longest shipped hint lists fit a 20:9 phone without scrolling.
  static constexpr float kHintLineHeight = 58;
  static constexpr float kHintLinePadding = 8;
  /// The 3D view keeps at least this height, whatever the hints ask for: enough for the widest
  /// level at its widest lens on the reference 1080 x 1920 screen.
  static constexpr float kMinViewHeight = 820;

  /// The display's parts on one screen.
  struct Rects {
    engine::Rect topBar;    // the whole width, under the top safe margin
    engine::Rect view;      // between the power-up row and the top bar: free for the 3D view
    engine::Rect powerUps;  // the row of the two power-up buttons, at the top of the hints
    engine::Rect hints;     // the hint list's panel (its lines scroll inside it)
    engine::Rect tray;      // the card tray, above the bottom safe margin
    int trayColumns = 1;    // cards per tray row
    int trayRows = 1;
    bool hintsFit = true;  // the hint content fits the panel without scrolling
  };

  /// The display for a `screen` of logical size with the `safe` margins, a tray of `cards`
  /// cards and hint lines `hintContent` logical pixels tall in all (0: an empty list). The hint
  /// panel grows with its content until the view would fall below `kMinViewHeight`; beyond that its
  /// lines scroll (`hintsFit` false).
  static Rects For(engine::Vec2 screen, engine::SafeInsets safe, int cards, float hintContent);

  /// The height of a hint line whose text wraps to `lines` lines of `fontSize` (logical pixels).
  static float HintLineHeight(int lines, float fontSize);

  /// Cards per row in a tray `width` logical pixels wide (at least 1).
  static int TrayColumns(float width);
  /// Rows for `cards` cards in a tray `width` wide (at least 1).
  static int TrayRows(int cards, float width);
  /// The tray's height for `rows` rows.
  static float TrayHeight(int rows);
};
