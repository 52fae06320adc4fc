// The same road through the automation driver, as a tester's script plays it: a new player from
// the first start to the second pack, then a restart on the same save folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Automation.hpp"
#include "app/CommandLine.hpp"
#include "app/Game.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "support/TestPaths.hpp"

using nlohmann::json;

namespace {

class AutomationRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pc-auto-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    options.saveDir = buf.data();
    options.dataDir = ShippedDataDir();
  }
  void TearDown() override {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(options.saveDir, ec);
  }
  void Start() {
    engine = std::make_unique<engine::Engine>();
    engine::Log::Of(*engine).SetEcho(false);
    ASSERT_TRUE(RegisterGame(*engine, options));
    driver = std::make_unique<Automation>(*engine, options.dt);
    engine->LoadSceneNow(engine->FirstSceneIndex());
  }
  void Stop() {
    driver.reset();
    engine.reset();
  }

  json Send(const json& command) {
    json answer = driver->Handle(command.dump());
    EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
    return answer;
  }
  void Wait(double seconds) { Send({{"cmd", "wait"}, {"seconds", seconds}}); }
  int SceneIndex() { return Send({{"cmd", "scene"}})["index"].get<int>(); }
  json Values() { return Send({{"cmd", "values"}})["values"]; }
  json Find(const std::string& type) { return Send({{"cmd", "find"}, {"type", type}})["objects"]; }
  json FindNamed(const std::string& type, const std::string& name) {
    for (const json& o : Find(type))
      if (o["name"] == name && o["active"].get<bool>()) return o;
    return nullptr;
  }
  void Pointer(const char* phase, double x, double y) {
    Send({{"cmd", "pointer"}, {"phase", phase}, {"x", x}, {"y", y}});
    Send({{"cmd", "step"}, {"frames", 1}});
  }
  void Tap(const json& screen) {
    Pointer("down", screen[0].get<double>(), screen[1].get<double>());
    Pointer("up", screen[0].get<double>(), screen[1].get<double>());
  }
  // Taps the button of that name once it has been on the screen for a moment.
  bool TapButton(const std::string& name, double seconds = 15) {
    for (double t = 0; t < seconds; t += 0.25) {
      json b = FindNamed("Button", name);
      if (!b.is_null() && !b["screen"].is_null()) {
        Wait(1.0);
        Tap(FindNamed("Button", name)["screen"]);
        return true;
      }
      Wait(0.25);
    }
    return false;
  }
  // Drags the first card in the tray onto its seat.
  void PlaceFirstCard() {
    json level = Find("LevelManager").at(0)["fields"];
    json card = level["Icons"].at(0);
    json cardScreen, seat, seatScreen;
    for (const json& c : Find("DraggableObject"))
      if (c["id"] == card["id"]) {
        cardScreen = c["screen"];
        seat = c["fields"]["CorrectSlot"];
      }
    for (const json& s : Find("Slots"))
      if (!seat.is_null() && s["id"] == seat["id"])
        seatScreen = s["fields"].value("HoldPosScreen", s["screen"]);
    ASSERT_FALSE(cardScreen.is_null());
    ASSERT_FALSE(seatScreen.is_null());
    Pointer("down", cardScreen[0].get<double>(), cardScreen[1].get<double>());
    for (int i = 1; i <= 12; ++i) {
      double f = i / 12.0;
      Pointer("move", cardScreen[0].get<double>() * (1 - f) + seatScreen[0].get<double>() * f,
              cardScreen[1].get<double>() * (1 - f) + seatScreen[1].get<double>() * f);
    }
    Wait(0.1);
    Pointer("up", seatScreen[0].get<double>(), seatScreen[1].get<double>());
    Wait(1.0);
  }
  int Logged(const std::string& text) {
    int n = 0;
    for (const json& l : logs)
      if (l["text"] == text) ++n;
    return n;
  }
  void CollectLogs() {
    json answer = Send({{"cmd", "logs"}});
    for (const json& l : answer["lines"])
      logs.push_back(l);
  }

  CommandLine options;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<Automation> driver;
  std::vector<json> logs;
};

