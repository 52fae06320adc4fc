// Every shipped level played as a player would: the real level scene, headless, a finger on
// the input layer at a fixed step. Each card in tray order goes to its seat; a sample of levels
// first takes one wrong seat.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <fstream>
#include <nlohmann/json.hpp>

#include "level/DummyCharacters.hpp"
#include "level_ui/DisplayLayout.hpp"
#include "support/LevelScenePlay.hpp"
#include "support/ShippedContent.hpp"
#include "support/TestPaths.hpp"

namespace {

class ShippedPlay : public testing::TestWithParam<ShippedLevel>, public LevelScenePlay {
 protected:
  void SetUp() override { shipped = ShippedContent(); }

  void Boot(int pack, int level) {
    StartScene(*shipped, pack, [pack, level](engine::SaveFile& save) {
      save.SaveInt("DataCurrentWorld", pack);
      save.SaveInt("DataCurrentLevel", level);
      // The tutorial locks the camera and guides the first cards: these runs play as a player
      // who has finished it.
      save.SaveBool("DataTutorialDone", true);
    });
  }

  DraggableObject* FirstCard() {
    for (const auto& c : lm().Icons)
      if (c) return c.get();
    return nullptr;
  }
  /// A free seat that is not `card`'s own: a spare seat, or one a later card belongs on.
  Slots* WrongSeatFor(DraggableObject* card) {
    for (auto* s : engine->FindObjectsOfType<Slots>(false))
      if (s != card->CorrectSlot.get() && !s->itemplaced && s->colEnabled()) return s;
    return nullptr;
  }

  /// Waits until the tray offers a card again (the next set comes in 0.085 s steps), or the
  /// level ends.
  DraggableObject* NextCard() {
    for (int i = 0; i < 180 && !lm().isGameWin; ++i) {
      if (DraggableObject* c = FirstCard(); c && c->can_Be_Selected) return c;
      Frame();
    }
    return lm().isGameWin ? nullptr : FirstCard();
  }

