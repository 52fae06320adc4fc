// The save reader: any bytes as save.json, read at the start as the game reads it (the file's
// shape, then every key, type and count against the values the content keeps), then written
// back once the player changes something.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "content/SaveManager.hpp"
#include "content/SharedInt.hpp"
#include "fuzz/FuzzFolder.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Storage.hpp"
#include "support/TestPaths.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<GameContent> content = [] {
    std::vector<std::string> problems;
    auto c = ContentLoader::Load(ShippedDataDir(), problems);
    if (!c) std::abort();
    return c;
  }();
  const std::string& folder = fuzzkit::ScratchFolder();
  fuzzkit::Empty(folder);
  fuzzkit::Write(folder + "/" + engine::SaveFile::kFileName, data, size);
  {
    engine::Engine e;
    engine::Log::Of(e).SetEcho(false);
    engine::Storage::Of(e).SetFolder(folder);
    engine::SceneObject* holder = e.CreateObject("SaveManager");
    content->AuthorSaveManager(*holder->AddComponent<SaveManager>());
    if (content->progress.coins)
      content->progress.coins->SetValue(content->progress.coins->Value() + 1);
    engine::SaveFile::Of(e).SaveBool("Sound", false);
  }
  return 0;
}
