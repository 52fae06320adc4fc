// A character of the cast: card picture, name and figure.
#pragma once

#include <string>

#include "platform/Template.hpp"

/// Shared by every level and hint that names the character, for the whole run; compare characters
/// by address, never by name. Loaded from characters.json; `CharacterPrefab` is installed by the
/// app (`GameContent::InstallFigureBuilder`) and is empty until then.
class NpcInfo {
 public:
  /// How the figure and the portrait are drawn, as the cast file gives it: colours are the
  /// authored text ("#rrggbb"), style words as written.
  struct Appearance {
    std::string skin, hair, hairStyle, shirt, accessory, hat;
  };

  // ---- fields, in declaration order ----

  /// Picture on the character's card ("portrait:<id>" or a PNG path inside the data folder).
  std::string NpcImage;
  /// Shown on the card and on the seat's name card.
  std::string Name;
  /// Builds the character's figure (its root carries a `worldicon`).
  engine::Template CharacterPrefab;

  // ---- content identity and looks ----

  /// How levels and hints refer to the character.
  std::string id;
  Appearance appearance;
};
