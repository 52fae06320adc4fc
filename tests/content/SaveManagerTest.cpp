// Progress on disk: the save manager restores the listed values at every creation and the scene
// wiring writes each change at once, so a restart (a new engine on the same save folder) resumes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "content/ContentFolder.hpp"
#include "content/ContentLoader.hpp"
#include "content/ProgressKeys.hpp"
#include "content/SaveManager.hpp"
#include "content/SaveOnChange.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Prefs.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Storage.hpp"

namespace fs = std::filesystem;
using engine::Engine;

namespace {

// One run of the game: an engine on the save folder, freshly loaded content, and a home scene
// whose save object carries the save manager and its wiring, as the app builds it.
struct GameRun {
  explicit GameRun(const fs::path& saveDir) {
    std::vector<std::string> problems;
    content = ContentLoader::Load(content_test::FixtureContent().string(), problems);
    EXPECT_TRUE(problems.empty());
    engine = std::make_unique<Engine>();
    engine::Log::Of(*engine).SetEcho(false);
    engine::Storage::Of(*engine).SetFolder(saveDir.string());
    engine->RegisterScene(0, "Home", [this](Engine& e) { BuildHome(e); });
  }
  ~GameRun() {
    engine.reset();  // scenes end before the content they point into
  }

  void BuildHome(Engine& e) {
    engine::SceneObject* save = e.CreateObject("SaveManager");
    content->AuthorSaveManager(*save->AddComponent<SaveManager>());
    save->AddComponent<SaveOnChange>();
    ++homeBuilds;
  }
  // Counts every change notification of every value from now on.
  void CountNotifications() {
    for (auto& v : content->values.ints())
      v->AddListener([this, n = v->name()](int) { ++notified[n]; });
    for (auto& v : content->values.bools())
      v->AddListener([this, n = v->name()](bool) { ++notified[n]; });
  }
  SharedInt& Int(const std::string& name) { return *content->values.FindInt(name); }
  SharedBool& Bool(const std::string& name) { return *content->values.FindBool(name); }
  int SavedInt(const std::string& name) {
    return engine::SaveFile::Of(*engine).LoadInt(ProgressKeys::DataPrefix + name, -999);
  }

