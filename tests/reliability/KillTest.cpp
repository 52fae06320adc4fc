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
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "game/GameFixture.hpp"
#include "reliability/Figures.hpp"

namespace fs = std::filesystem;

namespace {

/// The two files of the save folder, each written on its own.
const char* const kFiles[] = {"save.json", "prefs.json"};

class KillTest : public GameFixture {
 protected:
  struct Tally {
    int kills = 0;
    int wins = 0;
    int lost = 0;
    int prefsWrites = 0;
  };
  /// What the child says over the pipe about one file: "B <file> <doc>" when a write is about
  /// to replace it, "D <file>" once it has.
  struct Heard {
    std::string done;     // the last document known to be in place
    std::string pending;  // a document whose rename may or may not have happened
    int writes = 0;
  };
  using HeardAll = std::map<std::string, Heard>;
  /// The documents on disk, by file ("" for a missing file).
  using Disk = std::map<std::string, std::string>;

  static std::string OneLine(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    return j.is_discarded() ? std::string("<bad>") : j.dump();
  }
  /// The file a write's temporary file replaces, when it is one of ours.
  static std::string FileOf(const std::string& temp) {
    const std::string name = fs::path(temp).filename().string();
    for (const char* f : kFiles)
      if (name.rfind(std::string(f) + ".tmp-", 0) == 0) return f;
    return "";
  }

