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
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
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

#include "BenchSupport.hpp"

namespace {

using bench::Clock;
using bench::g_allocations;
using bench::Keep;
using bench::Median;
using bench::MicrosSince;

constexpr float kStep = 1.0f / 60.0f;
constexpr double kFrameBudgetUs = 1e6 / 120.0;  // a 120 Hz display's frame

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
  double perTweenNs = 0, plainNs = 0;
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

  // The floor: the same cards moved to the same places by a plain loop over their values, time
  // over duration and a lerp, each result written to its card as the tweens write it.
  struct Plain {
    engine::Vec3 from, to;
    float elapsed, duration;
  };
  std::vector<Plain> plain(kTweens);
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
        ts[size_t(i)]->SetPosition(engine::Lerp(p.from, p.to, u));
      }
    }
    runs.push_back(MicrosSince(t0) * 1000 / (10.0 * kTweens));
  }
  f.plainNs = Median(runs);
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

struct LogFigures {
  double quietNs = 0, echoNs = 0, floorNs = 0;
};

/// A drag logs "Dragging on" at every pointer move: the cost of one such line, kept and not
/// echoed (automation, tests), kept and echoed to standard error (here /dev/null, as a window
/// started from a desktop writes it nowhere anyone reads), beside keeping a copy of the text.
LogFigures LogCost() {
  constexpr int kLines = 100000;
  const std::string text = "Dragging on";
  LogFigures f;
  auto perLine = [&](bool echo) {
    engine::Engine e;
    engine::Log& log = engine::Log::Of(e);
    log.SetEcho(echo);
    std::vector<double> runs;
    for (int r = 0; r < 9; ++r) {
      auto t0 = Clock::now();
      for (int i = 0; i < kLines; ++i)
        log.Info(text);
      runs.push_back(MicrosSince(t0) * 1000 / kLines);
    }
    return Median(runs);
  };
  f.quietNs = perLine(false);
  std::fflush(stderr);
  const int saved = dup(2);
  if (FILE* null = std::fopen("/dev/null", "w")) {
    dup2(fileno(null), 2);
    std::fclose(null);
    f.echoNs = perLine(true);
    dup2(saved, 2);
  }
  close(saved);
  std::vector<double> runs;
  for (int r = 0; r < 9; ++r) {
    std::vector<std::string> kept;
    auto t0 = Clock::now();
    for (int i = 0; i < kLines; ++i)
      kept.push_back(text);
    Keep(kept);
    runs.push_back(MicrosSince(t0) * 1000 / kLines);
  }
  f.floorNs = Median(runs);
  return f;
}

// ---- the window, on a virtual X screen with Mesa's software renderer ----

/// A virtual X screen started for the window rows, ended (by its id) when the table is done.
class VirtualScreen {
 public:
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      // Its notes about display numbers already taken are not the table's.
      if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 2);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1200x2500x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[32] = {0};
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (pid_ < 0 || n <= 0) return false;
    display_ = ":" + std::string(buf, static_cast<size_t>(n));
    while (!display_.empty() && (display_.back() == '\n' || display_.back() == ' '))
      display_.pop_back();
    return true;
  }
  ~VirtualScreen() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

/// The environment every window program runs with: the virtual screen, software GL.
std::string WindowEnv(const std::string& display) {
  return "env DISPLAY=" + display + " LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ";
}

/// Runs `cmd` and reads its "name value" lines.
std::map<std::string, double> Figures(const std::string& cmd) {
  std::map<std::string, double> out;
  if (FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r")) {
    char name[64];
    double v;
    char line[256];
    while (std::fgets(line, sizeof line, p))
      if (std::sscanf(line, "%63s %lf", name, &v) == 2) out[name] = v;
    pclose(p);
  }
  return out;
}

/// Milliseconds from starting `cmd` to "first frame shown" on its standard error; the program is
/// then ended by its id. Negative when it never says so.
double MillisToFirstFrame(const std::string& cmd) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 2);
    if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 1);
    execl("/bin/sh", "sh", "-c", ("exec " + cmd).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string seen;
  double ms = -1;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) {
    seen.append(buf, static_cast<size_t>(n));
    if (seen.find("first frame shown") != std::string::npos) {
      ms = MicrosSince(t0) / 1000;
      break;
    }
  }
  close(fds[0]);
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  return ms;
}

double MedianStart(const std::string& cmd, int runs) {
  std::vector<double> v;
  for (int i = 0; i < runs; ++i) {
    double ms = MillisToFirstFrame(cmd);
    if (ms >= 0) v.push_back(ms);
  }
  return v.empty() ? -1 : Median(v);
}

