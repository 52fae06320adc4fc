// The real window under a virtual X screen with Mesa's software renderer: the game is played
// through X input events (xdotool) and its screenshots are checked. Skipped where Xvfb or
// xdotool is missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/Renderer.hpp"
#include "support/TestPaths.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWinW = 540, kWinH = 960;

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Slurp(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

int Shell(const std::string& cmd) {
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string Output(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p))
      out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
    out.pop_back();
  return out;
}

void Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
}

/// Waits until `pred` holds, up to `seconds`.
template <class F>
bool WaitFor(double seconds, F pred) {
  auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (Clock::now() < end) {
    if (pred()) return true;
    Sleep(0.1);
  }
  return pred();
}

/// A background process started through the shell, its id kept so it is ended by id.
struct Process {
  pid_t pid = 0;
  ~Process() { Stop(); }
  /// Runs `cmd` with /bin/sh as a child of this process (so its exit code can be read).
  bool Start(const std::string& cmd) {
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return true;
  }
  bool Alive() const { return pid > 0 && kill(pid, 0) == 0 && !Exited(); }
  bool Exited() const {
    int st = 0;
    pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) {
      const_cast<Process*>(this)->status = st;
      const_cast<Process*>(this)->done = true;
    }
    return done;
  }
  /// Asks it to stop (SIGTERM) and waits; the exit code, or -1.
  int Stop(double seconds = 10) {
    if (pid <= 0) return -1;
    if (!Exited()) kill(pid, SIGTERM);
    if (!WaitFor(seconds, [&] { return Exited(); })) {
      kill(pid, SIGKILL);
      WaitFor(2, [&] { return Exited(); });
    }
    pid = 0;
    return done && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int status = 0;
  bool done = false;
};

class WindowSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* t : {"Xvfb", "xdotool"})
      if (!Have(t)) GTEST_SKIP() << t << " is not installed";
    work_ = fs::temp_directory_path() / ("pc_window_smoke_" + std::to_string(getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
    // A display of our own; Xvfb picks a free number and tells it on the given descriptor.
    ASSERT_TRUE(
        xvfb_.Start("exec Xvfb -displayfd 1 -screen 0 1280x1700x24 +extension GLX "
                    "-nolisten tcp > " +
                    (work_ / "display").string() + " 2> " + (work_ / "xvfb.log").string()));
    ASSERT_TRUE(WaitFor(20, [&] { return !Slurp(work_ / "display").empty(); }))
        << "Xvfb did not start: " << Slurp(work_ / "xvfb.log");
    display_ = ":" + Output("cat " + (work_ / "display").string());
    // Software GL, no sound device, and the drivers' own leaks are none of ours.
    env_ = "DISPLAY=" + display_ +
           " LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy "
           "ASAN_OPTIONS=detect_leaks=0 ";
  }
  void TearDown() override {
    game_.Stop();
    xvfb_.Stop();
    if (!HasFailure()) fs::remove_all(work_);
  }

  /// Starts the game's window with a save folder of its own.
  void StartGame(const fs::path& save) {
    fs::create_directories(save);
    log_ = save / "game.log";
    ASSERT_TRUE(game_.Start("exec env " + env_ + GameBinary() + " --save-dir " + save.string() +
                            " --window 540x960 > /dev/null 2> " + log_.string()));
    window_ = Output("env " + env_ +
                     "timeout 60 xdotool search --sync --onlyvisible --name "
                     "'^Placecards$' | head -n 1");
    ASSERT_FALSE(window_.empty()) << "no window appeared:\n" << Slurp(log_);
    X("windowfocus --sync " + window_);
    // The mouse rests inside the window, so keys go to it.
    X("mousemove --window " + window_ + " 270 480");
  }

  int X(const std::string& args) { return Shell("env " + env_ + "xdotool " + args); }

  /// Logical pixels (1080 x 1920, y up) to the window's pixels.
  std::string At(double x, double y) const {
    return std::to_string(static_cast<int>(x * kWinW / 1080)) + " " +
           std::to_string(static_cast<int>((1920 - y) * kWinH / 1920));
  }

  int Count(const std::string& text) const {
    std::string log = Slurp(log_);
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
      ++n;
    return n;
  }

  /// F12, then the path the game saved the picture to.
  std::string Screenshot(const std::string& keep) {
    int before = Count("Screenshot saved to ");
    X("key --window " + window_ + " F12");
    bool ok = WaitFor(20, [&] { return Count("Screenshot saved to ") > before; });
    EXPECT_TRUE(ok) << "no screenshot was saved:\n" << Slurp(log_);
    if (!ok) return "";
    std::string log = Slurp(log_);
    size_t at = log.rfind("Screenshot saved to ");
    std::string path = log.substr(at + 20, log.find('\n', at) - at - 20);
    fs::path out = work_ / keep;
    fs::copy_file(path, out, fs::copy_options::overwrite_existing);
    // Kept where the README shows them from.
    if (const char* dir = std::getenv("PLACECARDS_SCREENSHOT_DIR"))
      fs::copy_file(path, fs::path(dir) / keep, fs::copy_options::overwrite_existing);
    return out.string();
  }

  /// Screenshots until `settled` holds for one (the scene may still be behind the transition's
  /// curtain on a slow machine), for up to `seconds`; the last one taken.
  template <class F>
  std::string SettledScreenshot(const std::string& keep, F settled, double seconds = 40) {
    auto end = Clock::now() + std::chrono::seconds(static_cast<int>(seconds));
    std::string path;
    do {
      path = Screenshot(keep);
      if (path.empty() || settled(path)) return path;
      Sleep(1);
    } while (Clock::now() < end);
    return path;
  }

  fs::path work_;
  std::string display_, env_, window_;
  fs::path log_;
  Process xvfb_, game_;
};

