// The content loader and its checks (`--validate`): an input is "<file>\n<its bytes>" for one
// file of a small content folder, which is then loaded whole as the game and `--validate` load
// it; any other input is one level document, read against that folder's cast as the level tool,
// the daily puzzle and the endless table read the levels they make (and read by the content's
// quick JSON reader too, which must make what the general parser makes, or leave it).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentJson.hpp"
#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "content/LevelDesc.hpp"
#include "fuzz/FuzzFolder.hpp"
#include "support/SameJson.hpp"
#include "support/TestPaths.hpp"

namespace fs = std::filesystem;

namespace {

/// The files of the fixture folder an input may replace.
const char* const kFiles[] = {"catalogue.json", "characters.json", "values.json",
                              "levels/porch/01.json", "levels/cafe/01.json"};

struct Folder {
  std::string root;
  std::unique_ptr<GameContent> content;
};

const Folder& TheFolder() {
  static const Folder folder = [] {
    Folder f;
    f.root = fuzzkit::ScratchFolder() + "/data";
    fs::copy(FixturesDir() + "/content", f.root, fs::copy_options::recursive);
    std::vector<std::string> problems;
    f.content = ContentLoader::Load(f.root, problems);
    if (!f.content) std::abort();
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Folder& folder = TheFolder();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t line = text.find('\n');
  const std::string first = line == std::string::npos ? "" : text.substr(0, line);
  for (const char* file : kFiles) {
    if (first != file) continue;
    const std::string path = folder.root + "/" + file;
    const std::string body = text.substr(line + 1);
    // The file is put back afterwards, so each input changes one file of a sound folder.
    std::string kept;
    {
      std::ifstream in(path, std::ios::binary);
      kept.assign(std::istreambuf_iterator<char>(in), {});
    }
    fuzzkit::Write(path, reinterpret_cast<const uint8_t*>(body.data()), body.size());
    std::vector<std::string> problems;
    std::unique_ptr<GameContent> loaded = ContentLoader::Load(folder.root, problems);
    // Content is either sound or refused with a reason, never both nor neither.
    if (static_cast<bool>(loaded) == !problems.empty()) std::abort();
    fuzzkit::Write(path, reinterpret_cast<const uint8_t*>(kept.data()), kept.size());
    return 0;
  }
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  // The quick reader the loader tries first takes only what the general parser takes, and makes
  // the same document of it.
  nlohmann::json quick;
  if (ContentJson::Parse(text, quick) &&
      (doc.is_discarded() || !test_support::SameJson(quick, doc)))
    std::abort();
  if (doc.is_discarded()) return 0;
  LevelDesc desc;
  desc.file = "fuzz.json";
  std::vector<std::string> problems;
  const bool sound = ContentLoader::ReadLevel(doc, *folder.content, desc, problems);
  if (sound != problems.empty()) std::abort();
  return 0;
}
