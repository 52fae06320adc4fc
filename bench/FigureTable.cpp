// The figures a phone's frame budget and battery care about, each beside the floor it is held
// against, measured in one run and printed as one table (see `make bench`). Everything is driven
// as a player would: the shipped level scenes, the finger on the input layer, a fixed frame step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/LevelScene.hpp"
#include "app/MadeLevels.hpp"
#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "content/PlayDays.hpp"
#include "content/PlayModeValues.hpp"
#include "content/SharedInt.hpp"
#include "level/DraggableObject.hpp"
#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "level_ui/CoinBurst.hpp"
#include "level_ui/PanelAnimation.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Storage.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"
#include "platform/ui/UiRect.hpp"

// Every heap allocation of this program is counted, so a row can report those a frame makes.
namespace {
size_t g_allocations = 0;
}  // namespace

// Kept out of line: inlined, the compiler would pair malloc and free with new and delete itself.
__attribute__((noinline)) void* operator new(size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;
constexpr double kFrameBudgetUs = 1e6 / 120.0;  // a 120 Hz display's frame

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double MicrosSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// Keeps the compiler from dropping a loop whose results nothing reads.
template <class T>
void Keep(T& value) {
  asm volatile("" : : "g"(&value) : "memory");
}

// ---- the table ----

struct Row {
  std::string figure;
  std::string now;
  std::string floor;
  std::string ratio;
  std::string target;
  bool met = true;
};

std::string Fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

void Print(const std::vector<Row>& rows) {
  size_t w[5] = {6, 3, 5, 5, 6};
  for (const Row& r : rows) {
    w[0] = std::max(w[0], r.figure.size());
    w[1] = std::max(w[1], r.now.size());
    w[2] = std::max(w[2], r.floor.size());
    w[3] = std::max(w[3], r.ratio.size());
    w[4] = std::max(w[4], r.target.size());
  }
  auto line = [&](const std::string& a, const std::string& b, const std::string& c,
                  const std::string& d, const std::string& e, const std::string& f) {
    std::printf("| %-*s | %*s | %*s | %*s | %-*s | %s |\n", int(w[0]), a.c_str(), int(w[1]),
                b.c_str(), int(w[2]), c.c_str(), int(w[3]), d.c_str(), int(w[4]), e.c_str(),
                f.c_str());
  };
  line("figure", "now", "floor", "ratio", "target", "met");
  std::printf("|%s|%s:|%s:|%s:|%s|---|\n", std::string(w[0] + 2, '-').c_str(),
              std::string(w[1] + 1, '-').c_str(), std::string(w[2] + 1, '-').c_str(),
              std::string(w[3] + 1, '-').c_str(), std::string(w[4] + 2, '-').c_str());
  for (const Row& r : rows)
    line(r.figure, r.now, r.floor, r.ratio, r.target, r.met ? "yes" : "NO");
}

// ---- a level played headless ----

GameContent* Shipped() {
  static std::unique_ptr<GameContent> content;
  if (!content) {
    std::vector<std::string> problems;
    content = ContentLoader::Load(PC_DATA_DIR, problems);
    if (!content) {
      for (const auto& p : problems)
        std::fprintf(stderr, "%s\n", p.c_str());
      std::exit(1);
    }
  }
  return content.get();
}

class Play {
 public:
  /// Pack and level count from 0. `saveDir` empty keeps the save in memory.
  Play(int pack, int level, const std::string& saveDir = "") {
    engine = std::make_unique<engine::Engine>();
    engine::Log::Of(*engine).SetEcho(false);
    if (!saveDir.empty()) engine::Storage::Of(*engine).SetFolder(saveDir);
    LevelScene::Register(*engine, *Shipped());
    engine::SaveFile& save = engine::SaveFile::Of(*engine);
    save.SaveInt("DataCurrentWorld", pack);
    save.SaveInt("DataCurrentLevel", level);
    save.SaveBool("DataTutorialDone", true);
    engine->LoadSceneNow(LevelScene::BuildIndexOf(pack));
    Wait(1.5f);
  }
  void Frame() { engine->Frame(kStep); }
  void Wait(float seconds) {
    for (int i = 0; i < int(seconds / kStep + 0.5f); ++i)
      Frame();
  }
  engine::Input& input() { return engine::Input::Of(*engine); }
  DraggableObject* FirstCard() {
    for (const auto& c : LevelManager::Instance()->Icons)
      if (c && c->can_Be_Selected && !c->isCompleted) return c.get();
    return nullptr;
  }
  engine::Vec2 ScreenOf(DraggableObject* card) {
    return card->gameObject()->GetComponent<engine::UiRect>()->ScreenRect().center();
  }
  engine::Vec2 ScreenOf(Slots* seat) {
    engine::Vec3 p = engine::Camera::main(*engine)->WorldToScreenPoint(seat->HoldPos->position());
    return {p.x, p.y};
  }
  void Press(engine::Vec2 at) {
    input().SetMousePosition(at);
    input().SetMouseButton(0, true);
    Frame();
  }
  void MoveTo(engine::Vec2 to, int frames = 12) {
    engine::Vec2 from = input().mousePosition();
    for (int i = 1; i <= frames; ++i) {
      input().SetMousePosition(from + (to - from) * (float(i) / float(frames)));
      Frame();
    }
  }
  void Release() {
    input().SetMouseButton(0, false);
    Frame();
  }
  /// Seats the next card on its own seat; false when no card is offered within three seconds.
  bool SeatNext() {
    DraggableObject* card = nullptr;
    for (int i = 0; i < 180 && !(card = FirstCard()); ++i)
      Frame();
    if (!card || !card->CorrectSlot) return false;
    Press(ScreenOf(card));
    MoveTo(ScreenOf(card->CorrectSlot.get()));
    for (int i = 0; i < 4; ++i)
      Frame();
    Release();
    return true;
  }

  std::unique_ptr<engine::Engine> engine;
};

// ---- the rows ----

/// Median microseconds per steady frame of a level, over batches of frames.
double FrameMicros(int pack, int level) {
  Play p(pack, level);
  std::vector<double> batches;
  for (int b = 0; b < 41; ++b) {
    auto t0 = Clock::now();
    for (int i = 0; i < 50; ++i)
      p.Frame();
    batches.push_back(MicrosSince(t0) / 50);
  }
  return Median(batches);
}

/// Heap allocations of each of `frames` frames, `step` run before each one.
std::vector<double> AllocationsPerFrame(Play& p, int frames, const std::function<void()>& step) {
  std::vector<double> out;
  for (int i = 0; i < frames; ++i) {
    if (step) step();
    size_t before = g_allocations;
    p.Frame();
    out.push_back(double(g_allocations - before));
  }
  return out;
}

struct AllocationFigures {
  double idle = 0, dragMin = 0, dragMax = 0, win = 0, burst = 0;
};

AllocationFigures CountAllocations(int pack, int level) {
  AllocationFigures f;
  {
    Play p(pack, level);
    f.idle = Median(AllocationsPerFrame(p, 120, nullptr));
    // A card held over the scene, the finger moving a little every frame.
    DraggableObject* card = p.FirstCard();
    if (card) {
      p.Press(p.ScreenOf(card));
      engine::Vec2 over = p.ScreenOf(card->CorrectSlot.get()) + engine::Vec2{0, 140};
      p.MoveTo(over);
      int k = 0;
      std::vector<double> drag = AllocationsPerFrame(p, 120, [&] {
        ++k;
        p.input().SetMousePosition(over + engine::Vec2{float(k % 7) * 3.0f, float(k % 5) * 2.0f});
      });
      f.dragMin = *std::min_element(drag.begin(), drag.end());
      f.dragMax = Median(drag);
      p.Release();
    }
  }
  {
    // Every card to its seat, then the win sequence and the coin burst.
    Play p(pack, level);
    while (!LevelManager::Instance()->isGameWin && p.SeatNext()) {
    }
    std::vector<double> win, burst;
    // The win sequence: the camera pulls back and the win panel comes in.
    for (int i = 0; i < 180; ++i) {
      size_t before = g_allocations;
      p.Frame();
      win.push_back(double(g_allocations - before));
    }
    // The panel's next button pays the reward in a burst of coins.
    Uicontoller* ui = LevelManager::Instance()->Uicontoller.get();
    PanelAnimation* panel =
        ui && ui->Winpanel ? ui->Winpanel->GetComponent<PanelAnimation>() : nullptr;
    if (panel && panel->Button1) {
      p.Press(panel->Button1->gameObject()->GetComponent<engine::UiRect>()->ScreenRect().center());
      p.Release();
    }
    for (int i = 0; i < 600 && p.engine->sceneLoads() == 1; ++i) {
      // Counted while coins of the burst are still in the air.
      CoinBurst* b = p.engine->FindObjectOfType<CoinBurst>();
      bool bursting = b && b->Arrived < b->MoneyAmount;
      size_t before = g_allocations;
      p.Frame();
      if (bursting) burst.push_back(double(g_allocations - before));
    }
    f.win = Median(win);
    f.burst = Median(burst);
  }
  return f;
}

struct TweenFigures {
  double perTweenNs = 0, lerpNs = 0;
};

TweenFigures TweenCost() {
  constexpr int kTweens = 1000;
  engine::Engine e;
  engine::Tweens& tw = engine::Tweens::Of(e);
  std::vector<engine::Transform*> ts;
  for (int i = 0; i < kTweens; ++i) {
    engine::Transform* t = e.CreateObject("card")->transform();
    ts.push_back(t);
    tw.Move(t, {float(i), 1, 2}, 1e6f).SetEase(engine::Ease::Linear);
  }
  tw.Update(kStep);
  std::vector<double> runs;
  for (int r = 0; r < 101; ++r) {
    auto t0 = Clock::now();
    for (int k = 0; k < 10; ++k)
      tw.Update(kStep * 1e-3f);
    runs.push_back(MicrosSince(t0) * 1000 / (10.0 * kTweens));
  }
  TweenFigures f;
  f.perTweenNs = Median(runs);

  // The floor: the same values moved by a plain loop, time over duration and a lerp.
  struct Plain {
    engine::Vec3 from, to;
    float elapsed, duration;
  };
  std::vector<Plain> plain(kTweens);
  std::vector<engine::Vec3> out(kTweens);
  for (int i = 0; i < kTweens; ++i)
    plain[size_t(i)] = {{0, 0, 0}, {float(i), 1, 2}, 0, 1e6f};
  runs.clear();
  for (int r = 0; r < 101; ++r) {
    auto t0 = Clock::now();
    for (int k = 0; k < 10; ++k) {
      for (int i = 0; i < kTweens; ++i) {
        Plain& p = plain[size_t(i)];
        p.elapsed += kStep * 1e-3f;
        float u = std::min(1.0f, p.elapsed / p.duration);
        out[size_t(i)] = engine::Lerp(p.from, p.to, u);
      }
      Keep(out);
    }
    runs.push_back(MicrosSince(t0) * 1000 / (10.0 * kTweens));
  }
  f.lerpNs = Median(runs);
  return f;
}

/// Median milliseconds from asking for the level again to the end of the new scene's first frame.
double LoadMillis(int pack, int level, const std::string& saveDir) {
  std::filesystem::remove_all(saveDir);
  std::filesystem::create_directories(saveDir);
  std::vector<double> loads;
  {
    Play p(pack, level, saveDir);
    for (int i = 0; i < 15; ++i) {
      auto t0 = Clock::now();
      p.engine->LoadScene(p.engine->activeSceneIndex());
      p.Frame();  // the load takes effect at the end of this frame
      p.Frame();  // the new scene's first frame
      loads.push_back(MicrosSince(t0) / 1000);
      p.Wait(0.25f);
    }
  }
  std::filesystem::remove_all(saveDir);
  return Median(loads);
}

}  // namespace

