// The desktop game: a window, the renderer, sound and the frame loop.
#pragma once

#include "app/CommandLine.hpp"

/// Runs the game in a window until it is closed (or Escape on the home screen, or the process is
/// told to stop). Returns the process exit code: 0, or 1 when no window or GL ES 3 context could
/// be made (the reason is on standard error).
int RunWindow(const CommandLine& options);