/// How varied a picture is: distinct colours (5 bits a channel) and the spread of its brightness.
struct Variety {
  size_t colours = 0;
  double spread = 0;
};

Variety VarietyOf(const engine::Bitmap& b) {
  std::set<uint32_t> colours;
  double sum = 0, sq = 0;
  const size_t n = b.rgba.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &b.rgba[i * 4];
    colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    sum += l;
    sq += l * l;
  }
  double mean = n ? sum / n : 0, sd = n ? std::sqrt(std::max(0.0, sq / n - mean * mean)) : 0;
  return {colours.size(), sd};
}

bool LooksDrawn(const std::string& path) {
  engine::Bitmap b = engine::ReadPng(path);
  if (b.empty()) return false;
  Variety v = VarietyOf(b);
  return v.colours > 200 && v.spread > 12;
}

/// A picture as the player would see it: the window's size and something drawn on it.
void ExpectAPicture(const std::string& path, const char* what) {
  engine::Bitmap b = engine::ReadPng(path);
  ASSERT_FALSE(b.empty()) << what << ": no readable PNG at " << path;
  EXPECT_EQ(b.width, kWinW) << what;
  EXPECT_EQ(b.height, kWinH) << what;
  Variety v = VarietyOf(b);
  EXPECT_GT(v.colours, 200u) << what << " looks blank";
  EXPECT_GT(v.spread, 12) << what << " looks blank";
}

double Changed(const std::string& a, const std::string& b) {
  engine::Bitmap x = engine::ReadPng(a), y = engine::ReadPng(b);
  if (x.rgba.size() != y.rgba.size() || x.empty()) return 0;
  size_t n = 0;
  for (size_t i = 0; i < x.rgba.size(); i += 4)
    if (std::abs(x.rgba[i] - y.rgba[i]) + std::abs(x.rgba[i + 1] - y.rgba[i + 1]) +
            std::abs(x.rgba[i + 2] - y.rgba[i + 2]) >
        60)
      ++n;
  return static_cast<double>(n) / (x.rgba.size() / 4);
}

/// Ink of a name written over a seated figure: the cream the names are written in, counted in
/// `b` within `halfW` x `halfH` logical pixels of the logical point (`x`, `y`).
int CreamAround(const engine::Bitmap& b, double x, double y, double halfW, double halfH) {
  int n = 0;
  const double sx = static_cast<double>(b.width) / 1080, sy = static_cast<double>(b.height) / 1920;
  for (int py = static_cast<int>((1920 - y - halfH) * sy); py < (1920 - y + halfH) * sy; ++py)
    for (int px = static_cast<int>((x - halfW) * sx); px < (x + halfW) * sx; ++px) {
      if (px < 0 || py < 0 || px >= b.width || py >= b.height) continue;
      const uint8_t* p = &b.rgba[(static_cast<size_t>(py) * b.width + px) * 4];
      if (p[0] > 225 && p[1] > 215 && p[2] > 190 && p[0] - p[2] < 50) ++n;
    }
  return n;
}