  GameContent* shipped = nullptr;
};

TEST_P(ShippedPlay, SeatingEveryCardOnItsSeatWinsTheLevel) {
  const ShippedLevel& l = GetParam();
  ASSERT_NE(shipped, nullptr);
  Boot(l.pack, l.level);
  // Zoomed out, the whole level shows in the part of the screen the display leaves free.
  const DisplayLayout* display = engine->FindObjectOfType<DisplayLayout>();
  ASSERT_NE(display, nullptr);
  const engine::Rect view = display->rects().view;
  for (auto* s : engine->FindObjectsOfType<Slots>(false)) {
    engine::Vec2 at = ScreenOf(s);
    EXPECT_TRUE(view.Contains(at))
        << s->gameObject()->name() << " is at " << at.x << ", " << at.y
        << " on the screen, the view " << view.y << " to " << view.yMax();
  }
  int expectedHearts = 3;
  if (l.wrongFirst) {
    DraggableObject* card = NextCard();
    ASSERT_NE(card, nullptr);
    Slots* wrong = WrongSeatFor(card);
    ASSERT_NE(wrong, nullptr) << "no free wrong seat for " << card->NpcInfo->id;
    Drag(card, ScreenOf(wrong));
    // The figure falls, the heart goes at the end of the fall, the card comes home.
    Wait(2.4f);
    ASSERT_EQ(ui().HeartCount, 2) << card->NpcInfo->id << " was dropped on a wrong seat";
    expectedHearts = 2;
  }
  int placed = 0;
  while (DraggableObject* card = NextCard()) {
    Slots* seat = card->CorrectSlot.get();
    ASSERT_NE(seat, nullptr);
    engine::Vec2 at = ScreenOf(seat);
    // The seat must be in the part of the screen the level is seen in.
    ASSERT_TRUE(at.x > 0 && at.x < 1080 && at.y > 700 && at.y < 1920)
        << card->NpcInfo->id << "'s seat is at " << at.x << ", " << at.y << " on the screen";
    Drag(card, at);
    ASSERT_TRUE(card->isCompleted)
        << card->NpcInfo->id << " did not settle on its seat at " << at.x << "," << at.y;
    ++placed;
    Wait(0.3f);
    ASSERT_LT(placed, 30);
  }
  Wait(0.5f);
  EXPECT_TRUE(lm().isGameWin);
  EXPECT_FALSE(lm().isGameFail);
  EXPECT_EQ(ui().HeartCount, expectedHearts);
  EXPECT_EQ(engine::Log::Of(*engine).Count("Level Completed"), 1);
}

/// The part of `root`'s tree named `name`, or null.
engine::Transform* Part(engine::Transform* root, const std::string& name) {
  if (root->gameObject()->name() == name) return root;
  for (engine::Transform* c : root->children())
    if (engine::Transform* found = Part(c, name)) return found;
  return nullptr;
}

/// Where a seated figure looks, on the ground (unit length): from the middle of its head to its
/// nose, as the player sees the face.
engine::Vec3 Gaze(Slots* seat) {
  engine::Transform* head = Part(seat->HoldPos.get(), "Head");
  engine::Transform* nose = Part(seat->HoldPos.get(), "Nose");
  if (!head || !nose) return {};
  engine::Vec3 d = nose->position() - head->position();
  d.y = 0;
  return d.Normalized();
}

engine::Vec3 Towards(engine::Vec3 from, engine::Vec3 to) {
  engine::Vec3 d = to - from;
  d.y = 0;
  return d.Normalized();
}

// Which way the seated cast looks, whatever order the cards came in.
class ShippedFacing : public ShippedPlay {};

TEST_P(ShippedFacing, TheSeatedCastFacesItsTablesAndReadsInTheWinView) {
  const ShippedLevel& l = GetParam();
  Boot(l.pack, l.level);
  while (DraggableObject* card = NextCard()) {
    Drag(card, ScreenOf(card->CorrectSlot.get()));
    ASSERT_TRUE(card->isCompleted) << card->NpcInfo->id << " did not settle on its seat";
    Wait(0.3f);
  }
  // The coffee corner's guests sit turned away at first and turn to the room 3 s later.
  Wait(4.0f);
  ASSERT_TRUE(lm().isGameWin);
  const LevelDesc& level =
      shipped->levels[static_cast<size_t>(l.pack)][static_cast<size_t>(l.level)];
  std::map<std::string, const LevelDesc::Scenery*> groups;
  for (const auto& item : level.scenery)
    if (!item.id.empty()) groups[item.id] = &item;
  int looked = 0;
  for (const auto& desc : level.seats) {
    Slots* seat = Seat(desc.id);
    ASSERT_NE(seat, nullptr) << desc.id;
    if (!seat->itemplaced) continue;  // a spare seat: nobody to look anywhere
    const engine::Vec3 gaze = Gaze(seat);
    ASSERT_GT(gaze.Length(), 0.5f) << desc.id << "'s figure has no face to look with";
    auto group = groups.find(desc.table);
    const std::string kind = group != groups.end() ? group->second->kind : "";
    // A table or a counter is in front of its seats; rows (benches, sofas) have their group under
    // them, so only the seats across a table say where a row looks.
    if (kind == "table" || kind == "roundtable" || kind == "counter") {
      const engine::Vec3 table = Towards(seat->transform()->position(), group->second->position);
      EXPECT_GT(engine::Dot(gaze, table), 0.45f)
          << desc.id << " looks away from " << desc.table << " (" << kind << ")";
      ++looked;
    }
    for (const auto& other : desc.attributes.value("opposite", nlohmann::json::array())) {
      Slots* across = Seat(other.get<std::string>());
      ASSERT_NE(across, nullptr) << other;
      const engine::Vec3 there =
          Towards(seat->transform()->position(), across->transform()->position());
      EXPECT_GT(engine::Dot(gaze, there), 0.7f)
          << desc.id << " does not face " << other << " across the table";
      if (across->itemplaced) {
        EXPECT_LT(engine::Dot(gaze, Gaze(across)), -0.7f)
            << desc.id << " and " << other << " do not face each other";
      }
      ++looked;
    }
  }
  // Benches and sofas face the player: the figure's face is turned to the camera's side.
  for (const auto& desc : level.seats) {
    auto group = groups.find(desc.table);
    if (group == groups.end() || (group->second->kind != "bench" && group->second->kind != "sofa"))
      continue;
    Slots* seat = Seat(desc.id);
    if (!seat->itemplaced) continue;
    engine::Vec3 eye = engine::Camera::main(*engine)->transform()->position();
    EXPECT_GT(engine::Dot(Gaze(seat), Towards(seat->transform()->position(), eye)), 0.5f)
        << desc.id << " on " << desc.table << " turns its back to the player";
    ++looked;
  }
  EXPECT_GT(looked, 0) << "no seat of this level says where it looks";

  // By now the view has eased out for the win: the whole seated cast is in the part of the
  // screen the display leaves free, each face wide enough to read on a phone (a 36 logical pixel
  // face is 12 pixels on a 360 pixel screen; the view of the whole floor gave about 28).
  engine::Camera* cam = engine::Camera::main(*engine);
  float smallest = 1e9f;
  for (const auto& desc : level.seats) {
    Slots* seat = Seat(desc.id);
    if (!seat->itemplaced) continue;
    engine::Transform* head = Part(seat->HoldPos.get(), "Head");
    ASSERT_NE(head, nullptr);
    // The head's sphere is 0.36 units across; the figure sits at 1.15 times its size.
    const engine::Vec3 face = head->position() + engine::Vec3{0, 0.18f, 0};
    const engine::Vec3 left = cam->WorldToScreenPoint(face - cam->transform()->right() * 0.207f);
    const engine::Vec3 right = cam->WorldToScreenPoint(face + cam->transform()->right() * 0.207f);
    EXPECT_TRUE(left.x > 0 && right.x < 1080 && left.y > 640 && left.y < 1800)
        << desc.id << "'s face is at " << left.x << ", " << left.y << " in the win view";
    smallest = std::min(smallest, right.x - left.x);
  }
  EXPECT_GT(smallest, 36.0f) << "the seated cast is too small to read in the win view";
}

// The passers-by: they walk their whole round and keep clear of the seats, on the floor and on
// the screen, so a player never finds a seat or a seated figure behind one.
class ShippedWalkers : public ShippedPlay {};

TEST_P(ShippedWalkers, WalkTheirWholeRoundClearOfEverySeat) {
  const ShippedLevel& l = GetParam();
  Boot(l.pack, l.level);
  const std::vector<DummyCharacters*> walkers = engine->FindObjectsOfType<DummyCharacters>(false);
  ASSERT_FALSE(walkers.empty()) << "the level file has walkers, the scene none";
  std::vector<Slots*> seats = engine->FindObjectsOfType<Slots>(false);
  engine::Camera* cam = engine::Camera::main(*engine);
  std::vector<std::vector<bool>> reached(walkers.size());
  for (size_t w = 0; w < walkers.size(); ++w)
    reached[w].assign(walkers[w]->posList.size(), false);
  float nearestOnFloor = 1e9f, nearestOnScreen = 1e9f;
  std::string nearFloor, nearScreen;
  // One round is 25 s.
  for (int frame = 0; frame < static_cast<int>(25.5f / kStep); ++frame) {
    Frame();
    for (size_t w = 0; w < walkers.size(); ++w) {
      const engine::Vec3 at = walkers[w]->transform()->position();
      for (size_t k = 0; k < walkers[w]->posList.size(); ++k)
        if ((walkers[w]->posList[k] - at).Length() < 0.3f) reached[w][k] = true;
      // The walker's body on the screen: from its feet to the top of its head, a shoulder's
      // width to either side.
      const engine::Vec3 feet = cam->WorldToScreenPoint(at);
      const engine::Vec3 head = cam->WorldToScreenPoint(at + engine::Vec3{0, 1.5f, 0});
      const float half =
          std::abs(cam->WorldToScreenPoint(at + cam->transform()->right() * 0.3f).x - feet.x);
      for (Slots* seat : seats) {
        const engine::Vec3 s = seat->transform()->position();
        engine::Vec3 d = s - at;
        d.y = 0;
        if (d.Length() < nearestOnFloor)
          nearestOnFloor = d.Length(), nearFloor = seat->gameObject()->name();
        // Where the seat shows under its figure, and whether the walker stands before it.
        const engine::Vec3 sit = cam->WorldToScreenPoint(s + engine::Vec3{0, 0.45f, 0});
        if (sit.z < feet.z) continue;  // the walker is behind the seat: it cannot hide it
        const float dx = std::max(0.0f, std::abs(sit.x - feet.x) - half);
        const float dy = std::max({0.0f, feet.y - sit.y, sit.y - head.y});
        const float apart = std::hypot(dx, dy);
        if (apart < nearestOnScreen)
          nearestOnScreen = apart, nearScreen = seat->gameObject()->name();
      }
    }
  }
  for (size_t w = 0; w < walkers.size(); ++w)
    for (size_t k = 0; k < reached[w].size(); ++k)
      EXPECT_TRUE(reached[w][k]) << "walker " << w << " never came to its path point " << k;
  EXPECT_GT(nearestOnFloor, 0.9f) << "a walker passes " << nearestOnFloor << " from " << nearFloor;
  EXPECT_GT(nearestOnScreen, 20.0f) << "a walker passes before " << nearScreen << ", "
                                    << nearestOnScreen << " px from it on the screen";
}

std::vector<ShippedLevel> AllLevels() {
  std::vector<ShippedLevel> all = EveryShippedLevel();
  // One wrong seat first: a small, a large set-by-set and an all-at-once level of each pack.
  for (int p = 0; p < 4; ++p)
    for (int i : {1, 5, 6})
      all.push_back({p, i, true});
  return all;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedPlay, testing::ValuesIn(AllLevels()), ShippedLevelName);

// The levels whose files author walkers, read from the shipped catalogue.
std::vector<ShippedLevel> LevelsWithWalkers() {
  std::vector<ShippedLevel> found;
  std::ifstream in(ShippedDataDir() + "/catalogue.json");
  const nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false);
  if (catalogue.is_discarded()) return found;
  int p = 0;
  for (const auto& pack : catalogue.value("AllPacks", nlohmann::json::array())) {
    int i = 0;
    for (const auto& file : pack.value("LevelsList", nlohmann::json::array())) {
      std::ifstream level(ShippedDataDir() + "/" + file.get<std::string>());
      const nlohmann::json l = nlohmann::json::parse(level, nullptr, false);
      if (!l.is_discarded() && !l.value("walkers", nlohmann::json::array()).empty())
        found.push_back({p, i, false});
      ++i;
    }
    ++p;
  }
  return found;
}

INSTANTIATE_TEST_SUITE_P(WithWalkers, ShippedWalkers, testing::ValuesIn(LevelsWithWalkers()),
                         ShippedLevelName);

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedFacing, testing::ValuesIn(EveryShippedLevel()),
                         ShippedLevelName);

}  // namespace
