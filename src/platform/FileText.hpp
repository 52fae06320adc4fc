// Reading a whole file into memory in one go.
#pragma once

#include <string>

namespace engine {

/// Reads the file at `path` into `out` with the C library's plain reads (no streams: in the
/// browser each stream step is a call out to the page). False, with `out` empty, when the file
/// cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace engine
