#include "app/art/Appearance.hpp"

#include <cctype>

engine::Color Appearance::ParseColor(const std::string& text, engine::Color fallback) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return fallback;
  for (size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return fallback;
  auto byte = [&](size_t i) { return std::stoi(text.substr(i, 2), nullptr, 16) / 255.0f; };
  return {byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0f};
}
