// What the browser's start-up spends on the first frame's pictures, natively: each picture that
// frame draws and a font's atlas. The browser build's steps take several times these
// (web/startup-trace.mjs measures them there).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/art/PictureArt.hpp"
#include "platform/GlyphAtlas.hpp"

namespace {

// The pictures of a new player's first frame (the first level behind the curtain), in the order
// the start-up makes them.
const char* const kFirstFrame[] = {"curtain",
                                   "icon:heart_empty",
                                   "icon:arrow_right",
                                   "ring",
                                   "circle",
                                   "icon:coin",
                                   "icon:heart",
                                   "panel",
                                   "portrait:rosa",
                                   "portrait:ravi",
                                   "card",
                                   "panel_dark"};

const PictureArt& Art() {
  static const std::shared_ptr<PictureArt> art = [] {
    auto a = std::make_shared<PictureArt>(PC_DATA_DIR);
    a->LoadCharacters();
    return a;
  }();
  return *art;
}

void Picture(benchmark::State& state, const std::string& name) {
  for (auto _ : state) {
    auto b = Art().Draw(name);
    benchmark::DoNotOptimize(b);
  }
}

void AllOfTheFirstFrame(benchmark::State& state) {
  for (auto _ : state)
    for (const char* name : kFirstFrame) {
      auto b = Art().Draw(name);
      benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(AllOfTheFirstFrame)->Unit(benchmark::kMillisecond);

std::string FontFile(const char* name) {
  for (const char* dir :
       {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"})
    if (std::filesystem::exists(std::string(dir) + "/" + name))
      return std::string(dir) + "/" + name;
  return {};
}

void FontAtlas(benchmark::State& state) {
  const std::string path = FontFile("DejaVuSans.ttf");
  if (path.empty()) {
    state.SkipWithError("DejaVuSans.ttf is missing (Debian: fonts-dejavu-core)");
    return;
  }
  for (auto _ : state) {
    engine::GlyphAtlas atlas(path);
    benchmark::DoNotOptimize(atlas.pixels().data());
  }
}
BENCHMARK(FontAtlas)->Unit(benchmark::kMillisecond);

const int kRegistered = [] {
  for (const char* name : kFirstFrame)
    benchmark::RegisterBenchmark((std::string("Picture/") + name).c_str(), Picture,
                                 std::string(name))
        ->Unit(benchmark::kMicrosecond);
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