/// Where the first card, its right seat and the name card over that seat are on the logical
/// screen, asked of the headless game in the same state (the layout does not depend on the frame
/// rate).
bool ProbeLevel(const fs::path& work, double card[2], double seat[2], double name[2]) {
  fs::path save = work / "probe-save", cmds = work / "probe.jsonl", out = work / "probe.out";
  fs::create_directories(save);
  std::ofstream(cmds) << "{\"cmd\":\"wait\",\"seconds\":5}\n"
                         "{\"cmd\":\"find\",\"type\":\"DraggableObject\"}\n"
                         "{\"cmd\":\"find\",\"type\":\"Slots\"}\n"
                         "{\"cmd\":\"find\",\"type\":\"Text\"}\n"
                         "{\"cmd\":\"quit\"}\n";
  Shell("ASAN_OPTIONS=detect_leaks=0 " + GameBinary() + " --headless --automation --save-dir " +
        save.string() + " < " + cmds.string() + " > " + out.string() + " 2> " +
        (work / "probe.log").string());
  std::ifstream f(out);
  std::string line;
  std::vector<nlohmann::json> answers;
  while (std::getline(f, line))
    answers.push_back(nlohmann::json::parse(line, nullptr, false));
  if (answers.size() < 4) return false;
  const nlohmann::json& cards = answers[1]["objects"];
  const nlohmann::json& seats = answers[2]["objects"];
  if (!cards.is_array() || !seats.is_array()) return false;
  // The first card of the tray: the leftmost shown card.
  const nlohmann::json* best = nullptr;
  for (const auto& c : cards)
    if (c.value("active", false) && c["screen"].is_array() &&
        (!best || c["screen"][0].get<double>() < (*best)["screen"][0].get<double>()))
      best = &c;
  if (!best) return false;
  card[0] = (*best)["screen"][0];
  card[1] = (*best)["screen"][1];
  const nlohmann::json& correct = (*best)["fields"]["CorrectSlot"];
  for (const auto& s : seats)
    if (correct.is_object() && s["id"] == correct["id"] && s["screen"].is_array()) {
      seat[0] = s["screen"][0];
      seat[1] = s["screen"][1];
      // The seat's name card: the hidden "Name" label straight above it.
      double best = 1e9;
      for (const auto& t : answers[3]["objects"]) {
        if (t.value("name", "") != "Name" || t.value("active", true) || !t["screen"].is_array())
          continue;
        const double dx = std::abs(t["screen"][0].get<double>() - seat[0]);
        if (t["screen"][1].get<double>() > seat[1] && dx < best) {
          best = dx;
          name[0] = t["screen"][0];
          name[1] = t["screen"][1];
        }
      }
      return best < 60;
    }
  return false;
}

}  // namespace

