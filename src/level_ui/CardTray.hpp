// Lays the cards of the tray out in rows, left to right, closing the gap a seated card leaves.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"

/// On the tray object (the display's `IconHolder`). Every active child is placed, in sibling
/// order, on a grid centred on the tray: `columns` per row, rows from the top down. Local
/// positions in logical pixels; runs after the frame updates, so a card created this frame is in
/// its place when the frame is drawn.
class CardTray : public engine::Component {
 public:
  /// Cards per row.
  int columns = 8;
  /// Distance between two card centres, logical pixels (x across a row, y between rows).
  engine::Vec2 pitch{132, 145};
  /// Centre of the first row relative to the tray's own position, logical pixels.
  float firstRowY = 72;

  /// Places the children now.
  void LayoutNow();
  void LateUpdate() override { LayoutNow(); }
};
