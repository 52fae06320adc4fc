// The authored game: registers every scene of Placecards with an engine.
#pragma once

#include "app/CommandLine.hpp"
#include "platform/Engine.hpp"

/// Installs the game's services and scenes (0 = home screen, w + 1 = the level scene of pack w)
/// in `engine`. Returns false, after reporting why on standard error, when the game cannot start
/// (for example broken content).
bool RegisterGame(engine::Engine& engine, const CommandLine& options);

/// `--print-daily`: prints the daily puzzle of `options.printDaily` as a level file (one line of
/// JSON) on standard output and the time it took to make on standard error. Returns the exit
/// code: 0, or 1 when the content or the puzzle cannot be made.
int PrintDaily(const CommandLine& options);
