// The time to make today's puzzle and a table of the endless table, and to read it as the game
// reads a level file: all of it runs within the frame of the tap, before the curtain falls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MadeLevels.hpp"
#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "content/PlayDays.hpp"
#include "content/PlayModeValues.hpp"
#include "content/SharedInt.hpp"
#include "puzzle/DailyPuzzle.hpp"

namespace {

GameContent& Content() {
  static std::unique_ptr<GameContent> content = [] {
    std::vector<std::string> problems;
    return ContentLoader::Load(PC_DATA_DIR, problems);
  }();
  return *content;
}

// A week of days: every size the daily puzzle takes, in every pack style.
void BM_DailyPuzzle(benchmark::State& state) {
  GameContent& content = Content();
  const int first = PlayDays::DayNumber(2026, 12, 21);
  int day = 0;
  for (auto _ : state) {
    Set(content.modes.today, first + day++ % 7);
    std::string error;
    benchmark::DoNotOptimize(MadeLevels::Make(content, PlayModeValues::kDaily, error));
  }
  state.SetLabel("per daily puzzle, made and read");
}
BENCHMARK(BM_DailyPuzzle)->Unit(benchmark::kMillisecond);

// Tables of the endless table, by how many have been won before (12 characters from table 15).
void BM_EndlessTable(benchmark::State& state) {
  GameContent& content = Content();
  Set(content.modes.tablesWon, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(MadeLevels::Make(content, PlayModeValues::kTable, error));
  }
  state.SetLabel(
      std::to_string(DailyPuzzle::TableOptions(static_cast<int>(state.range(0)) + 1).characters) +
      " characters");
}
BENCHMARK(BM_EndlessTable)->Arg(0)->Arg(6)->Arg(14)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
