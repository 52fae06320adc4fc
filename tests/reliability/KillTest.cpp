// The game killed while it plays: at random moments, and at every step of a save's write. After
// each kill the next start loads, every saved value is the one from before the last write or
// after it, and every won level has its stars and its reward.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "game/GameFixture.hpp"
#include "reliability/Figures.hpp"

namespace fs = std::filesystem;

namespace {

class KillTest : public GameFixture {
 protected:
  struct Tally {
    int kills = 0;
    int wins = 0;
    int lost = 0;
  };
  /// What the child says over the pipe: "B <doc>" when a save.json write is about to replace the
  /// file, "D" once it has.
  struct Heard {
    std::string done;     // the last document known to be in place
    std::string pending;  // a document whose rename may or may not have happened
  };

  static std::string OneLine(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    return j.is_discarded() ? std::string("<bad>") : j.dump();
  }

  /// In the child: plays level after level of the first pack, winning each with the key C and
  /// moving on with Next, for ever; `dieAt` > 0 kills itself at that write step of that write.
  [[noreturn]] void Child(int pipeFd, int dieAtWrite, engine::Storage::WriteStep dieAtStep) {
    int writes = 0;
    Boot([&] {
      engine::Storage& storage = engine::Storage::Of(*engine);
      storage.SetFaultHook([=, &writes](engine::Storage::WriteStep step, const std::string& temp) {
        if (fs::path(temp).filename().string().rfind("save.json", 0) != 0) return true;
        if (step == engine::Storage::WriteStep::kTempSynced) {
          ++writes;
          std::ifstream in(temp, std::ios::binary);
          std::stringstream s;
          s << in.rdbuf();
          const std::string msg = "B " + OneLine(s.str()) + "\n";
          if (::write(pipeFd, msg.data(), msg.size()) < 0) ::_exit(3);
        }
        if (step == engine::Storage::WriteStep::kRenamed) {
          if (::write(pipeFd, "D\n", 2) < 0) ::_exit(3);
        }
        if (dieAtWrite > 0 && writes == dieAtWrite && step == dieAtStep) ::raise(SIGKILL);
        return true;
      });
    });
    for (;;) {
      if (Scene() != 1) {
        Wait(0.5f);
        continue;
      }
      if (!WaitUntil([&] { return !lm().Icons.empty(); }, 5)) continue;
      if (pv().currentLevel->Value() >= 8) {
        Wait(1.0f);  // far enough: keeps still until killed
        continue;
      }
      WinWithKeyC();
      if (!TapButton("NextButton", 15)) continue;
      WaitForSceneLoad(0.3f);
    }
  }