  std::unique_ptr<GameContent> content;
  std::unique_ptr<Engine> engine;
  std::map<std::string, int> notified;
  int homeBuilds = 0;
};

class SaveFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("placecards-progress-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

}  // namespace

TEST_F(SaveFolder, AFirstStartLeavesEveryListedValueAtItsDefault) {
  GameRun run(dir);
  run.CountNotifications();
  run.Int("Coins").SetValue(1);  // whatever a value held before the save manager wakes
  run.notified.clear();
  run.engine->LoadSceneNow(0);

  for (const SharedIntData& d : run.content->datas)
    EXPECT_EQ(d.variable->Value(), d.defaultValue) << d.variable->name();
  for (const SharedBoolData& d : run.content->Booldatas)
    EXPECT_EQ(d.variable->Value(), d.defaultValue) << d.variable->name();
  EXPECT_TRUE(run.Bool("PorchUnlocked").Value());
  EXPECT_FALSE(run.Bool("CafeUnlocked").Value());
  EXPECT_EQ(run.Int("PorchLastPlayed").Value(), 1);
  EXPECT_EQ(run.Int("AutoUnlock").Value(), -1);
  EXPECT_EQ(engine::Prefs::Of(*run.engine).GetInt(ProgressKeys::Tut, 0), 0);
  EXPECT_EQ(engine::Prefs::Of(*run.engine).GetInt(ProgressKeys::StarsUnlock, 0), 0);
  EXPECT_TRUE(engine::SaveFile::Of(*run.engine).LoadBool(ProgressKeys::Haptic, true));

  // Loading goes through the setters: one notification per entry ("Score" is listed twice).
  EXPECT_EQ(run.notified["Coins"], 1);
  EXPECT_EQ(run.notified["PorchUnlocked"], 1);
  EXPECT_EQ(run.notified["Score"], 2);
  EXPECT_EQ(run.notified.count("AutoUnlock"), 0u);
  // Nothing changed, so nothing was written.
  EXPECT_FALSE(fs::exists(dir / engine::SaveFile::kFileName));
}

TEST_F(SaveFolder, ProgressSurvivesARestart) {
  {
    GameRun run(dir);
    run.engine->LoadSceneNow(0);
    run.Int("Coins").SetValue(240);
    run.Int("Stars").SetValue(7);
    run.Int("CafeLastPlayed").SetValue(3);
    run.Bool("CafeUnlocked").SetValue(true);
    run.Bool("TutorialDone").SetValue(true);
    run.Int("AutoUnlock").SetValue(1);  // not kept: it only marks a celebration to come
    engine::Prefs::Of(*run.engine).SetInt(ProgressKeys::Tut, 1);
    // "Coins" is written for the record but never read back.
    engine::Prefs::Of(*run.engine).SetInt(ProgressKeys::Coins, 999);
  }
  GameRun run(dir);
  run.engine->LoadSceneNow(0);
  EXPECT_EQ(run.Int("Coins").Value(), 240);
  EXPECT_EQ(run.Int("Stars").Value(), 7);
  EXPECT_EQ(run.Int("CafeLastPlayed").Value(), 3);
  EXPECT_TRUE(run.Bool("CafeUnlocked").Value());
  EXPECT_TRUE(run.Bool("TutorialDone").Value());
  EXPECT_EQ(run.Int("AutoUnlock").Value(), -1);
  EXPECT_EQ(engine::Prefs::Of(*run.engine).GetInt(ProgressKeys::Tut, 0), 1);
}

TEST_F(SaveFolder, ADuplicateSaveManagerReReadsTheSaveFileAndRemovesItself) {
  GameRun run(dir);
  run.engine->LoadSceneNow(0);
  SaveManager* first = SaveManager::Instance.get();
  ASSERT_NE(first, nullptr);
  run.Int("Coins").SetValue(300);  // written back at once by the wiring
  // Someone else wrote the save file meanwhile; the duplicate's reading shows it.
  engine::SaveFile::Of(*run.engine).SaveInt("DataStars", 11);
  ASSERT_EQ(run.Int("Stars").Value(), 0);
  run.CountNotifications();

  // The home screen is loaded again: its save object is a duplicate.
  run.engine->LoadScene(0);
  run.engine->Frame(1.0f / 60);
  run.engine->Frame(1.0f / 60);
  EXPECT_EQ(run.homeBuilds, 2);
  EXPECT_EQ(SaveManager::Instance.get(), first);
  EXPECT_EQ(run.engine->FindObjectsOfType<SaveManager>().size(), 1u);
  EXPECT_EQ(run.Int("Stars").Value(), 11);
  EXPECT_EQ(run.Int("Coins").Value(), 300);
  EXPECT_EQ(run.notified["Coins"], 1);
  // The surviving wiring still saves.
  run.Int("Coins").SetValue(310);
  EXPECT_EQ(run.SavedInt("Coins"), 310);
}

TEST_F(SaveFolder, EveryChangeOfAListedValueIsWrittenAtOnce) {
  GameRun run(dir);
  run.engine->LoadSceneNow(0);
  int writes = 0;
  engine::Storage::Of(*run.engine).SetAfterWrite([&](const std::string&) { ++writes; });

  run.Int("Coins").SetValue(151);
  EXPECT_EQ(run.SavedInt("Coins"), 151);
  EXPECT_EQ(writes, 1);
  // Setting the same value again still notifies, but the file already holds it: no write.
  run.CountNotifications();
  run.Int("Coins").SetValue(151);
  EXPECT_EQ(run.notified["Coins"], 1);
  EXPECT_EQ(writes, 1);
  // Two entries for one value: both save the same key with the same value, which the file then
  // holds after the first.
  run.Int("Score").SetValue(42);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(run.SavedInt("Score"), 42);
  // A value no entry names is not written.
  run.Int("AutoUnlock").SetValue(2);
  SaveManager::Instance->SaveData(&run.Int("AutoUnlock"));
  SaveManager::Instance->SaveData(nullptr);
  EXPECT_EQ(writes, 2);
  EXPECT_FALSE(engine::SaveFile::Of(*run.engine).HasKey("DataAutoUnlock"));

  run.Bool("TutorialStep2").SetValue(true);
  EXPECT_TRUE(engine::SaveFile::Of(*run.engine).LoadBool("DataTutorialStep2", false));
}

TEST_F(SaveFolder, ResetForNewLevelPutsTheResettableValuesBack) {
  GameRun run(dir);
  run.engine->LoadSceneNow(0);
  run.Int("Score").SetValue(40);
  run.Int("Coins").SetValue(12);
  SaveManager::Instance->ResetForNewLevel();
  EXPECT_EQ(run.Int("Score").Value(), 5);
  EXPECT_EQ(run.SavedInt("Score"), 5);
  EXPECT_EQ(run.Int("Coins").Value(), 12);
}

TEST_F(SaveFolder, TheInstanceEndsWithItsEngine) {
  {
    GameRun run(dir);
    run.engine->LoadSceneNow(0);
    EXPECT_TRUE(SaveManager::Instance);
  }
  EXPECT_FALSE(SaveManager::Instance);
}
