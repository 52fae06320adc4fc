/*
 * Stacks the level display inward from the screen's safe edges and gives the 3D view what is left.
 * `For` sizes the tray first, since the room for the hint panel depends on the tray's top; the
 * power-up row and the view then sit above the hints. Nothing is stored between calls.
 */
#include "layout/HudLayout.hpp"

#include <algorithm>
#include <cmath>

using engine::Rect;

int HudLayout::TrayColumns(float width) {
  return std::max(1, static_cast<int>(std::floor(width / kCardPitchX)));
}

int HudLayout::TrayRows(int cards, float width) {
  // Rounds up with whole-number division: a width of 1080 gives 7 columns, so 8 cards make (8 + 6)
  // / 7 = 2 rows.
  const int columns = TrayColumns(width);
  return std::max(1, (std::max(0, cards) + columns - 1) / columns);
}

float HudLayout::HintLineHeight(int lines, float fontSize) {
  return std::max(kHintLineHeight, std::max(1, lines) * fontSize * 1.2f + kHintLinePadding);
}

float HudLayout::TrayHeight(int rows) {
  return std::max(1, rows) * kCardPitchY + 2 * kPadding;
}

HudLayout::Rects HudLayout::For(engine::Vec2 screen, engine::SafeInsets safe, int cards,
                                float hintContent) {
  Rects r;
  const float left = safe.left, width = std::max(1.0f, screen.x - safe.left - safe.right);
  const float top = screen.y - safe.top, bottom = safe.bottom;

  r.topBar = {left, top - kTopBarHeight, width, kTopBarHeight};

  r.trayColumns = TrayColumns(width);
  r.trayRows = TrayRows(cards, width);
  r.tray = {left, bottom, width, TrayHeight(r.trayRows)};

  // The hint panel: all of its content when there is room, never less than a few lines, and
  // never so much that the 3D view shrinks below its share.
  const float wanted = std::max(hintContent, kMinHintLines * kHintLineHeight) + 2 * kPadding;
  const float least = kMinHintLines * kHintLineHeight + 2 * kPadding;
  const float room = r.topBar.y - r.tray.yMax() - kPowerUpsHeight - kMinViewHeight;
  // `least` is applied last, so on a short screen the hints keep 206 pixels and the view gives
  // way.
  const float height = std::max(least, std::min(wanted, room));
  r.hints = {left, r.tray.yMax(), width, height};
  r.hintsFit = hintContent + 2 * kPadding <= height + 0.5f;

  r.powerUps = {left, r.hints.yMax(), width, kPowerUpsHeight};
  const float viewBottom = r.powerUps.yMax();
  r.view = {left, viewBottom, width, std::max(0.0f, r.topBar.y - viewBottom)};
  return r;
}
