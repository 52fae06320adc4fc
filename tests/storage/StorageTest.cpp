// The preferences store and the save file on disk: round trips, damaged files, interrupted writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Prefs.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Storage.hpp"
#include "support/TestPaths.hpp"

namespace fs = std::filesystem;
using engine::Engine;
using engine::Log;
using engine::LogLevel;
using engine::Prefs;
using engine::SaveFile;
using engine::Storage;

namespace {

// A fresh save folder per test, and a way to "restart the game" on it: a new engine pointed at
// the same folder, as the app does at start.
class SaveFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Names of parameterised tests hold slashes, as in Storage/DamagedFile, and left in they would
    // turn the one folder name into nested folders.
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() / ("placecards-storage-" + name);
    // A run that ended before TearDown can leave files behind, and the tests that compare the
    // whole folder listing need it to start empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    engine.reset();
    fs::remove_all(dir);
  }
  // The old engine is destroyed before the new one is built, so whatever the new one reads has
  // come from the folder and not from memory. References taken from an earlier call dangle after
  // this one.
  Engine& Start() {
    engine.reset();
    engine = std::make_unique<Engine>();
    Log::Of(*engine).SetEcho(false);
    Storage::Of(*engine).SetFolder(dir.string());
    return *engine;
  }
  void WriteRaw(const std::string& file, const std::string& text) {
    // Binary mode keeps the bytes exactly as given, and the unnamed stream closes at the end of
    // the statement, so the text is on disk before an engine looks for it.
    std::ofstream(dir / file, std::ios::binary) << text;
  }
  // A file that is missing or empty gives an empty string.
  std::string ReadRaw(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Directory iteration has no fixed order, so the names are sorted to let tests compare them with
  // a literal list.
  std::vector<std::string> Files() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Counts the error lines in the log of the current engine, so the count begins again after
  // Start. It needs an engine to exist.
  int Errors() {
    int n = 0;
    for (auto& l : Log::Of(*engine).lines())
      if (l.level == LogLevel::kError) ++n;
    return n;
  }

  fs::path dir;
  std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(SaveFolder, AMissingFileYieldsTheDefaultsAndWritesNothing) {
  Engine& e = Start();
  EXPECT_EQ(Prefs::Of(e).GetInt("Tut", 0), 0);
  // The default 7 is not the zero of the type, so a store that answered 0 for an absent key would
  // fail here.
  EXPECT_EQ(Prefs::Of(e).GetInt("Coins", 7), 7);
  EXPECT_EQ(SaveFile::Of(e).LoadInt("DataCoins", 150), 150);
  EXPECT_TRUE(SaveFile::Of(e).LoadBool("Haptic", true));
  EXPECT_EQ(Errors(), 0);
  // Reading alone must not create either file.
  EXPECT_TRUE(Files().empty());
}

TEST_F(SaveFolder, ValuesSurviveARestart) {
  {
    // The inner block ends the life of this reference before the second Start destroys the engine
    // behind it.
    Engine& e = Start();
    Prefs::Of(e).SetInt("Tut", 1);
    Prefs::Of(e).SetInt("C_LevelNo", -3);
    SaveFile::Of(e).SaveInt("DataCoins", 240);
    SaveFile::Of(e).SaveBool("Haptic", false);
    SaveFile::Of(e).SaveBool("Sound", true);
  }
  Engine& e = Start();
  EXPECT_EQ(Prefs::Of(e).GetInt("Tut", 0), 1);
  EXPECT_EQ(Prefs::Of(e).GetInt("C_LevelNo", 0), -3);
  // Each default differs from the value saved before the restart (150 against 240), so a lost
  // value cannot pass as a kept one.
  EXPECT_EQ(SaveFile::Of(e).LoadInt("DataCoins", 150), 240);
  EXPECT_FALSE(SaveFile::Of(e).LoadBool("Haptic", true));
  EXPECT_TRUE(SaveFile::Of(e).LoadBool("Sound", false));
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json", "save.json"}));
}

TEST_F(SaveFolder, AKeyHoldsOneTypeAndTheOtherTypeReadsAsTheDefault) {
  Engine& e = Start();
  SaveFile::Of(e).SaveInt("X", 5);
  EXPECT_TRUE(SaveFile::Of(e).LoadBool("X", true));
  // Saving under the other type replaces the number: X now holds false, and LoadInt falls back to
  // its default 9. The restart below shows that the file holds the replacement too.
  SaveFile::Of(e).SaveBool("X", false);
  EXPECT_EQ(SaveFile::Of(e).LoadInt("X", 9), 9);
  Engine& again = Start();
  EXPECT_FALSE(SaveFile::Of(again).LoadBool("X", true));
  EXPECT_EQ(SaveFile::Of(again).LoadInt("X", 9), 9);
}

TEST_F(SaveFolder, KeysWithSlashesAndDotsStayKeys) {
  const std::vector<std::string> keys = {"a/b",   "../escape",  "/etc/passwd", ".",
                                         "..",    "Data.Coins", "prefs.json",  "save.json",
                                         "C:\\x", "",           "k\"quote",    "ünïcode"};
  {
    Engine& e = Start();
    int n = 0;
    for (auto& k : keys) {
      // The counter runs from 1 to 12 over the keys, and the save file gets 100 more: "a/b" is 1
      // in one store and 101 in the other. Mixed-up keys or stores would therefore show, and no
      // value equals the default 0.
      Prefs::Of(e).SetInt(k, ++n);
      SaveFile::Of(e).SaveInt(k, 100 + n);
    }
  }
  Engine& e = Start();
  int n = 0;
  for (auto& k : keys) {
    ++n;
    EXPECT_EQ(Prefs::Of(e).GetInt(k, 0), n) << k;
    EXPECT_EQ(SaveFile::Of(e).LoadInt(k, 0), 100 + n) << k;
  }
  // Nothing but the two files appeared, here or next to the folder.
  EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json", "save.json"}));
  // Taken as a path, the key "../escape" would have landed beside the test folder.
  EXPECT_FALSE(fs::exists(dir.parent_path() / "escape"));
}

namespace {

// One damaged file and what must be left of it. The text ends at its first zero byte, since it is
// read as a C string.
struct Damage {
  // Becomes the last part of the test's name, so it must be unique in the list and made of
  // letters, digits or underscores.
  const char* what;
  const char* file;
  const char* text;
  // After the restart: the readable key keeps its value, the unreadable one reads its default.
  bool keepsReadableValue;
};

}  // namespace

// SaveFolder already brings the gtest base, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class DamagedFile : public SaveFolder, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, YieldsTheDefaultsIsKeptAsideAndLogsOneError) {
  const Damage& d = GetParam();
  // The file name picks the store under test: the preferences for their own file name, the save
  // file for the other.
  const bool prefs = std::string(d.file) == Prefs::kFileName;
  // Written before Start, so that the engine meets the damage when it first loads the file.
  WriteRaw(d.file, d.text);
  Engine& e = Start();
  if (prefs) {
    // The texts hold 4 and 1 at most as usable numbers, so -1 can only be the default.
    EXPECT_EQ(Prefs::Of(e).GetInt("Bad", -1), -1);
    EXPECT_EQ(Prefs::Of(e).GetInt("Good", -1), d.keepsReadableValue ? 4 : -1);
  } else {
    EXPECT_EQ(SaveFile::Of(e).LoadInt("Bad", -1), -1);
    EXPECT_EQ(SaveFile::Of(e).LoadInt("Good", -1), d.keepsReadableValue ? 4 : -1);
  }
  EXPECT_EQ(Errors(), 1);

  std::vector<std::string> copies;
  for (auto& f : Files())
    if (f.rfind(std::string(d.file) + ".corrupt-", 0) == 0) copies.push_back(f);
  // This must be an ASSERT, because the next line indexes the list.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadRaw(dir / copies[0]), d.text);

  // The store keeps working, and the damage is not reported again at the next start.
  if (prefs)
    Prefs::Of(e).SetInt("New", 1);
  else
    SaveFile::Of(e).SaveInt("New", 1);
  Engine& again = Start();
  // Saving New left a readable file behind, so the second engine finds the value, and its own log
  // holds no error.
  EXPECT_EQ(prefs ? Prefs::Of(again).GetInt("New", 0) : SaveFile::Of(again).LoadInt("New", 0), 1);
  EXPECT_EQ(Errors(), 0);
}

