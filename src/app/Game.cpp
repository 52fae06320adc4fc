#include "app/Game.hpp"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AutomationHooks.hpp"
#include "app/HomeScene.hpp"
#include "app/LevelScene.hpp"
#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "platform/Screen.hpp"
#include "platform/Storage.hpp"

namespace {

// Content is loaded once per data folder and kept for the whole run: scenes of every engine the
// game is registered with point into it.
GameContent* ContentFor(const std::string& dataDir) {
  static std::map<std::string, std::unique_ptr<GameContent>> loaded;
  auto it = loaded.find(dataDir);
  if (it != loaded.end()) return it->second.get();
  std::vector<std::string> problems;
  std::unique_ptr<GameContent> content = ContentLoader::Load(dataDir, problems);
  if (!content) {
    std::fprintf(stderr, "placecards: the content in %s cannot be played:\n", dataDir.c_str());
    for (const std::string& p : problems)
      std::fprintf(stderr, "%s\n", p.c_str());
    return nullptr;
  }
  GameContent* raw = content.get();
  loaded[dataDir] = std::move(content);
  return raw;
}

}  // namespace

bool RegisterGame(engine::Engine& engine, const CommandLine& options) {
  if (!options.saveDir.empty()) engine::Storage::Of(engine).SetFolder(options.saveDir);
  // The screen takes the window's shape; a window or a page follows its own size from then on.
  engine::Screen::Of(engine).SetShape(static_cast<float>(options.windowWidth),
                                      static_cast<float>(options.windowHeight));
  GameContent* content =
      ContentFor(options.dataDir.empty() ? std::string(PLACECARDS_DATA_DIR) : options.dataDir);
  if (!content) return false;
  HomeScene::Register(engine, *content);
  LevelScene::Register(engine, *content);
  AutomationHooks::Of(engine).values = AutomationHooks::ValuesOf(content->values);
  return true;
}
