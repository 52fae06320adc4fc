// The preferences reader: any bytes as prefs.json, read as the game reads it at the start, then
// read from and written as the tutorial and the win panel do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/ProgressKeys.hpp"
#include "fuzz/FuzzFolder.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Prefs.hpp"
#include "platform/Storage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = fuzzkit::ScratchFolder();
  fuzzkit::Empty(folder);
  fuzzkit::Write(folder + "/" + engine::Prefs::kFileName, data, size);
  engine::Engine e;
  engine::Log::Of(e).SetEcho(false);
  engine::Storage::Of(e).SetFolder(folder);
  engine::Prefs& prefs = engine::Prefs::Of(e);
  const int tut = prefs.GetInt(ProgressKeys::Tut, 0);
  prefs.SetInt(ProgressKeys::C_LevelNo, tut + 1);
  prefs.SetInt(ProgressKeys::Tut, 1);
  return 0;
}