// Text that is cut off, empty or not an object loses every key, so Good reads -1. Where the object
// parses and just one value is unusable, such as 1.5 or 99999999999, which is beyond a 32-bit int,
// Good still reads 4.
INSTANTIATE_TEST_SUITE_P(
    Storage, DamagedFile,
    ::testing::Values(
        Damage{"TruncatedSave", "save.json", "{\"Good\": 4, \"Bad\": 1", false},
        Damage{"EmptySave", "save.json", "", false},
        Damage{"GarbageSave", "save.json", "\x01\x02garbage", false},
        Damage{"SaveNotAnObject", "save.json", "[4, 1]", false},
        Damage{"WronglyTypedSave", "save.json", "{\"Good\": 4, \"Bad\": \"1\"}", true},
        Damage{"FractionInSave", "save.json", "{\"Good\": 4, \"Bad\": 1.5}", true},
        Damage{"HugeNumberInSave", "save.json", "{\"Good\": 4, \"Bad\": 99999999999}", true},
        Damage{"TruncatedPrefs", "prefs.json", "{\"Good\": 4, \"Ba", false},
        Damage{"WronglyTypedPrefs", "prefs.json", "{\"Good\": 4, \"Bad\": true}", true},
        Damage{"NullInPrefs", "prefs.json", "{\"Bad\": null, \"Good\": 4}", true}),
    [](const auto& info) { return std::string(info.param.what); });

