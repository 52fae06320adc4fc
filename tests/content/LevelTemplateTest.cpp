// Each instance of a level template is a fresh tree whose records point at its own seats.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ContentFolder.hpp"
#include "content/ContentLoader.hpp"
#include "content/LevelData.hpp"
#include "content/NpcInfo.hpp"
#include "level/Slots.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace {

// A tiny stand-in for the app's level builder: a root, and one bare seat object per seat.
engine::SceneObject* TinyLevel(engine::Engine& e, const LevelDesc& desc, LevelBuildResult& out) {
  engine::SceneObject* root = e.CreateObject("Level");
  for (const LevelDesc::Seat& s : desc.seats) {
    // The seat hangs directly under the root because the tests compare its parent with the
    // transform of the object that carries the LevelData.
    engine::SceneObject* seat = e.CreateObject("Seat:" + s.id, root->transform());
    seat->transform()->SetLocalPosition(s.position);
    // The builder hands its seats back by id, and a record's CorrectSlot must end up at the Slots
    // added here: the record for seat b is later checked by the object name "Seat:b".
    out.seats[s.id] = seat->AddComponent<Slots>();
  }
  return root;
}

class LevelTemplates : public ::testing::Test {
 protected:
  // The level builder goes in before any test instantiates a level, since the templates build
  // their trees through it. A failed load stops here, and the test body does not run.
  void SetUp() override {
    std::vector<std::string> problems;
    content = ContentLoader::Load(content_test::FixtureContent().string(), problems);
    ASSERT_TRUE(content) << problems.front();
    content->InstallLevelBuilder(TinyLevel);
    engine = std::make_unique<engine::Engine>();
    engine::Log::Of(*engine).SetEcho(false);
  }
  void TearDown() override { engine.reset(); }
  // Both indices count from zero and must exist in the catalogue, as neither is checked. The
  // result is null when no root was made or the root carries no LevelData, so callers assert on it
  // first.
  LevelData* Instantiate(int pack, int level) {
    const engine::Template& t = content->catalogue.AllPacks[static_cast<size_t>(pack)]
                                    .LevelsList[static_cast<size_t>(level)];
    engine::SceneObject* root = engine->Instantiate(t, {0, 0, 0}, engine::Quat::Identity());
    return root ? root->GetComponent<LevelData>() : nullptr;
  }
  std::unique_ptr<GameContent> content;
  // Declared after the content so that it is also destroyed before it, even without TearDown:
  // instances hold pointers to the content's characters.
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace

TEST_F(LevelTemplates, TwoInstancesShareNeitherSeatsNorChanges) {
  LevelData* a = Instantiate(0, 1);  // porch 02: all at once, sets of 2 and 1
  LevelData* b = Instantiate(0, 1);
  ASSERT_TRUE(a && b);
  ASSERT_NE(a, b);
  ASSERT_EQ(a->LevelOrder.size(), 2u);
  ASSERT_EQ(a->LevelOrder[0].Datas.size(), 2u);

  for (size_t s = 0; s < a->LevelOrder.size(); ++s)
    for (size_t n = 0; n < a->LevelOrder[s].Datas.size(); ++n) {
      const NpcData& da = a->LevelOrder[s].Datas[n];
      const NpcData& db = b->LevelOrder[s].Datas[n];
      ASSERT_TRUE(da.CorrectSlot && db.CorrectSlot);
      // Two seats with the same id look alike, so the objects themselves are compared, not their
      // names.
      EXPECT_NE(da.CorrectSlot.get(), db.CorrectSlot.get());
      // Each record's seat lies in its own instance, and it is the authored one.
      EXPECT_EQ(da.CorrectSlot->transform()->parent(), a->transform());
      EXPECT_EQ(db.CorrectSlot->transform()->parent(), b->transform());
      EXPECT_EQ(da.NpcInfo, db.NpcInfo);  // characters are shared, by identity
    }
  EXPECT_EQ(a->LevelOrder[0].Datas[0].NpcInfo, content->FindCharacter("cat"));
  EXPECT_EQ(a->LevelOrder[0].Datas[0].CorrectSlot->gameObject()->name(), "Seat:b");

  // The one-card start trims its own copy; the other copy and the next instance stay whole.
  a->LevelOrder[0].Datas.erase(a->LevelOrder[0].Datas.begin());
  a->HintOrders[0].HintInfos.erase(a->HintOrders[0].HintInfos.begin());
  // After the erase, index 0 is what was the second hint. So this copy has lost its first hint and
  // emptied the characters of its second, and the checks on the third instance look at exactly
  // those two places.
  a->HintOrders[0].HintInfos[0].RefId.clear();
  EXPECT_EQ(b->LevelOrder[0].Datas.size(), 2u);
  // Made after the edits, this instance shows that the template itself is unchanged, where the
  // second one only shows that two existing trees are separate.
  LevelData* c = Instantiate(0, 1);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->LevelOrder[0].Datas.size(), 2u);
  EXPECT_EQ(c->HintOrders[0].HintInfos.size(), 2u);
  // In an untouched level the second hint still names two characters, the list that was cleared in
  // the first instance.
  EXPECT_EQ(c->HintOrders[0].HintInfos[1].RefId.size(), 2u);
  EXPECT_EQ(c->HintOrders[0].HintInfos[0].Hint, "Cat sits in the middle");
}