  /// Reads what the child said until it is gone.
  static Heard Listen(int fd) {
    Heard h;
    std::string buffer;
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n <= 0) break;
      buffer.append(chunk, static_cast<size_t>(n));
    }
    std::istringstream lines(buffer);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("B ", 0) == 0) h.pending = line.substr(2);
      if (line == "D") {
        h.done = h.pending;
        h.pending.clear();
      }
    }
    return h;
  }

  /// One run of the child, killed after `ms` (or by its own hook). Returns what to check.
  Heard RunAndKill(int ms, int dieAtWrite, engine::Storage::WriteStep step) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      Child(fds[1], dieAtWrite, step);
    }
    ::close(fds[1]);
    // The child's messages are drained while it runs, so its writes never block on the pipe.
    Heard heard;
    std::thread reader([&] { heard = Listen(fds[0]); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reader.join();
    ::close(fds[0]);
    // The child never ends by itself: anything but a kill is a crash.
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(killed) << "the game ended by itself, status " << status;
    return heard;
  }

  /// After a kill: the file is the last write or the one before, its values agree with each
  /// other, and the next start loads it without a word of damage.
  void Check(const Heard& heard, const std::string& before, Tally& f) {
    const fs::path file = fs::path(saveDir) / engine::SaveFile::kFileName;
    std::string onDisk;
    if (fs::exists(file)) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      onDisk = OneLine(s.str());
    }
    const std::string last = heard.done.empty() ? before : heard.done;
    const bool known = onDisk == last || (!heard.pending.empty() && onDisk == heard.pending);
    EXPECT_TRUE(known) << "on disk: " << onDisk << "\nlast: " << last
                       << "\npending: " << heard.pending;
    if (!known) ++f.lost;
    // The next start.
    ASSERT_NO_FATAL_FAILURE(Boot());
    Frame();
    int errors = 0;
    for (auto& l : engine::Log::Of(*engine).lines())
      if (l.text.find("damaged") != std::string::npos ||
          l.text.find("could not") != std::string::npos)
        ++errors;
    EXPECT_EQ(errors, 0);
    if (errors) ++f.lost;
    if (!onDisk.empty()) {
      nlohmann::json doc = nlohmann::json::parse(onDisk, nullptr, false);
      ASSERT_TRUE(doc.is_object()) << onDisk;
      auto get = [&](const char* key, int fallback) {
        return doc.contains(key) && doc[key].is_number_integer() ? doc[key].get<int>() : fallback;
      };
      // Every win was with three hearts: its stars and its reward come with it.
      const int won = get("DataCurrentLevel", 0);
      const bool whole = get("DataPack1LastPlayed", 1) == won + 1 &&
                         get("DataStars", 0) == 3 * won &&
                         get("DataCoins", 150) == 150 + content->catalogue.R3 * won;
      EXPECT_TRUE(whole) << onDisk;
      if (!whole) ++f.lost;
      f.wins = std::max(f.wins, won);
    }
    Quit();
  }

  std::string DiskNow() {
    const fs::path file = fs::path(saveDir) / engine::SaveFile::kFileName;
    if (!fs::exists(file)) return "";
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return OneLine(s.str());
  }
  void FreshFolderWhenFarEnough() {
    nlohmann::json doc =
        nlohmann::json::parse(DiskNow().empty() ? "{}" : DiskNow(), nullptr, false);
    if (doc.is_object() && doc.value("DataCurrentLevel", 0) >= 8) {
      for (auto& e : fs::directory_iterator(saveDir))
        fs::remove_all(e.path());
    }
  }
};

TEST_F(KillTest, RandomKillsWhilePlayingLoseNothing) {
  const int kills = FigureFromEnv("PC_KILLS", 3);
  std::mt19937 random(1234);
  Tally f;
  for (int i = 0; i < kills; ++i) {
    FreshFolderWhenFarEnough();
    const std::string before = DiskNow();
    const Heard heard = RunAndKill(std::uniform_int_distribution<int>(300, 4000)(random), 0,
                                   engine::Storage::WriteStep::kTempWritten);
    ++f.kills;
    Check(heard, before, f);
  }
  ReportRow("kill test: random SIGKILLs while playing",
            "kills " + std::to_string(f.kills) + ", furthest level " + std::to_string(f.wins) +
                ", lost " + std::to_string(f.lost));
}

TEST_F(KillTest, AKillAtEveryStepOfAWriteLosesNothing) {
  const int writes = FigureFromEnv("PC_KILL_WRITES", 1);
  const engine::Storage::WriteStep steps[] = {
      engine::Storage::WriteStep::kTempWritten, engine::Storage::WriteStep::kTempSynced,
      engine::Storage::WriteStep::kRenamed, engine::Storage::WriteStep::kFolderSynced};
  Tally f;
  for (int n = 1; n <= writes; ++n)
    for (auto step : steps) {
      for (auto& e : fs::directory_iterator(saveDir))
        fs::remove_all(e.path());
      const Heard heard = RunAndKill(60000, n, step);
      ++f.kills;
      Check(heard, "", f);
    }
  ReportRow("kill test: at each fsync and rename of the first writes",
            "kills " + std::to_string(f.kills) + ", lost " + std::to_string(f.lost));
}

}  // namespace
