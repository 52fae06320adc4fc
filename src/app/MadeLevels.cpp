#include "app/MadeLevels.hpp"

#include <ctime>
#include <vector>

#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "content/PlayDays.hpp"
#include "content/PlayModeValues.hpp"
#include "content/SharedInt.hpp"
#include "puzzle/DailyPuzzle.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

namespace {
// The browser's local date as year * 10000 + month * 100 + day. The C library's local time would
// first read the time zone's names through the browser's internationalization (a slow first call
// on a phone, in the start-up), for a date the browser's clock gives at once.
// clang-format off
EM_JS(int, pc_local_date, (), {
  var d = new Date();
  return d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate();
});
// clang-format on
}  // namespace
#endif

CharacterNames MadeLevels::Cast(const GameContent& content) {
  CharacterNames cast;
  for (const auto& c : content.characters)
    cast[c->id] = c->Name;
  return cast;
}

int MadeLevels::TodayFromClock() {
#ifdef __EMSCRIPTEN__
  const int date = pc_local_date();
  return PlayDays::DayNumber(date / 10000, date / 100 % 100, date % 100);
#else
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return PlayDays::DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
#endif
}

namespace {

// What the generator is asked for in play mode `mode`, and the name the level goes by.
bool OptionsOf(const GameContent& content, int mode, GenerateOptions& options, std::string& name) {
  if (mode == PlayModeValues::kDaily) {
    const int day = ValueOf(content.modes.today);
    options = DailyPuzzle::DailyOptions(day);
    name = "daily " + PlayDays::Text(day);
    return true;
  }
  if (mode == PlayModeValues::kTable) {
    const int table = ValueOf(content.modes.tablesWon) + 1;
    options = DailyPuzzle::TableOptions(table);
    name = "table " + std::to_string(table);
    return true;
  }
  return false;
}

}  // namespace

int MadeLevels::PackOf(const GameContent& content, int mode) {
  GenerateOptions options;
  std::string name;
  return OptionsOf(content, mode, options, name) ? DailyPuzzle::PackOf(options) : -1;
}

int MadeLevels::Make(GameContent& content, int mode, std::string& error) {
  GenerateOptions options;
  std::string name;
  if (!OptionsOf(content, mode, options, name)) {
    error = "no level is made on the road";
    return -1;
  }
  const nlohmann::ordered_json level = DailyPuzzle::Make(options, Cast(content), error);
  if (level.is_null()) {
    error = name + ": " + error;
    return -1;
  }
  // Read as the game reads a shipped level file, with the same checks.
  LevelDesc desc;
  desc.file = name;
  std::vector<std::string> problems;
  if (!ContentLoader::ReadLevel(nlohmann::json::parse(level.dump()), content, desc, problems)) {
    error = problems.front();
    return -1;
  }
  content.made = std::move(desc);
  return DailyPuzzle::PackOf(options);
}