TEST_F(LevelTemplates, TheRecordCarriesTheLevelFileAndASeatDiesWithItsInstance) {
  LevelData* d = Instantiate(0, 0);  // porch 01: set by set, drag only
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->ShowSetLoading);
  EXPECT_EQ(d->MinFov, 28);
  EXPECT_EQ(d->MaxFov, 40);
  EXPECT_EQ(d->CameraCenter, (engine::Vec3{0, 0, 0.5f}));
  EXPECT_EQ(d->MinClamp, (engine::Vec2{-1, -0.5f}));
  EXPECT_EQ(d->MaxClamp, (engine::Vec2{1, 0.5f}));
  EXPECT_TRUE(d->candraglevel);
  EXPECT_FALSE(d->canzoomlevel);
  ASSERT_EQ(d->HintOrders.size(), 2u);
  EXPECT_EQ(d->HintOrders[1].HintInfos[0].RefId,
            std::vector<const NpcInfo*>{content->FindCharacter("ben")});

  // The reference is copied out of the record, because the record goes away with the level. Only
  // the copy can still be asked afterwards whether its seat lives.
  engine::Ref<Slots> seat = d->LevelOrder[0].Datas[0].CorrectSlot;
  engine->Destroy(d->gameObject());
  // The check comes after a whole frame, so it does not settle whether the reference is already
  // empty right after Destroy.
  engine->Frame(1.0f / 60);
  EXPECT_FALSE(seat);
}

TEST_F(LevelTemplates, TheCatalogueAndCastMatchTheFiles) {
  const LevelListData& cat = content->catalogue;
  ASSERT_EQ(cat.AllPacks.size(), 3u);
  EXPECT_EQ(cat.compassTimer, 75.0f);
  EXPECT_EQ(cat.R1, 5);
  EXPECT_EQ(cat.R2, 8);
  EXPECT_EQ(cat.R3, 12);
  // Colour bytes become floats by dividing by 255, so 0x8c, which is 140, gives about 0.549. Alpha
  // is 1.
  EXPECT_EQ(cat.SolvedHintColor, (engine::Color{0x8c / 255.0f, 0x9e / 255.0f, 0x94 / 255.0f, 1}));
  EXPECT_EQ(content->levelScene.PlayOnValue, 90);
  const PackData& cafe = cat.AllPacks[1];
  EXPECT_EQ(cafe.LevelTitle, "Cafe");
  EXPECT_EQ(cafe.WorldID, 1);
  EXPECT_EQ(cafe.StarsNeeded, 4);
  // Pointers are compared here, not values: the pack must refer to the registry's own object, or a
  // change made through the registry would not reach the pack.
  EXPECT_EQ(cafe.UnlockStatus, content->values.FindBool("CafeUnlocked"));
  EXPECT_EQ(cafe.LastPlayedLevelId, content->values.FindInt("CafeLastPlayed"));
  EXPECT_EQ(cafe.LevelsList.size(), 1u);
  EXPECT_EQ(content->worldTypes,
            (std::vector<WorldType>{WorldType::pack_1, WorldType::pack_2, WorldType::pack_3}));
  EXPECT_EQ(content->progress.coins, content->values.FindInt("Coins"));
  // The array counts from zero while the value names count from one, so index 3 goes with
  // TutorialStep4.
  EXPECT_EQ(content->progress.tutorialSteps[3], content->values.FindBool("TutorialStep4"));
  EXPECT_EQ(content->progress.ZoomEvent, content->values.FindEvent("ZoomEvent"));

  const LevelDesc& cafeLevel = content->levels[1][0];
  EXPECT_TRUE(cafeLevel.OneCardStart);
  ASSERT_EQ(cafeLevel.walkers.size(), 1u);
  EXPECT_EQ(cafeLevel.walkers[0].character, content->FindCharacter("eve"));
  EXPECT_EQ(cafeLevel.walkers[0].PathPoints.size(), 3u);
  const LevelDesc::Seat* s1 = content->levels[0][0].FindSeat("s1");
  ASSERT_TRUE(s1);
  EXPECT_EQ(s1->table, "t1");
  EXPECT_EQ(s1->rotation, (engine::Vec3{0, 180, 0}));
  EXPECT_EQ(s1->HoldPos, (engine::Vec3{0, 0.45f, 0}));
  EXPECT_EQ(s1->attributes["end"], true);

  const NpcInfo* ana = content->FindCharacter("ana");
  ASSERT_TRUE(ana);
  EXPECT_EQ(ana->Name, "Ana");
  EXPECT_EQ(ana->NpcImage, "portrait:ana");
  EXPECT_EQ(ana->appearance.hairStyle, "bob");
  // The prefab is empty until a figure builder is installed. The pointer fetched before the
  // installation is used again after it, so installing must fill the existing character records
  // and not replace them.
  EXPECT_FALSE(ana->CharacterPrefab);
  content->InstallFigureBuilder(
      [](engine::Engine& e, const NpcInfo& npc) { return e.CreateObject("Figure:" + npc.id); });
  engine::SceneObject* figure = engine->Instantiate(ana->CharacterPrefab);
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->name(), "Figure:ana");
}
