// Draws every picture of the game by code: portraits, icons, pack pictures, panels, ribbons,
// buttons and glow. Rasterized on the CPU (anti-aliased shapes into RGBA), so the pictures are the
// same on every backend and can be checked headless.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/art/Appearance.hpp"
#include "content/NpcInfo.hpp"
#include "platform/Renderer.hpp"

/// The game's picture source. Names:
///   "portrait:<id>"        a character's face, from its appearance (256 x 256)
///   "icon:<name>"          heart, heart_empty, star, star_empty, coin, lens, compass, lock,
///                          bullet, bullet_solved, hand, gear, switch_on, switch_off, arrow,
///                          arrow_left, arrow_right, home, retry, play, close, check, cross,
///                          happy, happy2, happy3, fail, smoke, dizzy, confetti, sparkle (128 x
///                          128)
///   "pack:<n>" / "pack:<n>:grey"  the picture of pack n (1-based), in colour or grey (512 x 320)
///   "panel", "panel_dark", "button", "button_green", "button_red", "ribbon", "card", "bar",
///   "bar_fill", "ring", "glow", "circle", "white", "curtain" (the scene transition's cover)
///                          interface pieces (nine-sliced where it fits)
///   "<path>.png"            a PNG inside the data folder; it replaces whatever is drawn
class PictureArt {
 public:
  /// `dataDir` is the data folder PNG names resolve in (names with ".." or an absolute path are
  /// refused).
  explicit PictureArt(std::string dataDir = "");

  /// Registers a character's looks for "portrait:<id>".
  void AddCharacter(const std::string& id, const Appearance& look);
  /// Loads every character of `<dataDir>/characters.json`; false when the file cannot be read.
  bool LoadCharacters();
  /// Registers the looks of a cast the content loader has read and checked (the same file), so
  /// that a start-up which loads the content does not read and parse characters.json twice.
  void AddCharacters(const std::vector<std::unique_ptr<NpcInfo>>& cast);

  /// Draws (or loads) the picture `name`; null when the name means nothing. Not cached here: the
  /// renderer caches what the provider returns.
  std::shared_ptr<const engine::Bitmap> Draw(const std::string& name) const;

  /// A provider for `engine::Renderer::SetPictureProvider`; it keeps this object alive.
  static engine::PictureProvider MakeProvider(std::shared_ptr<PictureArt> art);

  /// Every drawn icon name, for tests and the art preview.
  static const std::vector<std::string>& IconNames();

 private:
  std::string dataDir_;
  std::map<std::string, Appearance> characters_;
};
