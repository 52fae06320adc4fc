// The shipped content: every level passes the check, the packs follow their difficulty curve,
// the economy is playable and the cast is told apart at card size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "puzzle/LevelChecker.hpp"
#include "puzzle/SightLine.hpp"
#include "support/TestPaths.hpp"

namespace {

using nlohmann::json;

// A file that cannot be opened is recorded as a failure and gives a null value instead of a parse
// error; text that is not valid JSON still throws. The check is an EXPECT because GoogleTest's
// ASSERT macros return without a value and so need a void function.
json Read(const std::string& relative) {
  std::ifstream in(ShippedDataDir() + "/" + relative);
  EXPECT_TRUE(in.good()) << relative;
  return in.good() ? json::parse(in) : json();
}

class ShippedContent : public testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so the three files are read again every
  // time and no test sees another's changes.
  void SetUp() override {
    catalogue = Read("catalogue.json");
    characters = Read("characters.json");
    values = Read("values.json");
    for (const auto& c : characters["characters"])
      cast[c["id"]] = c["Name"];
  }
  json catalogue, characters, values;
  CharacterNames cast;
};

TEST_F(ShippedContent, EveryLevelHasExactlyItsOwnAnswer) {
  int levels = 0;
  for (const auto& pack : catalogue["AllPacks"])
    for (const auto& file : pack["LevelsList"]) {
      LevelReport rep = LevelChecker::Check(Read(file), file, cast);
      // The errors are joined so that a single failure lists everything wrong with the level.
      std::string all;
      for (const auto& e : rep.errors)
        all += "\n  " + e;
      EXPECT_TRUE(rep.ok()) << file << all;
      for (const auto& p : rep.puzzles)
        EXPECT_EQ(p.solutions, 1) << file;
      ++levels;
    }
  // Without this total, a catalogue with empty or missing lists would pass, since the loops above
  // would have nothing to test. The pack test below expects four packs of ten, so a change in size
  // touches both.
  EXPECT_EQ(levels, 40);
}

TEST_F(ShippedContent, NoTallItemHidesASeatFromThePlayersCamera) {
  // The items a seat is told by, which stand right beside it, and the wall items behind the rows.
  const std::set<std::string> tall = {"umbrella", "tree",  "lamp", "plant",
                                      "window",   "shelf", "board"};
  for (const auto& pack : catalogue["AllPacks"])
    for (const auto& file : pack["LevelsList"]) {
      std::string all;
      for (const auto& hidden : SightLine::HiddenSeats(Read(file), tall))
        all += "\n  " + hidden;
      EXPECT_TRUE(all.empty()) << file << all;
    }
}

TEST_F(ShippedContent, PassersByWalkClosedLoopsAndAreNoneOfTheCast) {
  // A walker's path starts again from its first point: a path that does not end there makes the
  // figure jump back across the room. And a passer-by with the face of a card in the tray would
  // read as one more character to seat.
  int walkers = 0;
  for (const auto& pack : catalogue["AllPacks"])
    for (const auto& file : pack["LevelsList"]) {
      json level = Read(file);
      // Gathers the ids from all sets, so a walker may not share a face even with a character who
      // is seated in a later set.
      std::set<std::string> seated;
      for (const auto& set : level["LevelOrder"])
        for (const auto& d : set["Datas"])
          seated.insert(d["NpcInfo"].get<std::string>());
      // A level without walkers is fine: on a non-const json value the lookup adds a null entry,
      // and looping over null runs zero times. Making level const would break that.
      for (const auto& w : level["walkers"]) {
        ++walkers;
        const json& path = w["PathPoints"];
        // The shortest loop that goes somewhere is out and back, A, B, A. As an ASSERT it also
        // keeps front and back from being called on an empty path.
        ASSERT_GE(path.size(), 3u) << file;
        EXPECT_EQ(path.front(), path.back()) << file << ": " << w["character"] << " jumps back";
        EXPECT_FALSE(seated.count(w["character"].get<std::string>()))
            << file << ": " << w["character"] << " walks by and has a card too";
      }
    }
  EXPECT_GT(walkers, 0) << "no shipped level has passers-by";
}

