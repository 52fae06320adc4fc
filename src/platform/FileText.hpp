// Reading a whole file into memory in one go.
#pragma once

#include <string>

namespace engine {

/// Reads the file at `path` into `out` with the C library's plain reads (no streams: in the
/// browser each stream step is a call out to the page). False, with `out` empty, when the file
/// cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

/// What came of reading a file with ReadFileAt.
enum class FileRead {
  kRead,
  /// Nothing is at the path (or a step of it is no folder).
  kMissing,
  /// The path names a folder.
  kFolder,
  /// It could not be opened or read for another reason.
  kFailed,
};

/// ReadWholeFile, saying why a file was not read; `out` is empty unless it was.
FileRead ReadFileAt(const std::string& path, std::string& out);

}  // namespace engine
