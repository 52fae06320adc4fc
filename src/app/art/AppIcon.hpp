// The game's own icon for home screens, install prompts and browser tabs: a place card with a
// character's face and a star, on the dusk colour of the game's page. Drawn with the same painter
// and palette as every other picture, so the icon follows the art.
#pragma once

#include "app/art/PictureArt.hpp"
#include "platform/Renderer.hpp"

class AppIcon {
 public:
  enum class Shape {
    /// A rounded tile with transparent corners (browser tabs, a computer's install prompt).
    Rounded,
    /// The colour reaches every edge and the card stays inside the middle circle (40 % of the
    /// side as radius) that a phone's mask keeps, whatever shape it cuts: maskable icons and
    /// the Apple touch icon.
    FullBleed,
  };

  /// The character whose face is on the card.
  static constexpr const char* kCharacter = "mia";
  /// The page's colour behind the game (also the manifest's theme and background colour).
  static constexpr unsigned kDusk = 0x2b2440;

  /// The icon, `size` pixels square (16 to 1024). `art` gives the face (its characters loaded).
  static engine::Bitmap Draw(const PictureArt& art, int size, Shape shape);
};