TEST_F(AutomationRoad, ANewPlayerReachesTheSecondPackAndIsFoundThereAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Send({{"cmd", "step"}, {"frames", 1}});
  EXPECT_EQ(SceneIndex(), 1);
  Wait(1.5);
  EXPECT_EQ(Find("TutorialManager").at(0)["fields"]["overlay"], 1);
  ASSERT_NO_FATAL_FAILURE(PlaceFirstCard());
  EXPECT_EQ(Find("TutorialManager").at(0)["fields"]["overlay"], 2);
  ASSERT_NO_FATAL_FAILURE(PlaceFirstCard());
  EXPECT_EQ(Values()["TutorialDone"], true);
  EXPECT_EQ(Find("TutorialManager").at(0)["fields"]["B_Step4"], true);

  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    if (level > 1) {
      Send({{"cmd", "key"}, {"phase", "down"}, {"key", "C"}});
      Send({{"cmd", "step"}, {"frames", 1}});
      Send({{"cmd", "key"}, {"phase", "up"}, {"key", "C"}});
      Send({{"cmd", "step"}, {"frames", 1}});
    }
    ASSERT_TRUE(TapButton("NextButton"));
    Wait(2.5);
  }
  CollectLogs();
  EXPECT_EQ(Logged("New World Unlocking"), 1);
  json panel = Find("NewWorldUnlockPanel").at(0)["fields"];
  EXPECT_EQ(panel["shown"], true);
  EXPECT_FLOAT_EQ(panel["opacity"].get<float>(), 1.0f);
  ASSERT_TRUE(TapButton("LoadHomeScreen"));
  Wait(4.5);
  EXPECT_EQ(SceneIndex(), 0);
  EXPECT_EQ(Values()["AutoUnlock"], -1);
  json home = Find("LevelLoader").at(0)["fields"];
  EXPECT_EQ(home["selectedWorldID"], 1);
  EXPECT_EQ(home["CurrentLevelText"], "Level 1");
  json cards = Find("LevelIcon");
  ASSERT_GE(cards.size(), 2u);
  EXPECT_EQ(cards[0]["fields"]["isPackCompleted"], true);
  EXPECT_EQ(cards[1]["fields"]["unlocked"], true);
  ASSERT_TRUE(TapButton("loadscene"));
  Wait(2.0);
  EXPECT_EQ(SceneIndex(), 2);
  EXPECT_EQ(Find("SceneContoller").at(0)["fields"]["isLoaded"], false);
  json before = Values();
  Send({{"cmd", "quit"}});
  Stop();

  ASSERT_NO_FATAL_FAILURE(Start());
  Wait(1.0);
  EXPECT_EQ(SceneIndex(), 0);
  json after = Values();
  for (const char* key : {"Coins", "Stars", "CurrentWorld", "CurrentLevel", "Pack1LastPlayed",
                          "Pack2Unlocked", "TutorialDone", "TutorialStep4", "LensPowerUp"})
    EXPECT_EQ(after[key], before[key]) << key;
  EXPECT_EQ(after["CurrentWorld"], 1);
  EXPECT_EQ(Find("LevelLoader").at(0)["fields"]["selectedWorldID"], 1);
}

}  // namespace

namespace {

// A tester's script for the ways to play beside the road: the daily puzzle of a date it sets,
// and the strip of a pack, read through the driver alone.
TEST_F(AutomationRoad, ATesterDatesTheDailyPuzzleAndReadsItsStreakAndAPacksStrip) {
  {
    // A player past the tutorial, with two levels of the first pack passed.
    std::ofstream(std::filesystem::path(options.saveDir) / "prefs.json") << R"({"Tut": 1})";
    std::ofstream(std::filesystem::path(options.saveDir) / "save.json")
        << R"({"DataTutorialDone": true, "DataPack1LastPlayed": 3, "DataStars": 5,
               "DataStarsShared": 1, "DataPack1Level1Stars": 3, "DataPack1Level2Stars": 2})";
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  Wait(1.0);
  ASSERT_EQ(SceneIndex(), 0);
  // 2027-01-04 is a day of the third pack's setting.
  EXPECT_EQ(Send({{"cmd", "date"}, {"date", "2027-01-04"}})["day"], 20822);
  EXPECT_FALSE(driver->Handle(json({{"cmd", "date"}, {"date", "2027-02-30"}}).dump())["ok"]);
  EXPECT_EQ(Values()["Today"], 20822);
  EXPECT_EQ(Find("LevelLoader").at(0)["fields"]["DailyText"], "New today");