// With names given (frame, allocations, tweens, load), only those rows are measured: for a
// profiler's run.
int main(int argc, char** argv) {
  const int kBigPack = 3, kBigLevel = 9;  // pack 4 level 10, the biggest level
  std::vector<Row> rows;
  auto wanted = [&](const char* name) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
      if (std::string(argv[i]) == name) return true;
    return false;
  };

  if (wanted("frame")) {
    double big = FrameMicros(kBigPack, kBigLevel);
    double first = FrameMicros(0, 0);
    rows.push_back({"headless frame, biggest level (pack 4 level 10)", Fmt("%.0f us", big), "-",
                    Fmt("%.2f %% of 8.33 ms", 100 * big / kFrameBudgetUs), "<= 83 us (1 %)",
                    big <= kFrameBudgetUs / 100});
    rows.push_back({"headless frame, level 1", Fmt("%.0f us", first), "-",
                    Fmt("%.2f %% of 8.33 ms", 100 * first / kFrameBudgetUs), "<= 83 us (1 %)",
                    first <= kFrameBudgetUs / 100});
  }

  if (wanted("allocations")) {
    AllocationFigures a = CountAllocations(kBigPack, kBigLevel);
    auto allocRow = [&](const std::string& what, double v, const std::string& shown) {
      rows.push_back({"heap allocations per steady frame, " + what, shown, "0", "-", "0", v == 0});
    };
    allocRow("level idle", a.idle, Fmt("%.0f", a.idle));
    allocRow("card dragged", a.dragMax,
             a.dragMin == a.dragMax ? Fmt("%.0f", a.dragMax)
                                    : Fmt("%.0f", a.dragMin) + "-" + Fmt("%.0f", a.dragMax));
    allocRow("win sequence", a.win, Fmt("%.0f", a.win));
    allocRow("coin burst", a.burst, Fmt("%.0f", a.burst));
  }

  if (wanted("tweens")) {
    TweenFigures t = TweenCost();
    rows.push_back({"tween update, 1,000 running tweens", Fmt("%.2f ns/tween", t.perTweenNs),
                    Fmt("%.2f ns", t.lerpNs), Fmt("%.1f x", t.perTweenNs / t.lerpNs), "<= 3 x",
                    t.perTweenNs <= 3 * t.lerpNs});
  }

  if (wanted("load")) {
    // The save folder on the build's own disk, and the same load with it in memory.
    std::string pid = std::to_string(getpid());
    std::string disk = (std::filesystem::current_path() / ("bench-saves-" + pid)).string();
    std::string memory = "/dev/shm/placecards-bench-saves-" + pid;
    double onDisk = LoadMillis(kBigPack, kBigLevel, disk);
    double inMemory = std::filesystem::exists("/dev/shm") ? LoadMillis(kBigPack, kBigLevel, memory)
                                                          : LoadMillis(kBigPack, kBigLevel, "");
    rows.push_back({"level load (request -> first frame), save folder on disk",
                    Fmt("%.2f ms", onDisk), Fmt("%.2f ms", inMemory),
                    Fmt("%.1f x", onDisk / inMemory), "<= 1.5 ms", onDisk <= 1.5});
  }

  if (wanted("daily")) {
    // Today's puzzle is made while the transition's curtain covers the level scene's load: the
    // slowest day of a week (every size it takes) against one 60 Hz frame.
    GameContent& content = *Shipped();
    const int monday = PlayDays::DayNumber(2026, 12, 21);
    double slowest = 0, total = 0;
    for (int d = 0; d < 7; ++d) {
      Set(content.modes.today, monday + d);
      std::string error;
      // Processor time: on a machine shared with other work the wall clock counts their turns.
      const std::clock_t t0 = std::clock();
      int pack = MadeLevels::Make(content, PlayModeValues::kDaily, error);
      Keep(pack);
      const double ms = 1000.0 * static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
      slowest = std::max(slowest, ms);
      total += ms;
    }
    rows.push_back({"daily puzzle made and read, slowest day of a week, CPU time (mean " +
                        Fmt("%.1f ms)", total / 7),
                    Fmt("%.1f ms", slowest), "-", Fmt("%.0f %% of 16.7 ms", slowest * 6),
                    "<= 16.7 ms (a 60 Hz frame)", slowest <= 1000.0 / 60});
  }

  Print(rows);
  return 0;
}
