// How a character looks: skin, hair, shirt, accessory and hat, as the cast file describes them.
// Portraits and 3D figures are both drawn from one of these, so they always match.
#pragma once

#include <string>

#include "content/NpcInfo.hpp"
#include "platform/Math.hpp"

/// One character's looks. Unknown style words draw as the first choice of their list.
struct Appearance {
  engine::Color skin{0.95f, 0.79f, 0.63f, 1};
  engine::Color hair{0.23f, 0.16f, 0.10f, 1};
  /// short, bob, long, curly, bun, spiky, bald, ponytail, afro, mohawk
  std::string hairStyle = "short";
  engine::Color shirt{0.89f, 0.34f, 0.18f, 1};
  /// none, glasses, sunglasses, bowtie, scarf, earrings, necklace, headphones, mustache, beard
  std::string accessory = "none";
  /// none, cap, beanie, tophat, bow, crown, flower, beret
  std::string hat = "none";

  /// Parses "#rrggbb" (or "#rrggbbaa"); `fallback` when the text is not such a colour.
  static engine::Color ParseColor(const std::string& text, engine::Color fallback);
  /// The looks a character's cast entry gives: a colour that is no colour, or a style left out,
  /// keeps the default look.
  static Appearance Of(const NpcInfo& character);
};
