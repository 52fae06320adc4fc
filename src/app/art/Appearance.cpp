/*
 * Turns the text fields of a cast entry into a ready look: Of starts from the defaults and
 * replaces just the fields that hold something usable, leaving the colour check to ParseColor.
 */
#include "app/art/Appearance.hpp"

#include <cctype>

engine::Color Appearance::ParseColor(const std::string& text, engine::Color fallback) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return fallback;
  // Checked first because stoi throws on text without digits; "80" becomes 128 / 255, about 0.5.
  for (size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return fallback;
  auto byte = [&](size_t i) { return std::stoi(text.substr(i, 2), nullptr, 16) / 255.0f; };
  return {byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0f};
}

Appearance Appearance::Of(const NpcInfo& character) {
  Appearance look;
  const NpcInfo::Appearance& a = character.appearance;
  look.skin = ParseColor(a.skin, look.skin);
  look.hair = ParseColor(a.hair, look.hair);
  look.shirt = ParseColor(a.shirt, look.shirt);
  if (!a.hairStyle.empty()) look.hairStyle = a.hairStyle;
  if (!a.accessory.empty()) look.accessory = a.accessory;
  if (!a.hat.empty()) look.hat = a.hat;
  return look;
}