std::string Dir(const char* argv0) {
  std::string d = std::filesystem::absolute(argv0).parent_path().string();
  return d;
}

}  // namespace

// With names given (frame, allocations, tweens, log, load, daily, window, browser), only those rows
// are measured: for a profiler's run.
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
                    Fmt("%.2f ns", t.plainNs), Fmt("%.1f x", t.perTweenNs / t.plainNs), "<= 3 x",
                    t.perTweenNs <= 3 * t.plainNs});
  }

  if (wanted("log")) {
    LogFigures l = LogCost();
    const double budget = kFrameBudgetUs * 1000;  // ns
    rows.push_back({"a log line (\"Dragging on\", every pointer move of a drag), kept",
                    Fmt("%.0f ns", l.quietNs), Fmt("a kept copy of the text: %.0f ns", l.floorNs),
                    Fmt("%.3f %% of 8.33 ms", 100 * l.quietNs / budget), "<= 0.1 % of 8.33 ms",
                    l.quietNs <= budget / 1000});
    rows.push_back({"a log line, kept and echoed to standard error", Fmt("%.0f ns", l.echoNs),
                    Fmt("a kept copy of the text: %.0f ns", l.floorNs),
                    Fmt("%.3f %% of 8.33 ms", 100 * l.echoNs / budget), "<= 0.1 % of 8.33 ms",
                    l.echoNs <= budget / 1000});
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

  if (wanted("window")) {
    VirtualScreen screen;
    if (!screen.Start()) {
      std::fprintf(stderr, "bench: no virtual X screen (Xvfb), so no window rows\n");
    } else {
      const std::string env = WindowEnv(screen.display());
      const std::string helper = Dir(argv[0]) + "/bench_WindowFigures";
      std::map<std::string, double> first;
      struct Peak {
        std::string size;
        double game, bare, triangle;
      };
      std::vector<Peak> peaks;
      for (const char* size : {"540x960", "1080x2400"}) {
        std::map<std::string, double> bare = Figures(env + helper + " bare " + size);
        std::map<std::string, double> triangle = Figures(env + helper + " triangle " + size);
        std::map<std::string, double> game = Figures(env + helper + " level " + size);
        if (first.empty())
          first = game, first["bare_frame_ms"] = bare["frame_ms"],
          first["bare_peak_kb"] = bare["peak_kb"], first["bare_allocations"] = bare["allocations"];
        const std::string at = std::string(" at ") + size;
        peaks.push_back({size, game["peak_kb"], bare["peak_kb"], triangle["peak_kb"]});
        rows.push_back({"window frame, biggest level, view moving (poll -> swap)" + at,
                        Fmt("%.1f ms", game["frame_ms"]),
                        "clear + swap " + Fmt("%.2f ms", bare["frame_ms"]),
                        Fmt("%.0f x", game["frame_ms"] / bare["frame_ms"]), "<= 8.33 ms",
                        game["frame_ms"] <= 8.33});
        // What the frame costs the processor, the software renderer's threads included: on a
        // phone, the battery's share.
        rows.push_back({"processor time of that frame, all threads" + at,
                        Fmt("%.1f ms", game["frame_cpu_ms"]),
                        "clear + swap " + Fmt("%.2f ms", bare["frame_cpu_ms"]),
                        Fmt("%.0f x", game["frame_cpu_ms"] / bare["frame_cpu_ms"]), "-", true});
        // The part of it on the calling thread, which the software renderer's vertex work and
        // triangle sorting run on alone: it bounds the frame however many threads shade.
        rows.push_back({"of which the calling thread" + at,
                        Fmt("%.1f ms", game["frame_main_thread_ms"]),
                        "clear + swap " + Fmt("%.2f ms", bare["frame_main_thread_ms"]),
                        Fmt("%.1f x", game["frame_main_thread_ms"] / bare["frame_main_thread_ms"]),
                        "-", true});
        rows.push_back(
            {"draw calls per window frame" + at + " (" + Fmt("%.0f triangles)", game["triangles"]),
             Fmt("%.0f", game["draw_calls"]), "-", "-", "<= 40", game["draw_calls"] <= 40});
        rows.push_back({"window frame when nothing moves" + at, Fmt("%.2f ms", game["idle_ms"]),
                        "clear + swap " + Fmt("%.2f ms", bare["frame_ms"]),
                        Fmt("%.2f x", game["idle_ms"] / bare["frame_ms"]), "<= 2 x the bare frame",
                        game["idle_ms"] <= 2 * bare["frame_ms"]});
      }
      rows.push_back(
          {"heap allocations per window frame (view moving, nothing moving)",
           Fmt("%.0f", first["allocations"]) + ", " + Fmt("%.0f", first["idle_allocations"]),
           Fmt("bare program: %.0f", first["bare_allocations"]), "-", "<= 10",
           std::max(first["allocations"], first["idle_allocations"]) <= 10});
      for (const Peak& p : peaks) {
        rows.push_back({"window peak memory, biggest level (" + p.size + ")",
                        Fmt("%.1f MB", p.game / 1024), Fmt("bare program: %.1f MB", p.bare / 1024),
                        Fmt("%.2f x", p.game / p.bare), "<= 1.3 x", p.game <= 1.3 * p.bare});
        // The software renderer compiles its drawing code on the first draw: the bare program
        // drawing a single one-colour triangle shows what that alone costs, beside the game.
        rows.push_back({"  the bare program drawing one triangle (" + p.size + "); the game is " +
                            Fmt("%.2f x it", p.game / p.triangle),
                        Fmt("%.1f MB", p.triangle / 1024),
                        Fmt("bare program: %.1f MB", p.bare / 1024),
                        Fmt("%.2f x", p.triangle / p.bare), "-", true});
      }
      // The game's own start (home screen, a fresh save folder) beside the bare program's.
      std::string saves = "/tmp/placecards-bench-start-" + std::to_string(getpid());
      std::filesystem::remove_all(saves);
      const std::string game =
          env + Dir(argv[0]) + "/../placecards --window 540x960 --save-dir " + saves;
      double gameMs = MedianStart(game, 5);
      double bareMs = MedianStart(env + helper + " bare 540x960", 5);
      std::filesystem::remove_all(saves);
      rows.push_back({"window start -> first presented frame", Fmt("%.0f ms", gameMs),
                      Fmt("bare SDL2 + GL ES 3: %.0f ms", bareMs), Fmt("%.1f x", gameMs / bareMs),
                      "<= 2 x", gameMs >= 0 && gameMs <= 2 * bareMs});
    }
  }

  if (wanted("browser")) {
    // The built site on the browser tests' emulated phone (see web/frame-bench.mjs), when
    // everything it needs is here.
    const std::filesystem::path src = std::filesystem::path(PC_DATA_DIR).parent_path();
    const char* siteEnv = std::getenv("PLACECARDS_SITE");
    const std::filesystem::path site = siteEnv ? siteEnv : src / "build" / "web" / "site";
    std::string missing;
    if (std::system("command -v node >/dev/null 2>&1") != 0)
      missing = "no node";
    else if (!std::filesystem::exists("/usr/lib/chromium/chromium") &&
             !std::filesystem::exists("/usr/bin/chromium") && !std::getenv("PLACECARDS_CHROMIUM"))
      missing = "no Chromium (apt install chromium)";
    else if (!std::filesystem::exists(src / "web" / "node_modules" / "playwright-core"))
      missing = "no test driver in web/node_modules (make test installs it)";
    else if (!std::filesystem::exists(site / "index.html"))
      missing = "no browser build in " + site.string() + " (make web)";
    if (!missing.empty()) {
      std::fprintf(stderr, "bench: %s, so no browser rows\n", missing.c_str());
    } else {
      std::map<std::string, double> b =
          Figures("cd " + (src / "web").string() + " && node frame-bench.mjs " + site.string());
      if (b.empty()) {
        std::fprintf(stderr, "bench: the browser's figures could not be taken\n");
      } else {
        for (const auto& [key, name] :
             {std::pair<std::string, std::string>{"level1", "level 1"}, {"big", "biggest level"}}) {
          const double moving = b[key + "_moving_ms"], idle = b[key + "_idle_ms"];
          rows.push_back({"browser frame, " + name + ", view dragged (360x800 at ratio 2; " +
                              Fmt("%.0f %% of frames late)", b[key + "_moving_late"]),
                          Fmt("%.1f ms", moving), "display refresh 16.7 ms",
                          Fmt("%.2f x", moving / (1000.0 / 60)), "<= 16.7 ms",
                          moving <= 1000.0 / 60 + 0.1});
          rows.push_back({"browser steady frame, " + name + ", nothing moving",
                          Fmt("%.1f ms", idle), "display refresh 16.7 ms",
                          Fmt("%.2f x", idle / (1000.0 / 60)), "<= 16.7 ms",
                          idle <= 1000.0 / 60 + 0.1});
        }
      }
    }
  }

  Print(rows);
  return 0;
}