  ASSERT_TRUE(TapButton("PlayDaily"));
  Wait(2.0);
  EXPECT_EQ(SceneIndex(), 3);
  const json level = Find("LevelManager").at(0)["fields"];
  EXPECT_EQ(level["isMadeLevel"], true);
  EXPECT_EQ(level["isReplay"], false);
  EXPECT_EQ(Values()["PlayMode"], 1);
  Send({{"cmd", "key"}, {"phase", "down"}, {"key", "C"}});
  Send({{"cmd", "step"}, {"frames", 1}});
  Send({{"cmd", "key"}, {"phase", "up"}, {"key", "C"}});
  Send({{"cmd", "step"}, {"frames", 1}});
  ASSERT_TRUE(TapButton("NextButton"));
  Wait(2.5);
  ASSERT_EQ(SceneIndex(), 0);
  const json home = Find("LevelLoader").at(0)["fields"];
  EXPECT_EQ(home["DailyText"], "Done today");
  EXPECT_EQ(home["StreakText"], "Streak 1");
  EXPECT_EQ(home["tableShown"], false);
  EXPECT_EQ(Values()["DailyDone"], 20822);

  ASSERT_TRUE(TapButton("OpenLevels"));
  Wait(1.0);
  const json strip = Find("LevelStrip").at(0)["fields"];
  EXPECT_EQ(strip["shown"], true);
  EXPECT_EQ(strip["starsText"], "5/30");
  ASSERT_EQ(strip["Tiles"].size(), 10u);
  std::vector<json> tiles;
  for (const json& t : Find("LevelTile"))
    tiles.push_back(t["fields"]);
  ASSERT_EQ(tiles.size(), 10u);
  for (const json& t : tiles) {
    const int l = t["Level"].get<int>();
    EXPECT_EQ(t["number"], std::to_string(l + 1));
    EXPECT_EQ(t["Stars"], l == 0 ? 3 : l == 1 ? 2 : 0) << l;
    EXPECT_EQ(t["Next"], l == 2) << l;
    EXPECT_EQ(t["Locked"], l > 2) << l;
  }
}

}  // namespace

// The page's driver (`HandleRead`) answers the reading commands as the full driver does, and
// knows none of those that would drive the game: no frame runs, no scene loads, no date changes.
TEST_F(AutomationRoad, ThePagesDriverReadsAsTheFullDriverAndDrivesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Wait(1.0);
  Send({{"cmd", "haptics"}});  // what the first second played, so that both answers are empty
  for (const json& read : {json{{"cmd", "scene"}}, json{{"cmd", "values"}},
                           json{{"cmd", "find"}, {"type", "Button"}}, json{{"cmd", "screen"}},
                           json{{"cmd", "haptics"}}, json{{"cmd", "find"}, {"type", "Nothing"}},
                           json{{"cmd", "find"}}, json{{"cmd", "nothing"}}, json{{"cmd", 3}}}) {
    SCOPED_TRACE(read.dump());
    EXPECT_EQ(driver->HandleRead(read.dump()), driver->Handle(read.dump()));
  }
  for (const char* line : {"", "[1]", "{\"cmd\":", "{}"})
    EXPECT_EQ(driver->HandleRead(line), driver->Handle(line)) << line;

  const json before = Send({{"cmd", "screen"}});
  const json today = Values()["Today"];
  const int scene = SceneIndex();
  const int64_t frame = engine->time().frameCount;
  for (const json& drive :
       {json{{"cmd", "step"}, {"frames", 5}}, json{{"cmd", "wait"}, {"seconds", 1}},
        json{{"cmd", "pointer"}, {"phase", "down"}, {"x", 100}, {"y", 100}},
        json{{"cmd", "load"}, {"index", scene == 0 ? 1 : 0}},
        json{{"cmd", "date"}, {"date", "2031-05-05"}},
        json{{"cmd", "screenshot"}, {"path", options.saveDir + "/shot.png"}},
        json{{"cmd", "quit"}}}) {
    SCOPED_TRACE(drive.dump());
    const json answer = driver->HandleRead(drive.dump());
    EXPECT_EQ(answer.value("ok", true), false);
    EXPECT_EQ(answer.value("error", ""),
              "unknown command '" + drive["cmd"].get<std::string>() + "'");
  }
  EXPECT_EQ(engine->time().frameCount, frame);
  EXPECT_FALSE(driver->quitRequested());
  EXPECT_FALSE(std::filesystem::exists(options.saveDir + "/shot.png"));
  EXPECT_EQ(Values()["Today"], today);
  EXPECT_EQ(Send({{"cmd", "screen"}}), before);
  EXPECT_EQ(SceneIndex(), scene);
}
