// A scene that shows the game's art all at once: every character's figure and portrait, the
// seats, the scenery, the icons and the interface pieces. Used to check the renderer and the art
// by eye and by the window smoke test.
#pragma once

#include <string>

#include "platform/Engine.hpp"

/// Build index and name the showcase registers under (out of the game's own range).
constexpr int kArtShowcaseIndex = 90;

/// Registers the showcase scene with `engine`. `dataDir` is where characters.json lives.
void RegisterArtShowcase(engine::Engine& engine, const std::string& dataDir);