namespace {

struct Interruption {
  const char* what;
  Storage::WriteStep step;
  // True when the stop comes after the rename, the point from which the new content stands under
  // the real name.
  bool newValueSurvives;
};

}  // namespace

class InterruptedWrite : public SaveFolder, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedWrite, LeavesTheOldFileOrTheNewOneNeverGarbage) {
  const Interruption& in = GetParam();
  {
    Engine& e = Start();
    // Both files are written before the hook is set, so the interrupted write replaces an existing
    // 150 and the folder holds two files to compare with later.
    SaveFile::Of(e).SaveInt("DataCoins", 150);
    Prefs::Of(e).SetInt("Tut", 0);
    std::string temp;
    // Returning false stops the write at that step; true lets it go on. The hook captures the
    // local temp by reference, so it is removed before this block ends.
    Storage::Of(e).SetFaultHook([&](Storage::WriteStep step, const std::string& path) {
      temp = path;
      return step != in.step;  // the program "dies" right after this step
    });
    SaveFile::Of(e).SaveInt("DataCoins", 999);
    Storage::Of(e).SetFaultHook(nullptr);
    if (!in.newValueSurvives) {
      EXPECT_TRUE(fs::exists(temp)) << "a crash leaves its temporary file";
    }
  }
  Engine& e = Start();
  // The write of 999 counts as done or not done: the old 150 comes back unless the rename took
  // place.
  EXPECT_EQ(SaveFile::Of(e).LoadInt("DataCoins", 0), in.newValueSurvives ? 999 : 150);
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json", "save.json"}));
  // A write stopped before the rename leaves one temporary file, which the restart removes and
  // counts. After the rename there is none left to sweep.
  EXPECT_EQ(Storage::Of(e).sweptFiles(), in.newValueSurvives ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, InterruptedWrite,
    ::testing::Values(Interruption{"AfterWritingTheTemporaryFile", Storage::WriteStep::kTempWritten,
                                   false},
                      Interruption{"BeforeTheRename", Storage::WriteStep::kTempSynced, false},
                      Interruption{"AfterTheRename", Storage::WriteStep::kRenamed, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SaveFolder, EveryWriteIsFollowedByThePostWriteHook) {
  Engine& e = Start();
  std::vector<std::string> written;
  Storage::Of(e).SetAfterWrite([&](const std::string& path) { written.push_back(path); });
  Prefs::Of(e).SetInt("StarsUnlock", 1);
  SaveFile::Of(e).SaveBool("Sound", false);
  // Sound flips from false to true, because a value the file already holds would cause no write
  // and no call of the hook.
  SaveFile::Of(e).SaveBool("Sound", true);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(fs::path(written[0]).filename(), "prefs.json");
  EXPECT_EQ(fs::path(written[2]).filename(), "save.json");
}

TEST_F(SaveFolder, AValueTheFileAlreadyHoldsIsNotWrittenAgain) {
  Engine& e = Start();
  SaveFile::Of(e).SaveInt("DataCoins", 10);
  Prefs::Of(e).SetInt("StarsUnlock", 1);
  int writes = 0;
  // The counter is installed after the first saves, so it counts just the repeated ones.
  Storage::Of(e).SetAfterWrite([&](const std::string&) { ++writes; });
  SaveFile::Of(e).SaveInt("DataCoins", 10);
  Prefs::Of(e).SetInt("StarsUnlock", 1);
  EXPECT_EQ(writes, 0);
  // The same number under the other type is a change.
  SaveFile::Of(e).SaveBool("DataCoins", true);
  EXPECT_EQ(writes, 1);
}

TEST_F(SaveFolder, AfterARefusedWriteTheSameValueIsWrittenAgain) {
  Engine& e = Start();
  fs::remove_all(dir);  // the folder vanished under the game
  SaveFile::Of(e).SaveInt("DataCoins", 20);
  Prefs::Of(e).SetInt("StarsUnlock", 2);
  fs::create_directories(dir);
  // The file lags behind memory: saving the same values again brings it up to date.
  SaveFile::Of(e).SaveInt("DataCoins", 20);
  Prefs::Of(e).SetInt("StarsUnlock", 2);
  // This second engine is made beside the first instead of through Start. As the first is still
  // alive, its destruction cannot be what brought the files up to date.
  Engine again;
  Storage::Of(again).SetFolder(dir.string());
  EXPECT_EQ(SaveFile::Of(again).LoadInt("DataCoins", 0), 20);
  EXPECT_EQ(Prefs::Of(again).GetInt("StarsUnlock", 0), 2);
}

TEST_F(SaveFolder, AFailedWriteLogsAnErrorAndTheGameGoesOn) {
  Engine& e = Start();
  SaveFile::Of(e).SaveInt("DataCoins", 10);
  fs::remove_all(dir);  // the folder vanished under the game (card removed, folder deleted)
  SaveFile::Of(e).SaveInt("DataCoins", 20);
  // Memory took the new value although the disk refused it.
  EXPECT_EQ(SaveFile::Of(e).LoadInt("DataCoins", 0), 20);
  EXPECT_EQ(Errors(), 1);
  fs::create_directories(dir);
}

TEST(StorageWithoutFolder, KeepsValuesInMemoryAndTouchesNoDisk) {
  // No SetFolder call follows, which is what leaves the storage without a folder.
  Engine e;
  Prefs::Of(e).SetInt("Tut", 1);
  SaveFile::Of(e).SaveBool("Haptic", false);
  EXPECT_EQ(Prefs::Of(e).GetInt("Tut", 0), 1);
  EXPECT_FALSE(SaveFile::Of(e).LoadBool("Haptic", true));
  EXPECT_FALSE(Storage::Of(e).hasFolder());
}

// The player's data folder: the same one the window has always used, and the one the README
// tells players to look in (case and all).
class DefaultFolder : public ::testing::Test {
 protected:
  // Only variables that are set get recorded. TearDown clears both and then restores the recorded
  // ones, so one that was unset before the test is unset again after it.
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME"})
      if (const char* v = std::getenv(name)) kept_.emplace_back(name, v);
  }
  void TearDown() override {
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    for (auto& [name, value] : kept_)
      setenv(name.c_str(), value.c_str(), 1);
  }
  // Copies of the strings, since the pointer getenv returns may not survive a later setenv or
  // unsetenv.
  std::vector<std::pair<std::string, std::string>> kept_;
};

TEST_F(DefaultFolder, FollowsXdgThenHomeAndIsTheOneTheReadmeNames) {
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(engine::Storage::DefaultFolder(), "/home/player/.local/share/Placecards/Placecards");
  // HOME is still set here, so this shows that XDG_DATA_HOME wins over it.
  setenv("XDG_DATA_HOME", "/data/player", 1);
  EXPECT_EQ(engine::Storage::DefaultFolder(), "/data/player/Placecards/Placecards");
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_EQ(engine::Storage::DefaultFolder(), "") << "no folder: progress in memory only";

  std::ifstream in(ShippedDataDir() + "/../README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  const std::string text = readme.str();
  const std::string lead = "on Linux `";
  // The folder is the text between the backtick that ends this lead and the next backtick.
  const size_t at = text.find(lead);
  ASSERT_NE(at, std::string::npos) << "the README says where saves live on Linux";
  const size_t end = text.find('`', at + lead.size());
  std::string named = text.substr(at + lead.size(), end - at - lead.size());
  ASSERT_EQ(named.rfind("~/", 0), 0u) << named;
  setenv("HOME", "/home/player", 1);
  // Dropping the tilde keeps the slash after it: "~/x/" becomes "/home/player/x/", and the next
  // line removes the closing slash, which DefaultFolder does not return.
  named = "/home/player" + named.substr(1);
  if (!named.empty() && named.back() == '/') named.pop_back();
  EXPECT_EQ(named, engine::Storage::DefaultFolder());
}
