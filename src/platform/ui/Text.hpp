// A text label on the interface.
#pragma once

#include <string>

#include "platform/ui/Graphic.hpp"

namespace engine {

/// Where the text sits inside its rectangle.
enum class TextAlignment {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};

/// Draws `text` inside the object's rectangle, wrapped at its width. Labels do not catch the
/// pointer unless `raycastTarget` is set, so a caption never steals a press from the card or
/// panel beside it.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  /// Defined with the type's field list, so that every program using a Text keeps it.
  ~Text() override;

  /// The shown text (UTF-8). "\n" breaks a line.
  std::string text;
  /// Height of a line in logical pixels.
  float fontSize = 36;
  TextAlignment alignment = TextAlignment::kMiddleCenter;
  /// Name of the font; empty: the game's default font.
  std::string font;
  bool bold = false;
};

}  // namespace engine