  /// In the child: plays level after level of the first pack, winning each with the key C and
  /// moving on with Next, for ever; with `dieAtWrite` > 0 it kills itself at that step of that
  /// write of `dieFile`.
  [[noreturn]] void Child(int pipeFd, const std::string& dieFile, int dieAtWrite,
                          engine::Storage::WriteStep dieAtStep) {
    std::map<std::string, int> writes;
    Boot([&] {
      engine::Storage& storage = engine::Storage::Of(*engine);
      storage.SetFaultHook([=, &writes](engine::Storage::WriteStep step, const std::string& temp) {
        const std::string file = FileOf(temp);
        if (file.empty()) return true;
        if (step == engine::Storage::WriteStep::kTempSynced) {
          ++writes[file];
          std::ifstream in(temp, std::ios::binary);
          std::stringstream s;
          s << in.rdbuf();
          const std::string msg = "B " + file + " " + OneLine(s.str()) + "\n";
          if (::write(pipeFd, msg.data(), msg.size()) < 0) ::_exit(3);
        }
        if (step == engine::Storage::WriteStep::kRenamed) {
          const std::string msg = "D " + file + "\n";
          if (::write(pipeFd, msg.data(), msg.size()) < 0) ::_exit(3);
        }
        if (dieAtWrite > 0 && file == dieFile && writes[file] == dieAtWrite && step == dieAtStep)
          ::raise(SIGKILL);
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
  static HeardAll Listen(int fd) {
    HeardAll all;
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
      if (line.size() < 3) continue;
      const size_t space = line.find(' ', 2);
      const std::string file = line.substr(2, space == std::string::npos ? space : space - 2);
      Heard& h = all[file];
      if (line[0] == 'B' && space != std::string::npos) {
        h.pending = line.substr(space + 1);
        ++h.writes;
      }
      if (line[0] == 'D') {
        h.done = h.pending;
        h.pending.clear();
      }
    }
    return all;
  }

  /// One run of the child, killed after `ms` (or by its own hook). Returns what to check.
  HeardAll RunAndKill(int ms, const std::string& dieFile, int dieAtWrite,
                      engine::Storage::WriteStep step) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      Child(fds[1], dieFile, dieAtWrite, step);
    }
    ::close(fds[1]);
    // The child's messages are drained while it runs, so its writes never block on the pipe.
    HeardAll heard;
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

  /// After a kill: each file is its last write or the one before, the values agree with each
  /// other, and the next start loads them without a word of damage.
  void Check(const HeardAll& heard, const Disk& before, Tally& f) {
    const Disk onDisk = DiskNow();
    for (const char* file : kFiles) {
      const auto h = heard.find(file);
      const Heard none;
      const Heard& said = h == heard.end() ? none : h->second;
      const std::string last = said.done.empty() ? before.at(file) : said.done;
      const std::string& now = onDisk.at(file);
      const bool known = now == last || (!said.pending.empty() && now == said.pending);
      EXPECT_TRUE(known) << file << " on disk: " << now << "\nlast: " << last
                         << "\npending: " << said.pending;
      if (!known) ++f.lost;
    }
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
    const std::string& saved = onDisk.at("save.json");
    if (!saved.empty()) {
      nlohmann::json doc = nlohmann::json::parse(saved, nullptr, false);
      ASSERT_TRUE(doc.is_object()) << saved;
      auto get = [&](const char* key, int fallback) {
        return doc.contains(key) && doc[key].is_number_integer() ? doc[key].get<int>() : fallback;
      };
      // Every win was with three hearts: its stars and its reward come with it.
      const int won = get("DataCurrentLevel", 0);
      const bool whole = get("DataPack1LastPlayed", 1) == won + 1 &&
                         get("DataStars", 0) == 3 * won &&
                         get("DataCoins", 150) == 150 + content->catalogue.R3 * won;
      EXPECT_TRUE(whole) << saved;
      if (!whole) ++f.lost;
      f.wins = std::max(f.wins, won);
      // The preferences follow the save: the coins shown as the burst pays them never run
      // ahead of the coins saved at the win, nor the level number the win panel noted.
      nlohmann::json prefsDoc = nlohmann::json::parse(
          onDisk.at("prefs.json").empty() ? "{}" : onDisk.at("prefs.json"), nullptr, false);
      ASSERT_TRUE(prefsDoc.is_object()) << onDisk.at("prefs.json");
      const bool agree = prefsDoc.value("Coins", 0) <= get("DataCoins", 150) &&
                         prefsDoc.value("C_LevelNo", 0) <= won + 1;
      EXPECT_TRUE(agree) << onDisk.at("prefs.json") << "\n" << saved;
      if (!agree) ++f.lost;
    }
    Quit();
  }

  Disk DiskNow() {
    Disk d;
    for (const char* name : kFiles) {
      const fs::path file = fs::path(saveDir) / name;
      if (!fs::exists(file)) {
        d[name] = "";
        continue;
      }
      std::ifstream in(file, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      d[name] = OneLine(s.str());
    }
    return d;
  }
  void EmptyFolder() {
    for (auto& e : fs::directory_iterator(saveDir))
      fs::remove_all(e.path());
  }
  void FreshFolderWhenFarEnough() {
    const std::string saved = DiskNow().at("save.json");
    nlohmann::json doc = nlohmann::json::parse(saved.empty() ? "{}" : saved, nullptr, false);
    if (doc.is_object() && doc.value("DataCurrentLevel", 0) >= 8) EmptyFolder();
  }
};

TEST_F(KillTest, RandomKillsWhilePlayingLoseNothing) {
  const int kills = FigureFromEnv("PC_KILLS", 3);
  std::mt19937 random(1234);
  Tally f;
  for (int i = 0; i < kills; ++i) {
    FreshFolderWhenFarEnough();
    const Disk before = DiskNow();
    const HeardAll heard = RunAndKill(std::uniform_int_distribution<int>(300, 4000)(random), "", 0,
                                      engine::Storage::WriteStep::kTempWritten);
    ++f.kills;
    if (heard.count("prefs.json")) f.prefsWrites += heard.at("prefs.json").writes;
    Check(heard, before, f);
  }
  ReportRow("kill test: random SIGKILLs while playing",
            "kills " + std::to_string(f.kills) + ", furthest level " + std::to_string(f.wins) +
                ", preferences writes among them " + std::to_string(f.prefsWrites) + ", lost " +
                std::to_string(f.lost));
}

TEST_F(KillTest, AKillAtEveryStepOfAWriteLosesNothing) {
  const int writes = FigureFromEnv("PC_KILL_WRITES", 1);
  const engine::Storage::WriteStep steps[] = {
      engine::Storage::WriteStep::kTempWritten, engine::Storage::WriteStep::kTempSynced,
      engine::Storage::WriteStep::kRenamed, engine::Storage::WriteStep::kFolderSynced};
  // `make reliability` runs the two files side by side.
  const char* only = std::getenv("PC_KILL_FILE");
  Tally f;
  for (const char* file : kFiles)
    for (int n = 1; n <= writes && (!only || !*only || std::string(only) == file); ++n)
      for (auto step : steps) {
        EmptyFolder();
        const HeardAll heard = RunAndKill(60000, file, n, step);
        ++f.kills;
        Check(heard, Disk{{"save.json", ""}, {"prefs.json", ""}}, f);
      }
  ReportRow(std::string("kill test: at each step (written, synced, renamed, folder synced) of the "
                        "first writes of ") +
                (only && *only ? only : "save.json and prefs.json"),
            "writes " + std::to_string(writes) + " each, kills " + std::to_string(f.kills) +
                ", lost " + std::to_string(f.lost));
}

}  // namespace
