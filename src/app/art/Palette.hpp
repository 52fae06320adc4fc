// The game's one palette: every drawn picture and every built model takes its colours from here.
#pragma once

#include "platform/Math.hpp"

/// Warm, soft colours with a dark cocoa ink for outlines.
struct Palette {
  static constexpr engine::Color kInk{0.24f, 0.17f, 0.18f, 1};       // outlines, text
  static constexpr engine::Color kCream{1.0f, 0.965f, 0.91f, 1};     // panels
  static constexpr engine::Color kPaper{0.98f, 0.92f, 0.82f, 1};     // cards
  static constexpr engine::Color kOrange{1.0f, 0.54f, 0.24f, 1};     // main buttons
  static constexpr engine::Color kGreen{0.36f, 0.77f, 0.42f, 1};     // right, play
  static constexpr engine::Color kRed{0.91f, 0.29f, 0.37f, 1};       // hearts, wrong
  static constexpr engine::Color kGold{1.0f, 0.79f, 0.24f, 1};       // stars, coins
  static constexpr engine::Color kGoldDark{0.85f, 0.55f, 0.12f, 1};  // coin rims
  static constexpr engine::Color kBlue{0.29f, 0.64f, 0.87f, 1};      // power-ups
  static constexpr engine::Color kPurple{0.58f, 0.45f, 0.85f, 1};    // ribbons
  static constexpr engine::Color kGrey{0.72f, 0.70f, 0.70f, 1};      // missed, locked
  static constexpr engine::Color kWood{0.77f, 0.55f, 0.31f, 1};      // furniture
  static constexpr engine::Color kGrass{0.55f, 0.79f, 0.42f, 1};     // ground
  static constexpr engine::Color kSky{0.62f, 0.84f, 0.95f, 1};       // background
};
