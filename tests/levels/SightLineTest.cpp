// Sight lines: a tall item on the camera side of a seat hides it, one beside or behind does not.
#include <gtest/gtest.h>

#include "puzzle/SightLine.hpp"

namespace {

using nlohmann::json;

// Smaller z is nearer the camera, so an item in front of this seat has z below -1.15. The seat's
// table is t1, the id that the own-table case reuses.
json OneSeat() {
  return json::array(
      {{{"id", "s1"}, {"table", "t1"}, {"position", {0.0, 0, -1.15}}, {"HoldPos", {0, 0.45, 0}}}});
}

struct Case {
  const char* name;
  json item;
  bool hides;
};

TEST(SightLine, TallItemsHideOnlyFromTheCameraSide) {
  // Sideways distance matters as well as depth: the tree 0.3 off the seat's line still hides it,
  // while the plant 0.7 off does not, though it stands 0.45 nearer the camera.
  const Case cases[] = {
      {"umbrella in front", {{"kind", "umbrella"}, {"position", {0.0, 0, -2.0}}}, true},
      {"tree in front", {{"kind", "tree"}, {"position", {0.3, 0, -2.5}}}, true},
      {"lamp in front", {{"kind", "lamp"}, {"position", {0.0, 0, -1.9}}}, true},
      {"umbrella behind", {{"kind", "umbrella"}, {"position", {0.0, 0, 0.0}}}, false},
      {"tree beside", {{"kind", "tree"}, {"position", {1.0, 0, -1.15}}}, false},
      {"plant beside, a step forward", {{"kind", "plant"}, {"position", {0.7, 0, -1.6}}}, false},
      {"rug underneath", {{"kind", "rug"}, {"position", {0.0, 0, -1.0}}}, false},
      {"window up high in front", {{"kind", "window"}, {"position", {0.0, 1.4, -4.0}}}, true},
      {"its own table in front",
       {{"kind", "table"}, {"id", "t1"}, {"position", {0.0, 0, -1.6}}},
       false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SightLine::HidesAnySeat(c.item, OneSeat()), c.hides) << c.name;
}

TEST(SightLine, BoxFollowsScaleAndYaw) {
  json bench = {{"kind", "bench"},
                {"position", {1.0, 0, 2.0}},
                {"rotation", {0, 90, 0}},
                {"scale", {2.0, 1, 1}}};
  // Stops the test here if there is no box, since indexing an empty result below would be
  // undefined.
  ASSERT_EQ(SightLine::BoxesOf(bench).size(), 1u);
  SightLine::Box b = SightLine::BoxesOf(bench)[0];
  // A bench is one unit long: turned a quarter, its scaled length of two runs along z.
  EXPECT_NEAR(b.maxZ - b.minZ, 2.0, 1e-6);
  // The unscaled depth of 0.44 lies along x after the quarter turn.
  EXPECT_NEAR(b.maxX - b.minX, 0.44, 1e-6);
  // The box is centred on the position: 1.0 - 0.44 / 2 = 0.78.
  EXPECT_NEAR(b.minX, 0.78, 1e-6);
}

TEST(SightLine, HiddenSeatsNameTheSeatAndTheItem) {
  json level = {{"seats", OneSeat()},
                {"scenery", json::array({{{"kind", "umbrella"}, {"position", {0.0, 0, -2.0}}}})}};
  auto hidden = SightLine::HiddenSeats(level);
  ASSERT_EQ(hidden.size(), 1u);
  // The message gives x and z only, leaving out the height.
  EXPECT_EQ(hidden[0], "s1 behind the umbrella at (0, -2)");
}

}  // namespace
