#include "app/Game.hpp"

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AutomationHooks.hpp"
#include "app/HomeScene.hpp"
#include "app/LevelScene.hpp"
#include "app/MadeLevels.hpp"
#include "content/ContentLoader.hpp"
#include "content/DataFolder.hpp"
#include "content/GameContent.hpp"
#include "content/PlayDays.hpp"
#include "content/SharedInt.hpp"
#include "platform/Screen.hpp"
#include "platform/Storage.hpp"
#include "puzzle/DailyPuzzle.hpp"

namespace {

// Content being read a piece at a time (ReadContentStep), per data folder.
std::map<std::string, std::unique_ptr<ContentLoading>>& Reading() {
  static std::map<std::string, std::unique_ptr<ContentLoading>> reading;
  return reading;
}

// Content is loaded once per data folder and kept for the whole run: scenes of every engine the
// game is registered with point into it.
std::map<std::string, std::unique_ptr<GameContent>>& Loaded() {
  static std::map<std::string, std::unique_ptr<GameContent>> loaded;
  return loaded;
}

GameContent* ContentFor(const std::string& dataDir) {
  auto& loaded = Loaded();
  auto it = loaded.find(dataDir);
  if (it != loaded.end()) return it->second.get();
  std::vector<std::string> problems;
  std::unique_ptr<GameContent> content;
  if (auto r = Reading().find(dataDir); r != Reading().end()) {
    content = r->second->Finish(problems);
    Reading().erase(r);
  } else {
    content = ContentLoader::Load(dataDir, problems);
  }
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

bool ReadContentStep(const std::string& dataDir) {
  if (Loaded().count(dataDir)) return false;
  std::unique_ptr<ContentLoading>& reading = Reading()[dataDir];
  if (!reading) reading = std::make_unique<ContentLoading>(dataDir);
  return reading->Step();
}

const GameContent* LoadedContent(const std::string& dataDir) {
  auto it = Loaded().find(dataDir);
  return it == Loaded().end() ? nullptr : it->second.get();
}

bool RegisterGame(engine::Engine& engine, const CommandLine& options) {
  if (!options.saveDir.empty()) engine::Storage::Of(engine).SetFolder(options.saveDir);
  // The screen takes the window's shape; a window or a page follows its own size from then on.
  engine::Screen::Of(engine).SetShape(static_cast<float>(options.windowWidth),
                                      static_cast<float>(options.windowHeight));
  GameContent* content =
      ContentFor(options.dataDir.empty() ? std::string(DataFolder::BuiltIn()) : options.dataDir);
  if (!content) return false;
  // Which day's puzzle the daily entry plays: the player's calendar day, or the one asked for.
  Set(content->modes.today,
      options.dailyDate >= 0 ? options.dailyDate : MadeLevels::TodayFromClock());
  HomeScene::Register(engine, *content);
  LevelScene::Register(engine, *content);
  AutomationHooks::Of(engine).values = AutomationHooks::ValuesOf(content->values);
  AutomationHooks::Of(engine).setToday = [content](int day) { Set(content->modes.today, day); };
  return true;
}

int PrintDaily(const CommandLine& options) {
  GameContent* content =
      ContentFor(options.dataDir.empty() ? std::string(DataFolder::BuiltIn()) : options.dataDir);
  if (!content) return 1;
  const CharacterNames cast = MadeLevels::Cast(*content);
  const GenerateOptions made = DailyPuzzle::DailyOptions(options.printDaily);
  // A few runs, so that the time printed is a steady one.
  constexpr int kRuns = 5;
  nlohmann::ordered_json level;
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i)
    level = DailyPuzzle::Make(made, cast, error);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      kRuns;
  if (level.is_null()) {
    std::fprintf(stderr, "placecards: no daily puzzle for %s: %s\n",
                 PlayDays::Text(options.printDaily).c_str(), error.c_str());
    return 1;
  }
  std::printf("%s\n", level.dump().c_str());
  std::fprintf(stderr, "daily puzzle %s: %d characters, made in %.1f ms\n",
               PlayDays::Text(options.printDaily).c_str(), made.characters, ms);
  return 0;
}