TEST_F(ShippedContent, PacksRiseFromSmallStartsToLargeFinales) {
  const auto& packs = catalogue["AllPacks"];
  ASSERT_EQ(packs.size(), 4u);
  for (size_t w = 0; w < packs.size(); ++w) {
    const auto& pack = packs[w];
    // WorldID counts from 0 while the type and image names count from 1: the first pack has
    // WorldID 0, "pack_1" and "pack:1".
    EXPECT_EQ(pack["WorldID"], static_cast<int>(w));
    EXPECT_EQ(pack["WorldType"], "pack_" + std::to_string(w + 1));
    EXPECT_EQ(pack["WorldImage"], "pack:" + std::to_string(w + 1));
    EXPECT_EQ(pack["WorldGreyImage"], "pack:" + std::to_string(w + 1) + ":grey");
    ASSERT_EQ(pack["LevelsList"].size(), 10u);
    // A set of booleans reaches size 2 only when both values occur, which is how the check after
    // the loop knows that the pack mixes both modes.
    std::set<bool> modes;
    for (size_t i = 0; i < 10; ++i) {
      std::string file = pack["LevelsList"][i];
      json level = Read(file);
      size_t chars = 0, sets = level["LevelOrder"].size();
      for (const auto& s : level["LevelOrder"])
        chars += s["Datas"].size();
      modes.insert(level["LevelData"]["ShowSetLoading"].get<bool>());
      EXPECT_LE(chars, 12u) << file;
      // The tutorial's first placements read best with two or three cards.
      if (i == 0) {
        EXPECT_GE(chars, 2u) << file;
        EXPECT_LE(chars, 3u) << file;
      }
      // The tutorial teaches zooming and panning on level index 5: it must be worth it.
      if (i == 5) {
        EXPECT_GE(chars, 8u) << file;
        auto lo = level["LevelData"]["MinClamp"], hi = level["LevelData"]["MaxClamp"];
        // Index 0 is x, so this asks for at least 5 units of sideways room between the clamps.
        EXPECT_GE(hi[0].get<double>() - lo[0].get<double>(), 5.0) << file;
        // Zoomed in, the view is at most ~60% as wide as zoomed out.
        double in = level["LevelData"]["MinFov"], out = level["LevelData"]["MaxFov"];
        // The visible width at a given distance grows with the tangent of half the angle, and
        // dividing degrees by 360 instead of 180 takes that half. With 28 in and 45 out, tan 22.5
        // / tan 14 is about 1.66, which passes.
        EXPECT_GE(std::tan(out * M_PI / 360) / std::tan(in * M_PI / 360), 1.6) << file;
      }
      if (i == 9) {
        EXPECT_GE(chars, 8u) << file;
        EXPECT_GE(sets, 2u) << file;
        EXPECT_LE(sets, 4u) << file;
      }
    }
    EXPECT_EQ(modes.size(), 2u) << "pack " << w << " plays both set by set and all at once";
  }
}

TEST_F(ShippedContent, LevelsFitTheCameraAndTheArtVocabulary) {
  const std::set<std::string> kinds = {"table",    "roundtable", "bench", "counter",  "sofa",
                                       "lamp",     "window",     "plant", "tree",     "rug",
                                       "wall",     "fence",      "shelf", "umbrella", "flowerbed",
                                       "fountain", "board",      "stage", "arch",     "cake"};
  const std::set<std::string> models = {"chair", "stool", "bench", "armchair", "cushion"};
  for (const auto& pack : catalogue["AllPacks"])
    for (const auto& file : pack["LevelsList"]) {
      json level = Read(file);
      const auto& ld = level["LevelData"];
      double minFov = ld["MinFov"], maxFov = ld["MaxFov"];
      // These ranges apply to every level and are wider than what level index 5 needs: 30 in and
      // 38 out pass here but give a ratio of only about 1.29 there.
      EXPECT_GE(minFov, 25) << file;
      EXPECT_LE(minFov, 30) << file;
      EXPECT_GE(maxFov, 38) << file;
      EXPECT_LE(maxFov, 60) << file;
      // The starting values lie far outside any layout, so the first seat replaces all four.
      double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
      for (const auto& s : level["seats"]) {
        EXPECT_TRUE(models.count(s["model"])) << file << " " << s["model"];
        // Positions are x, y, z; the height at index 1 plays no part in the floor limits.
        double x = s["position"][0], z = s["position"][2];
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
      }
      EXPECT_GE(minX, -6) << file;
      EXPECT_LE(maxX, 6) << file;
      EXPECT_GE(minZ, -5) << file;
      EXPECT_LE(maxZ, 5) << file;
      // The camera's home is the middle of the seats.
      EXPECT_NEAR(ld["CameraCenter"][0].get<double>(), (minX + maxX) / 2, 0.5) << file;
      // The middle is that of the outermost seats, not the average of all: seats at x -2, 0 and 4
      // have their middle at 1. Moving one outer seat by more than a unit can thus require a new
      // CameraCenter.
      EXPECT_NEAR(ld["CameraCenter"][2].get<double>(), (minZ + maxZ) / 2, 0.5) << file;
      for (const auto& item : level["scenery"])
        EXPECT_TRUE(kinds.count(item["kind"])) << file << " " << item["kind"];
    }
}

TEST_F(ShippedContent, TheEconomyPaysForALensEveryFewLevels) {
  int r1 = catalogue["R1"], r2 = catalogue["R2"], r3 = catalogue["R3"];
  EXPECT_GE(r1, 5);
  EXPECT_LT(r1, r2);
  EXPECT_LT(r2, r3);
  int lens = catalogue["LensPowerUpCost"], compass = catalogue["CompassPowerUpCost"];
  // The bounds follow the largest reward, so raising R3 alone can break them: with R3 at 20 the
  // lens must cost 40 to 60, and the compass 20 to 60.
  EXPECT_GE(lens, 2 * r3);
  EXPECT_LE(lens, 3 * r3);
  EXPECT_GE(compass, r3);
  EXPECT_LE(compass, 3 * r3);
  EXPECT_GE(catalogue["compassTimer"].get<double>(), 60);
  EXPECT_LE(catalogue["compassTimer"].get<double>(), 90);
  EXPECT_GE(catalogue["DragSensitivity"].get<double>(), 0.01);
  EXPECT_LE(catalogue["DragSensitivity"].get<double>(), 0.03);
  int playOn = catalogue["levelScene"]["PlayOnValue"];
  EXPECT_GE(playOn, r3);
  // The price is stored twice, at the top of the catalogue and under levelScene, and both have to
  // change together.
  EXPECT_EQ(catalogue["PlayOnButtonValue"], playOn);
}