TEST_F(WindowSmoke, ALevelIsPlayedThroughRealInputAndTheWinPanelShows) {
  double card[2], seat[2], name[2];
  ASSERT_TRUE(ProbeLevel(work_, card, seat, name))
      << "the level has no card and seat to play:\n"
      << Slurp(work_ / "probe.out") << Slurp(work_ / "probe.log");
  ASSERT_NO_FATAL_FAILURE(StartGame(work_ / "level-save"));
  // A new player goes straight into the first level; let its cards and hints arrive (a slow
  // software renderer may take a while to get there).
  ASSERT_TRUE(WaitFor(60, [&] { return Count("Rerouted Scene Loaded") > 0; })) << Slurp(log_);
  Sleep(5);
  ASSERT_TRUE(game_.Alive()) << Slurp(log_);
  // Shot once the transition's curtain has gone, so the drag meets the cards, not the curtain.
  std::string level = SettledScreenshot("level.png", LooksDrawn);
  ExpectAPicture(level, "the level");

  // Drag the first card onto its seat as a player would: press, move in steps, let go.
  X("mousemove --window " + window_ + " " + At(card[0], card[1]) + " mousedown 1");
  Sleep(0.3);
  for (int i = 1; i <= 12; ++i) {
    double t = i / 12.0;
    X("mousemove --window " + window_ + " " +
      At(card[0] + (seat[0] - card[0]) * t, card[1] + (seat[1] - card[1]) * t));
    Sleep(0.08);
  }
  Sleep(0.6);
  X("mouseup 1");
  Sleep(2.5);
  EXPECT_GE(Count("P- down"), 1) << Slurp(log_);
  EXPECT_GE(Count("Dragging on"), 1) << "the drag never reached the card";
  EXPECT_GE(Count("P- up"), 1);
  // Shot once the happy bubble has gone from over the name (a slow renderer takes longer).
  std::string placed = SettledScreenshot(
      "placed.png",
      [&](const std::string& path) {
        return CreamAround(engine::ReadPng(path), name[0], name[1], 110, 30) > 40;
      },
      20);
  EXPECT_GT(Changed(level, placed), 0.01) << "nothing changed on screen after the placement";
  // The seated figure's name is written on the ribbon over it: cream ink where the name is, on
  // a ribbon that was not there before.
  {
    const engine::Bitmap before = engine::ReadPng(level), after = engine::ReadPng(placed);
    const int inkBefore = CreamAround(before, name[0], name[1], 110, 30);
    const int inkAfter = CreamAround(after, name[0], name[1], 110, 30);
    EXPECT_GT(inkAfter, 40) << "the ribbon over the seated figure carries no name at " << name[0]
                            << ", " << name[1];
    EXPECT_GT(inkAfter, inkBefore + 30) << "the name's ink was there before the figure sat";
  }

  // The development key C completes the level; the win panel follows 1.25 s later.
  X("key --window " + window_ + " c");
  ASSERT_TRUE(WaitFor(15, [&] { return Count("Level Completed") > 0; })) << Slurp(log_);
  Sleep(4);
  std::string win = SettledScreenshot("win.png", LooksDrawn);
  ExpectAPicture(win, "the win panel");
  EXPECT_GT(Changed(placed, win), 0.05) << "the win panel did not show";

  // Told to stop, the game closes cleanly.
  EXPECT_EQ(game_.Stop(), 0) << Slurp(log_);
}

TEST_F(WindowSmoke, TheHomeScreenShowsThePacksAndEscapeQuits) {
  fs::path save = work_ / "home-save";
  fs::create_directories(save);
  // A returning player: the tutorial was seen, so the home screen lists the packs.
  std::ofstream(save / "prefs.json") << "{\"Tut\": 1}\n";
  ASSERT_NO_FATAL_FAILURE(StartGame(save));
  Sleep(5);
  ASSERT_TRUE(game_.Alive()) << Slurp(log_);
  std::string home = SettledScreenshot("home.png", LooksDrawn);
  ExpectAPicture(home, "the home screen");
  X("key --window " + window_ + " Escape");
  EXPECT_TRUE(WaitFor(15, [&] { return game_.Exited(); })) << "Escape on the home screen quits";
  EXPECT_EQ(game_.Stop(), 0) << Slurp(log_);
}

TEST_F(WindowSmoke, AResizedTallWindowIsFilledToItsEdgesWithNoBars) {
  fs::path save = work_ / "resize-save";
  fs::create_directories(save);
  std::ofstream(save / "prefs.json") << "{\"Tut\": 1}\n";
  ASSERT_NO_FATAL_FAILURE(StartGame(save));
  Sleep(3);
  // A 20:9 phone's shape: the logical screen becomes 1080 x 2400 and fills it.
  X("windowsize --sync " + window_ + " 720 1600");
  Sleep(2);
  std::string tall = SettledScreenshot("tall.png", [](const std::string& p) {
    engine::Bitmap b = engine::ReadPng(p);
    return !b.empty() && b.height == 1600 && VarietyOf(b).colours > 60;
  });
  engine::Bitmap b = engine::ReadPng(tall);
  ASSERT_EQ(b.width, 720);
  ASSERT_EQ(b.height, 1600);
  // A bar would be the clear colour (near black) along an edge; the game's art never is.
  auto dark = [&](int x, int y) {
    const uint8_t* p = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
    return p[0] + p[1] + p[2] < 80;
  };
  int darkEdge = 0, edge = 0;
  for (int x = 0; x < 720; x += 9) {
    edge += 2;
    darkEdge += dark(x, 2) + dark(x, 1597);
  }
  for (int y = 0; y < 1600; y += 9) {
    edge += 2;
    darkEdge += dark(2, y) + dark(717, y);
  }
  EXPECT_LT(darkEdge, edge / 10) << "bars along the edges of " << tall;
  EXPECT_EQ(game_.Stop(), 0);
}
