// The game started on a save folder whose save.json or prefs.json is unreadable, damaged, of the
// wrong shape or no file at all: it starts on the home screen, says what it found (naming the
// file and the key), keeps the damaged file (untouched, or set aside as a copy), and loses
// nothing that could be read, in that file or the other.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "game/GameFixture.hpp"
#include "platform/ui/Text.hpp"

namespace fs = std::filesystem;

namespace {

enum class Kept {
  kUntouched,  // left exactly as it was and never written over
  kCopied,     // copied aside; save.json is then rewritten from what could be read
  kMoved,      // not a readable file: moved aside, a new save.json takes its place
};

struct Damage {
  const char* name;
  /// Puts the damage in place (the folder already holds a good prefs.json).
  std::function<void(const fs::path& save)> make;
  /// Text the game's error names.
  const char* says;
  Kept kept;
  /// The stars value after the start (the damaged file holds 21 where it is readable at all).
  int stars;
  /// The coins value after the start.
  int coins;
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

void Text(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

class DamagedFolder : public GameFixture {
 protected:
  fs::path SavePath() const { return fs::path(saveDir) / engine::SaveFile::kFileName; }
  std::string Raw(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<fs::path> AsideCopies(const std::string& file = engine::SaveFile::kFileName) {
    std::vector<fs::path> out;
    for (auto& f : fs::directory_iterator(saveDir))
      if (f.path().filename().string().rfind(file + ".corrupt-", 0) == 0) out.push_back(f.path());
    return out;
  }
  std::string Errors() {
    std::string all;
    for (auto& l : engine::Log::Of(*engine).lines())
      if (l.level == engine::LogLevel::kError) all += l.text + "\n";
    return all;
  }
};

class DamagedSave : public DamagedFolder, public ::testing::WithParamInterface<Damage> {};

const char* kGood = "{\"DataCoins\": 777, \"DataStars\": 21, \"DataTutorialDone\": true}";

TEST_P(DamagedSave, IsReportedKeptAndLosesNothingElse) {
  const Damage& d = GetParam();
  // A returning player: the preferences say the tutorial is done.
  Text(fs::path(saveDir) / "prefs.json", "{\"Tut\": 1}\n");
  d.make(SavePath());
  struct stat before {};
  ASSERT_EQ(::lstat(SavePath().c_str(), &before), 0);
  const std::string rawBefore = S_ISREG(before.st_mode) ? Raw(SavePath()) : "";

  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(1.0f);
  // The home screen, never the first level of a new player, and the notice on it.
  EXPECT_EQ(Scene(), 0);
  engine::SceneObject* banner = Named("SaveNotice");
  ASSERT_NE(banner, nullptr) << "the home screen tells the player";
  EXPECT_FALSE(Named("SaveNoticeText")->GetComponent<engine::Text>()->text.empty());
  const std::string errors = Errors();
  EXPECT_NE(errors.find("save.json"), std::string::npos) << errors;
  EXPECT_NE(errors.find(d.says), std::string::npos) << errors;
  EXPECT_EQ(pv().stars->Value(), d.stars);
  EXPECT_EQ(pv().coins->Value(), d.coins);
  EXPECT_EQ(prefs().GetInt("Tut", 0), 1) << "the preferences are not touched";

  // The player goes on and spends a coin (or earns one); the change is saved unless the file is
  // kept.
  const int changed = d.coins > 0 ? d.coins - 1 : d.coins + 1;
  pv().coins->SetValue(changed);
  struct stat after {};
  switch (d.kept) {
    case Kept::kUntouched:
      ASSERT_EQ(::lstat(SavePath().c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode, before.st_mode);
      if (S_ISREG(before.st_mode)) {
        EXPECT_EQ(Raw(SavePath()), rawBefore);
      }
      EXPECT_TRUE(AsideCopies().empty());
      break;
    case Kept::kCopied: {
      auto copies = AsideCopies();
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(Raw(copies[0]), rawBefore);
      EXPECT_EQ(save().LoadInt("DataCoins", -1), changed);
      break;
    }
    case Kept::kMoved: {
      auto copies = AsideCopies();
      ASSERT_EQ(copies.size(), 1u);
      struct stat aside {};
      ASSERT_EQ(::lstat(copies[0].c_str(), &aside), 0);
      EXPECT_EQ(aside.st_ino, before.st_ino) << "the very thing that was there, set aside";
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavePath())));
      break;
    }
  }

  // The next start reads what was saved, and reports nothing again (a kept file: again).
  Quit();
  ASSERT_NO_FATAL_FAILURE(Boot());
  Frame();
  if (d.kept != Kept::kUntouched) {
    EXPECT_EQ(pv().coins->Value(), changed);
    EXPECT_EQ(Errors(), "");
  }
  if (d.kept == Kept::kUntouched) {
    std::error_code ec;
    fs::remove(SavePath(), ec);
  }
}

void Link(const fs::path& p, const std::string& to) {
  fs::create_symlink(to, p);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DamagedSave,
    ::testing::Values(
        // Cannot be opened at all: kept exactly, nothing saved over it this session.
        Damage{"ALinkToItself", [](const fs::path& p) { Link(p, p.filename().string()); },
               "cannot be opened", Kept::kUntouched, 0, 150},
        // Valid JSON holding what the game cannot keep.
        Damage{"CoinsOfTheWrongType",
               [](const fs::path& p) {
                 Text(p, "{\"DataCoins\": true, \"DataStars\": 21, \"DataTutorialDone\": true}");
               },
               "\"DataCoins\" is true, must be a whole number", Kept::kCopied, 21, 150},
        Damage{"AFlippedBitInAKeyName",
               [](const fs::path& p) {
                 Text(p, "{\"DataCoins\": 777, \"DataStars\": 21, \"DataPack1LastPlayec\": 8}");
               },
               "\"DataPack1LastPlayec\" is no key the game keeps", Kept::kCopied, 21, 777},
        Damage{"NegativeCoins",
               [](const fs::path& p) { Text(p, "{\"DataCoins\": -500, \"DataStars\": 21}"); },
               "\"DataCoins\" is -500, must be 0 to", Kept::kCopied, 21, 0},
        Damage{"NegativeStars",
               [](const fs::path& p) { Text(p, "{\"DataCoins\": 777, \"DataStars\": -5}"); },
               "\"DataStars\" is -5, must be 0 to", Kept::kCopied, 0, 777},
        Damage{"CoinsPastAnyCount",
               [](const fs::path& p) { Text(p, "{\"DataCoins\": 2147483647, \"DataStars\": 21}"); },
               "\"DataCoins\" is 2147483647, must be 0 to", Kept::kCopied, 21, 1000000000},
        Damage{"ATextForANumber",
               [](const fs::path& p) { Text(p, "{\"DataCoins\": \"777\", \"DataStars\": 21}"); },
               "\"DataCoins\" is neither an integer nor a boolean", Kept::kCopied, 21, 150},
        Damage{"CutShort", [](const fs::path& p) { Text(p, std::string(kGood).substr(0, 30)); },
               "syntax error", Kept::kCopied, 0, 150},
        // No file at all.
        Damage{"AFolder", [](const fs::path& p) { fs::create_directory(p); },
               "it is a folder, not a file", Kept::kMoved, 0, 150},
        Damage{"AFifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
               "it is a pipe (FIFO), not a file", Kept::kMoved, 0, 150},
        Damage{"ALinkToDevZero", [](const fs::path& p) { Link(p, "/dev/zero"); },
               "it is a device, not a file", Kept::kMoved, 0, 150},
        Damage{"AHugeFileOfSpaces",
               [](const fs::path& p) { Text(p, std::string(3 << 20, ' ') + kGood); },
               "bytes, more than the 1048576 a save can hold", Kept::kMoved, 0, 150}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamagedFolder, AFileThePlayerCannotReadIsKeptUntouched) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser from reading";
  Text(fs::path(saveDir) / "prefs.json", "{\"Tut\": 1}\n");
  Text(SavePath(), kGood);
  fs::permissions(SavePath(), fs::perms::none);
  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(1.0f);
  EXPECT_NE(Errors().find("cannot be opened"), std::string::npos) << Errors();
  pv().coins->SetValue(5);
  fs::permissions(SavePath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Raw(SavePath()), kGood);
}

// The preferences file, damaged beside a sound save: the save's progress is all there, the
// player is not taken for a new one (a lost "Tut" would send them into the first level), and the
// damaged file is kept as the save's would be.
struct PrefsDamage {
  const char* name;
  std::function<void(const fs::path& prefs)> make;
  const char* says;
  Kept kept;
  /// "Tut" after the start (the damaged file holds 1 where it is readable at all).
  int tut;
  friend void PrintTo(const PrefsDamage& d, std::ostream* os) { *os << d.name; }
};

class DamagedPrefs : public DamagedFolder, public ::testing::WithParamInterface<PrefsDamage> {
 protected:
  fs::path PrefsPath() const { return fs::path(saveDir) / engine::Prefs::kFileName; }
};

TEST_P(DamagedPrefs, AreReportedKeptAndLoseNoProgress) {
  const PrefsDamage& d = GetParam();
  Text(SavePath(), kGood);
  d.make(PrefsPath());
  struct stat before {};
  ASSERT_EQ(::lstat(PrefsPath().c_str(), &before), 0);
  const std::string rawBefore = S_ISREG(before.st_mode) ? Raw(PrefsPath()) : "";

  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(1.0f);
  EXPECT_EQ(Scene(), 0) << "a returning player, whatever the preferences lost";
  EXPECT_EQ(Logged("Rerouted Scene Loaded "), 0);
  ASSERT_NE(Named("SaveNotice"), nullptr) << "the home screen tells the player";
  const std::string errors = Errors();
  EXPECT_NE(errors.find("prefs.json"), std::string::npos) << errors;
  EXPECT_NE(errors.find(d.says), std::string::npos) << errors;
  EXPECT_EQ(errors.find("save.json"), std::string::npos) << "the save is sound: " << errors;
  EXPECT_EQ(pv().stars->Value(), 21);
  EXPECT_EQ(pv().coins->Value(), 777);
  EXPECT_TRUE(pv().tutorialDone->Value());
  EXPECT_EQ(prefs().GetInt("Tut", 0), d.tut);

  // A win panel notes the level number: a preference write.
  prefs().SetInt("C_LevelNo", 4);
  struct stat after {};
  switch (d.kept) {
    case Kept::kUntouched:
      ASSERT_EQ(::lstat(PrefsPath().c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_TRUE(AsideCopies(engine::Prefs::kFileName).empty());
      break;
    case Kept::kCopied: {
      auto copies = AsideCopies(engine::Prefs::kFileName);
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(Raw(copies[0]), rawBefore);
      break;
    }
    case Kept::kMoved: {
      auto copies = AsideCopies(engine::Prefs::kFileName);
      ASSERT_EQ(copies.size(), 1u);
      struct stat aside {};
      ASSERT_EQ(::lstat(copies[0].c_str(), &aside), 0);
      EXPECT_EQ(aside.st_ino, before.st_ino) << "the very thing that was there, set aside";
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(PrefsPath())));
      break;
    }
  }
  EXPECT_TRUE(AsideCopies().empty()) << "the save itself is not touched";

  // The next start reads what was written, and has nothing more to report.
  Quit();
  ASSERT_NO_FATAL_FAILURE(Boot());
  Frame();
  EXPECT_EQ(pv().coins->Value(), 777);
  if (d.kept != Kept::kUntouched) {
    EXPECT_EQ(prefs().GetInt("C_LevelNo", 0), 4);
    EXPECT_EQ(prefs().GetInt("Tut", 0), d.tut);
    EXPECT_EQ(Errors(), "");
  } else {
    std::error_code ec;
    fs::remove(PrefsPath(), ec);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DamagedPrefs,
    ::testing::Values(
        PrefsDamage{"ALinkToItself", [](const fs::path& p) { Link(p, p.filename().string()); },
                    "cannot be opened", Kept::kUntouched, 0},
        PrefsDamage{"TutOfTheWrongType",
                    [](const fs::path& p) { Text(p, "{\"Tut\": true, \"StarsUnlock\": 1}"); },
                    "\"Tut\" is no integer", Kept::kCopied, 0},
        PrefsDamage{"ANumberPastAnyInteger",
                    [](const fs::path& p) { Text(p, "{\"Coins\": 99999999999, \"Tut\": 1}"); },
                    "\"Coins\" is no integer", Kept::kCopied, 1},
        PrefsDamage{"NotAnObject", [](const fs::path& p) { Text(p, "[{\"Tut\": 1}]"); },
                    "not a JSON object", Kept::kCopied, 0},
        PrefsDamage{"CutShort", [](const fs::path& p) { Text(p, "{\"Tut\": 1, \"Coi"); },
                    "syntax error", Kept::kCopied, 0},
        PrefsDamage{"AFolder", [](const fs::path& p) { fs::create_directory(p); },
                    "it is a folder, not a file", Kept::kMoved, 0},
        PrefsDamage{"AFifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                    "it is a pipe (FIFO), not a file", Kept::kMoved, 0},
        PrefsDamage{"ALinkToDevZero", [](const fs::path& p) { Link(p, "/dev/zero"); },
                    "it is a device, not a file", Kept::kMoved, 0},
        PrefsDamage{"AHugeFileOfSpaces",
                    [](const fs::path& p) { Text(p, std::string(3 << 20, ' ') + "{\"Tut\": 1}"); },
                    "bytes, more than the 1048576", Kept::kMoved, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
