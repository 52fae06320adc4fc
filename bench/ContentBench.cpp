// The time to read the shipped content folder as the game does at its start (every file opened,
// parsed and checked), in one go and a piece at a time as the browser's start-up reads it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"

namespace {

void BM_ReadContent(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> problems;
    std::unique_ptr<GameContent> content = ContentLoader::Load(PC_DATA_DIR, problems);
    if (!content) state.SkipWithError("the shipped content has problems");
    benchmark::DoNotOptimize(content);
  }
  state.SetLabel("the whole data folder");
}
BENCHMARK(BM_ReadContent)->Unit(benchmark::kMillisecond);

void BM_ReadContentInSteps(benchmark::State& state) {
  size_t steps = 0;
  for (auto _ : state) {
    ContentLoading reading(PC_DATA_DIR);
    steps = 1;
    while (reading.Step())
      ++steps;
    std::vector<std::string> problems;
    std::unique_ptr<GameContent> content = reading.Finish(problems);
    if (!content) state.SkipWithError("the shipped content has problems");
    benchmark::DoNotOptimize(content);
  }
  state.SetLabel(std::to_string(steps) + " steps");
}
BENCHMARK(BM_ReadContentInSteps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