TEST_F(ShippedContent, StarsNeededLetAGoodPlayerUnlockEachPackOnTime) {
  const auto& packs = catalogue["AllPacks"];
  EXPECT_EQ(packs[0]["StarsNeeded"], 0);
  int maxStars = 0;
  for (size_t w = 1; w < packs.size(); ++w) {
    // Adds three stars for each level of the pack before, so the sum covers all earlier packs.
    // With ten levels per pack it is 30, 60 and 90, which allows 22 to 24, 45 to 48 and 67 to 72
    // stars needed.
    maxStars += 3 * static_cast<int>(packs[w - 1]["LevelsList"].size());
    int needed = packs[w]["StarsNeeded"];
    EXPECT_GT(needed, packs[w - 1]["StarsNeeded"].get<int>());
    EXPECT_GE(needed, static_cast<int>(std::floor(0.75 * maxStars))) << "pack " << w;
    EXPECT_LE(needed, static_cast<int>(std::ceil(0.80 * maxStars))) << "pack " << w;
  }
}

TEST_F(ShippedContent, EveryPackHasItsOwnSavedValues) {
  std::set<std::string> ints, bools;
  for (const auto& v : values["ints"])
    ints.insert(v["name"]);
  for (const auto& v : values["bools"])
    bools.insert(v["name"]);
  // One set holds both kinds of name, so no saved value can serve two packs, nor be both an unlock
  // flag and a last level.
  std::set<std::string> seen;
  for (const auto& pack : catalogue["AllPacks"]) {
    std::string unlock = pack["UnlockStatus"], last = pack["LastPlayedLevelId"];
    // The name must be declared in values.json under the matching type: the unlock status among
    // the bools, the last level among the ints.
    EXPECT_TRUE(bools.count(unlock)) << unlock;
    EXPECT_TRUE(ints.count(last)) << last;
    // insert reports false in second when the name was already there, so the test and the
    // bookkeeping are one step.
    EXPECT_TRUE(seen.insert(unlock).second) << unlock;
    EXPECT_TRUE(seen.insert(last).second) << last;
  }
}

TEST_F(ShippedContent, TheCastIsLargeFriendlyAndDistinct) {
  const std::set<std::string> hairStyles = {"short", "bob",  "long",     "curly", "bun",
                                            "spiky", "bald", "ponytail", "afro",  "mohawk"};
  // Having no accessory or hat is itself a listed value, "none", and a character has to carry it.
  const std::set<std::string> accessories = {"none",     "glasses",  "sunglasses", "bowtie",
                                             "scarf",    "earrings", "necklace",   "headphones",
                                             "mustache", "beard"};
  const std::set<std::string> hats = {"none", "cap",   "beanie", "tophat",
                                      "bow",  "crown", "flower", "beret"};
  const auto& list = characters["characters"];
  EXPECT_GE(list.size(), 24u);
  std::set<std::string> ids, names, looks;
  // Accepts '#' followed by six lower-case hex digits: "#ff8800" passes, "#FF8800" and "#f80" do
  // not. The search starts at 1 to skip the '#'.
  auto colour = [](const json& c) {
    std::string s = c;
    return s.size() == 7 && s[0] == '#' &&
           s.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
  };
  for (const auto& c : list) {
    std::string id = c["id"], name = c["Name"];
    EXPECT_TRUE(ids.insert(id).second) << id;
    EXPECT_TRUE(names.insert(name).second) << name;
    // Counts bytes, so an accented letter in UTF-8 takes more than one of the five.
    EXPECT_LE(name.size(), 5u) << name;
    EXPECT_EQ(c["NpcImage"], "portrait:" + id);
    const auto& a = c["appearance"];
    EXPECT_TRUE(colour(a["skin"]) && colour(a["hair"]) && colour(a["shirt"])) << id;
    EXPECT_TRUE(hairStyles.count(a["hairStyle"])) << id;
    EXPECT_TRUE(accessories.count(a["accessory"])) << id;
    EXPECT_TRUE(hats.count(a["hat"])) << id;
    // At card size the hair, its style and the shirt are what the eye tells apart.
    std::string look = a["hair"].get<std::string>() + a["hairStyle"].get<std::string>() +
                       a["shirt"].get<std::string>();
    // Two characters may share hair colour and shirt if the style differs; only a match in all
    // three fails. Skin, hat and accessory do not count towards telling them apart.
    EXPECT_TRUE(looks.insert(look).second) << id;
  }
}

}  // namespace
