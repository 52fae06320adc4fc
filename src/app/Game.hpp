// The authored game: registers every scene of Placecards with an engine.
#pragma once

#include <string>

#include "app/CommandLine.hpp"
#include "platform/Engine.hpp"

class GameContent;

/// Installs the game's services and scenes (0 = home screen, w + 1 = the level scene of pack w)
/// in `engine`. Returns false, after reporting why on standard error, when the game cannot start
/// (for example broken content).
bool RegisterGame(engine::Engine& engine, const CommandLine& options);

/// Reads the content of `dataDir` one piece (one file) per call, for a start-up that gives the
/// browser its turn between pieces; true while there is more to read. `RegisterGame` with that
/// folder then uses what was read (and reads whatever is left).
bool ReadContentStep(const std::string& dataDir);

/// The content `RegisterGame` loaded from `dataDir`, or null when it has loaded none from there.
const GameContent* LoadedContent(const std::string& dataDir);

/// `--print-daily`: prints the daily puzzle of `options.printDaily` as a level file (one line of
/// JSON) on standard output and the time it took to make on standard error. Returns the exit
/// code: 0, or 1 when the content or the puzzle cannot be made.
int PrintDaily(const CommandLine& options);
