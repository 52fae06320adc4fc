// Broken content is refused with one line per problem: "file: where: what is wrong".
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <filesystem>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "content/ContentFolder.hpp"
#include "content/ContentLoader.hpp"
#include "support/TestPaths.hpp"

using content_test::ContentFolder;
using nlohmann::json;

namespace {

// Checks how content loading reports faults, mainly through a table of small breakages. For each
// entry a fresh ContentFolder is copied from the fixture, breakIt damages that copy, and
// ContentLoader::Load must return null with exactly the expected line. The tests after the table
// cover several faults at once and their order, loading in steps through ContentLoading against a
// single Load, and the game binary's own output and exit code. Many entries rely on positions, ids
// and numbers in the fixture content, so a change to the fixture can change the expected texts.
struct Broken {
  // Serves twice: as the test's name and as part of the scratch folder's name.
  const char* name;
  // Can take a const folder because ContentFolder's writing methods are const: they change files
  // on disk, not the object.
  std::function<void(const ContentFolder&)> breakIt;
  // The whole line, compared character for character. The one exception is the marker
  // "<absolute>", which the test replaces with a line built at run time.
  std::string expected;
};

// These paths are relative to the data folder, as in the catalogue's LevelsList, so the same
// constant serves for editing a file and for naming it.
const char* kPorch1 = "levels/porch/01.json";
const char* kPorch2 = "levels/porch/02.json";
const char* kCafe1 = "levels/cafe/01.json";

// Shortens the commonest breakage: ContentFolder::Edit parses the catalogue, applies the change
// and writes it back, so the result is still well-formed JSON and the fault lies in its values.
void Catalogue(const ContentFolder& f, const std::function<void(json&)>& edit) {
  f.Edit("catalogue.json", edit);
}

const std::vector<Broken>& Cases() {
  // To add a case, break one thing and keep the rest valid; a side effect that adds a second line
  // fails the test. Where one change would cause another fault, the entry repairs that too, as
  // NoSets and EmptySet do.
  static const std::vector<Broken> cases = {
      // ---- syntax ----
      {"CatalogueSyntaxError",
       [](const ContentFolder& f) {
         // Written as raw text, since Edit could not produce bad syntax. The third line is two
         // spaces, "R2" in quotes, a space and then 8, which puts the 8 where a colon belongs at
         // column 8.
         f.WriteText("catalogue.json", "{\n  \"R1\": 5,\n  \"R2\" 8\n}");
       },
       "catalogue.json: line 3, column 8: JSON syntax error while parsing object separator - "
       "unexpected number literal; expected ':'"},
      {"TruncatedLevel",
       [](const ContentFolder& f) { f.WriteText(kCafe1, "{\n  \"LevelData\": {"); },
       "levels/cafe/01.json: line 2, column 17: JSON syntax error while parsing object key - "
       "unexpected end of input; expected string literal"},
      {"CharactersNotAnObject",
       [](const ContentFolder& f) { f.WriteText("characters.json", "[]"); },
       "characters.json: file: must hold a JSON object"},
      {"ValuesMissing",
       [](const ContentFolder& f) { std::filesystem::remove(f.dir() + "/values.json"); },
       "values.json: file: does not exist"},

      // ---- catalogue numbers and packs ----
      {"NegativePrice",
       [](const ContentFolder& f) { Catalogue(f, [](json& d) { d["LensPowerUpCost"] = -1; }); },
       "catalogue.json: LensPowerUpCost: is -1, must be at least 0"},
      {"NegativePlayOnPrice",
       [](const ContentFolder& f) {
         Catalogue(f, [](json& d) { d["levelScene"]["PlayOnValue"] = -5; });
       },
       "catalogue.json: levelScene.PlayOnValue: is -5, must be at least 0"},
      {"RewardBelowOne", [](const ContentFolder& f) { Catalogue(f, [](json& d) { d["R2"] = 0; }); },
       "catalogue.json: R2: is 0, must be at least 1"},
      {"FractionalReward",
       [](const ContentFolder& f) { Catalogue(f, [](json& d) { d["R3"] = 2.5; }); },
       "catalogue.json: R3: must be a whole number"},
      {"BadHintColour",
       [](const ContentFolder& f) {
         // Four numbers in braces become a JSON array. The count is right and the second value, 2,
         // lies outside 0..1.
         Catalogue(f, [](json& d) { d["SolvedHintColor"] = {0.5, 2, 0, 1}; });
       },
       "catalogue.json: SolvedHintColor: must be [r, g, b, a] with each in 0..1"},
      {"NoPacks",
       [](const ContentFolder& f) { Catalogue(f, [](json& d) { d["AllPacks"] = json::array(); }); },
       "catalogue.json: AllPacks: holds no pack"},
      {"PackWithoutLevels",
       [](const ContentFolder& f) {
         Catalogue(f, [](json& d) { d["AllPacks"][1]["LevelsList"] = json::array(); });
       },
       "catalogue.json: pack 1 \"Cafe\", LevelsList: holds no level"},
      {"WorldIdNotThePackIndex",
       [](const ContentFolder& f) {
         // WorldID must equal the pack's index counted from 0, so the pack at index 1 may not say
         // 2.
         Catalogue(f, [](json& d) { d["AllPacks"][1]["WorldID"] = 2; });
       },
       "catalogue.json: pack 1 \"Cafe\", WorldID: is 2, must be 1 (the pack's place in AllPacks)"},
      {"NegativeStarsNeeded",
       [](const ContentFolder& f) {
         Catalogue(f, [](json& d) { d["AllPacks"][2]["StarsNeeded"] = -3; });
       },
       "catalogue.json: pack 2 \"Attic\", StarsNeeded: is -3, must be at least 0"},
      {"UnknownWorldType",
       [](const ContentFolder& f) {
         Catalogue(f, [](json& d) { d["AllPacks"][0]["WorldType"] = "pack_5"; });
       },
       "catalogue.json: pack 0 \"Porch\", WorldType: \"pack_5\" is none of pack_1 .. pack_4"},
      {"UnknownUnlockFlag",
       [](const ContentFolder& f) {
         Catalogue(f, [](json& d) { d["AllPacks"][1]["UnlockStatus"] = "CafeOpen"; });
       },
       "catalogue.json: pack 1 \"Cafe\", UnlockStatus: \"CafeOpen\" is no flag declared in "
       "values.json"},
      {"LastPlayedNamesAFlag",
       [](const ContentFolder& f) {
         // The name exists in values.json, but as a flag; this field needs an integer, so being
         // declared is not enough.
         Catalogue(f, [](json& d) { d["AllPacks"][1]["LastPlayedLevelId"] = "CafeUnlocked"; });
       },
       "catalogue.json: pack 1 \"Cafe\", LastPlayedLevelId: \"CafeUnlocked\" is no integer "
       "declared in values.json"},
      {"TwoPacksShareAFlag",
       [](const ContentFolder& f) {
         Catalogue(f, [](json& d) { d["AllPacks"][2]["UnlockStatus"] = "CafeUnlocked"; });
       },
       "catalogue.json: pack 2 \"Attic\", UnlockStatus: \"CafeUnlocked\" already belongs to pack "
       "1"},
      {"PackFlagNotSaved",
       [](const ContentFolder& f) {
         // Removes the flag from the list of saved flags while its declaration in bools stays,
         // which is why the message speaks of saving. The 9 is a position: a fixture entry
         // inserted before it would make this remove another flag.
         f.Edit("values.json", [](json& d) { d["Booldatas"].erase(9); });  // AtticUnlocked
       },
       "catalogue.json: pack 2 \"Attic\", UnlockStatus: \"AtticUnlocked\" is not in values.json's "
       "Booldatas, so it would not be saved"},
      {"MissingPackPicture",
       [](const ContentFolder& f) { std::filesystem::remove(f.dir() + "/pictures/attic.png"); },
       "catalogue.json: pack 2 \"Attic\", WorldImage: \"pictures/attic.png\" does not exist"},
      {"PictureThatIsNeither",
       [](const ContentFolder& f) {
         // With no "kind:" prefix and no .png ending, the text fits neither form, so the complaint
         // is about its form and not about a missing file.
         Catalogue(f, [](json& d) { d["AllPacks"][0]["WorldImage"] = "porch"; });
       },
       "catalogue.json: pack 0 \"Porch\", WorldImage: \"porch\" is neither a drawn picture "
       "(\"kind:name\") nor a .png file"},

      // ---- paths stay inside the data folder ----
      {"MissingLevelFile",
       [](const ContentFolder& f) {
         Catalogue(f, [](json& d) { d["AllPacks"][0]["LevelsList"][1] = "levels/porch/03.json"; });
       },
       "catalogue.json: pack 0 \"Porch\", LevelsList[1]: \"levels/porch/03.json\" does not exist"},
      {"PathWithDotDot",
       [](const ContentFolder& f) {
         // From data/levels, two steps up lead to the folder around data, where this file really
         // is. The path could be opened, so the refusal must come from the ".." itself and not
         // from a missing file.
         std::ofstream(f.outside() / "stolen.json") << "{}";
         Catalogue(f,
                   [](json& d) { d["AllPacks"][0]["LevelsList"][1] = "levels/../../stolen.json"; });
       },
       "catalogue.json: pack 0 \"Porch\", LevelsList[1]: \"levels/../../stolen.json\" leaves the "
       "data folder (\"..\")"},
      {"AbsolutePath",
       [](const ContentFolder& f) {
         // Points at a level that exists inside the data folder, so being absolute is the one
         // thing wrong with it. The path contains the process id, so the expected line cannot be
         // written out in this table.
         const std::string abs = f.dir() + "/" + kPorch2;
         Catalogue(f, [abs](json& d) { d["AllPacks"][0]["LevelsList"][1] = abs; });
       },
       "<absolute>"},
      {"LinkOutOfTheFolder",
       [](const ContentFolder& f) {
         // The link's target is a copy of a sound level, leaving its place outside the data folder
         // as the sole fault. The path in the catalogue looks ordinary; the fault shows only when
         // the link is followed.
         std::filesystem::copy_file(f.dir() + "/" + kPorch2, f.outside() / "elsewhere.json");
         std::filesystem::create_symlink(f.outside() / "elsewhere.json",
                                         f.dir() + "/levels/porch/linked.json");
         Catalogue(f,
                   [](json& d) { d["AllPacks"][0]["LevelsList"][1] = "levels/porch/linked.json"; });
       },
       "catalogue.json: pack 0 \"Porch\", LevelsList[1]: \"levels/porch/linked.json\" leads out of "
       "the data folder through a link"},

      {"LevelPathNamesAFolder",
       [](const ContentFolder& f) {
         Catalogue(f, [](json& d) { d["AllPacks"][0]["LevelsList"][1] = "levels/porch"; });
       },
       "catalogue.json: pack 0 \"Porch\", LevelsList[1]: \"levels/porch\" is not a file"},
      {"LinkToNothing",
       [](const ContentFolder& f) {
         // A symbolic link can be created without its target existing. gone.json is not there, so
         // the entry must be reported like a plain missing file.
         std::filesystem::create_symlink(f.dir() + "/levels/porch/gone.json",
                                         f.dir() + "/levels/porch/dangling.json");
         Catalogue(
             f, [](json& d) { d["AllPacks"][0]["LevelsList"][1] = "levels/porch/dangling.json"; });
       },
       "catalogue.json: pack 0 \"Porch\", LevelsList[1]: \"levels/porch/dangling.json\" does "
       "not exist"},
      {"LinkToAFolderInside",
       [](const ContentFolder& f) {
         // The link stays inside the data folder and its name ends in .json, yet it leads to a
         // folder. The message must therefore be about the kind of target, not about leaving the
         // folder.
         std::filesystem::create_directory_symlink(f.dir() + "/levels/cafe",
                                                   f.dir() + "/levels/porch/folder.json");
         Catalogue(f,
                   [](json& d) { d["AllPacks"][0]["LevelsList"][1] = "levels/porch/folder.json"; });
       },
       "catalogue.json: pack 0 \"Porch\", LevelsList[1]: \"levels/porch/folder.json\" is not a "
       "file"},
      {"EmptyLevelFile", [](const ContentFolder& f) { f.WriteText(kCafe1, ""); },
       "levels/cafe/01.json: line 1, column 1: JSON syntax error while parsing value - unexpected "
       "end of input; expected '[', '{', or a literal"},
      {"LevelFileCutShortPastItsFirstRead",
       // Longer than one read's worth of text: the whole file is read, up to where it breaks.
       [](const ContentFolder& f) {
         // The text before the padding is 26 characters long, then come 100000 x's and the three
         // characters quote, comma and space: 100029 in all. Input ends at the next column,
         // 100030, so the reported column shows that the whole text was read.
         f.WriteText(kCafe1, "{\"LevelData\": {}, \"pad\": \"" + std::string(100000, 'x') + "\", ");
       },
       "levels/cafe/01.json: line 1, column 100030: JSON syntax error while parsing object key - "
       "unexpected end of input; expected string literal"},

      // ---- characters and values ----
      {"DuplicateCharacterId",
       [](const ContentFolder& f) {
         // Copying a complete character and changing its id leaves the repeated "ana" as the one
         // fault. The copy lands at index 5 because the fixture has five characters.
         f.Edit("characters.json", [](json& d) {
           d["characters"].push_back(d["characters"][4]);
           d["characters"][5]["id"] = "ana";
         });
       },
       "characters.json: character \"ana\", id: is used by another character"},
      {"CharacterWithoutName",
       [](const ContentFolder& f) {
         f.Edit("characters.json", [](json& d) { d["characters"][1].erase("Name"); });
       },
       "characters.json: character \"ben\", Name: is missing"},
      {"BadSkinColour",
       [](const ContentFolder& f) {
         f.Edit("characters.json",
                [](json& d) { d["characters"][0]["appearance"]["skin"] = "pink"; });
       },
       "characters.json: character \"ana\", appearance.skin: \"pink\" is no colour (\"#rrggbb\")"},
      {"DuplicateValueName",
       [](const ContentFolder& f) {
         // A single pair in braces becomes an object, {"name": "Coins"}. Coins is already declared
         // as an integer, so the case shows that flags and integers share one set of names. The 10
         // in the message is the index after the fixture's ten flags.
         f.Edit("values.json", [](json& d) { d["bools"].push_back({{"name", "Coins"}}); });
       },
       "values.json: bools[10].name: \"Coins\" is already the name of another value"},
      {"SavedValueNotDeclared",
       [](const ContentFolder& f) {
         f.Edit("values.json", [](json& d) {
           d["datas"].push_back({{"value", "Gems"}, {"default", 0}});
         });
       },
       "values.json: datas[11].value: \"Gems\" is no declared integer value"},
      {"RoleNamesAFlag",
       [](const ContentFolder& f) {
         f.Edit("values.json", [](json& d) { d["roles"]["stars"] = "PorchUnlocked"; });
       },
       "values.json: roles.stars: \"PorchUnlocked\" is no declared integer value"},
      {"TwoRolesOneValue",
       [](const ContentFolder& f) {
         // Both names are valid integers taken singly; the fault is that two roles would share one
         // value. It is reported at stars, with coins named as the earlier holder.
         f.Edit("values.json", [](json& d) { d["roles"]["stars"] = "Coins"; });
       },
       "values.json: roles.stars: \"Coins\" is already the coins value"},
      {"EventMissing",
       [](const ContentFolder& f) { f.Edit("values.json", [](json& d) { d["events"].erase(1); }); },
       "values.json: events: the event \"MoveEvent\" is not declared"},

      // ---- levels: fields ----
      {"MinFovAboveMaxFov",
       [](const ContentFolder& f) {
         // The fixture's MaxFov of 45 stays as it is, so raising MinFov to 50 puts the pair out of
         // order.
         f.Edit(kPorch2, [](json& d) { d["LevelData"]["MinFov"] = 50; });
       },
       "levels/porch/02.json: LevelData: MinFov (50) is above MaxFov (45)"},
      {"MinClampAboveMaxClamp",
       [](const ContentFolder& f) {
         f.Edit(kPorch2, [](json& d) { d["LevelData"]["MinClamp"] = {3, -1}; });
       },
       "levels/porch/02.json: LevelData: MinClamp is above MaxClamp"},
      {"WronglyTypedFlag",
       [](const ContentFolder& f) {
         f.Edit(kPorch1, [](json& d) { d["LevelData"]["ShowSetLoading"] = "yes"; });
       },
       "levels/porch/01.json: LevelData.ShowSetLoading: must be true or false"},
      {"SeatWithoutFallPoint",
       [](const ContentFolder& f) {
         f.Edit(kPorch2, [](json& d) { d["seats"][2].erase("FallPos"); });
       },
       "levels/porch/02.json: seat \"c\", FallPos: is missing"},
      {"SeatPointNotAVector",
       [](const ContentFolder& f) {
         // Two numbers in braces become the array [0, 1], not an object, so this is a list one
         // coordinate short.
         f.Edit(kPorch2, [](json& d) { d["seats"][0]["HoldPos"] = {0, 1}; });
       },
       "levels/porch/02.json: seat \"a\", HoldPos: must be [x, y, z]"},
      {"DuplicateSeatId",
       [](const ContentFolder& f) {
         // The copied seat keeps all its valid points and gets the id of the first seat, so
         // nothing but the id can be at fault.
         f.Edit(kPorch2, [](json& d) {
           d["seats"].push_back(d["seats"][2]);
           d["seats"][3]["id"] = "a";
         });
       },
       "levels/porch/02.json: seat \"a\", id: is used by another seat"},
      {"SeatOnAnUnknownTable",
       [](const ContentFolder& f) {
         f.Edit(kPorch1, [](json& d) { d["seats"][1]["table"] = "t9"; });
       },
       "levels/porch/01.json: seat \"s2\", table: \"t9\" is no scenery item's id"},
      {"UnknownWalker",
       [](const ContentFolder& f) {
         f.Edit(kCafe1, [](json& d) { d["walkers"][0]["character"] = "zed"; });
       },
       "levels/cafe/01.json: walkers[0].character: \"zed\" is no character of characters.json"},

      // ---- levels: sets and hints ----
      {"UnknownCharacterInASet",
       [](const ContentFolder& f) {
         f.Edit(kPorch2, [](json& d) { d["LevelOrder"][0]["Datas"][1]["NpcInfo"] = "zed"; });
       },
       "levels/porch/02.json: set 0, character 1, NpcInfo: \"zed\" is no character of "
       "characters.json"},
      {"UnknownSeat",
       [](const ContentFolder& f) {
         f.Edit(kPorch2, [](json& d) { d["LevelOrder"][0]["Datas"][1]["CorrectSlot"] = "s9"; });
       },
       "levels/porch/02.json: set 0, character 1, CorrectSlot: \"s9\" is no seat of this level"},
      {"UnknownCharacterInAHint",
       [](const ContentFolder& f) {
         f.Edit(kPorch2, [](json& d) { d["HintOrders"][0]["HintInfos"][1]["RefId"][1] = "zed"; });
       },
       "levels/porch/02.json: hint set 0, hint 1, RefId[1]: \"zed\" is no character of "
       "characters.json"},
      {"NoSets",
       [](const ContentFolder& f) {
         // The hints are emptied along with the sets, because hints that name characters of no set
         // would be problems of their own and add further lines.
         f.Edit(kPorch2, [](json& d) {
           d["LevelOrder"] = json::array();
           d["HintOrders"] = json::array();
         });
       },
       "levels/porch/02.json: LevelOrder: holds no set"},
      {"EmptySet",
       [](const ContentFolder& f) {
         // Clearing the set would leave its hint naming a character the set no longer has, which
         // set-by-set play refuses. Emptying RefId as well keeps the report to one line.
         f.Edit(kPorch1, [](json& d) {
           d["LevelOrder"][1]["Datas"] = json::array();
           d["HintOrders"][1]["HintInfos"][0]["RefId"] = json::array();
         });
       },
       "levels/porch/01.json: set 1: holds no character"},
      {"SetBySetWithoutAHintSetPerSet",
       [](const ContentFolder& f) { f.Edit(kPorch1, [](json& d) { d["HintOrders"].erase(1); }); },
       "levels/porch/01.json: HintOrders: has 1 hint sets for 2 sets; set-by-set play needs one "
       "per set"},
      {"SetBySetHintNamesAnotherSetsCharacter",
       [](const ContentFolder& f) {
         // This level plays set by set, so hint set 0 may name just the characters of set 0. One
         // name in braces becomes a one-element array, hence RefId[0] in the message.
         f.Edit(kPorch1, [](json& d) { d["HintOrders"][0]["HintInfos"][0]["RefId"] = {"ben"}; });
       },
       "levels/porch/01.json: hint set 0, hint 0, RefId[0]: \"ben\" is no character of set 0"},
      {"HintNamesACharacterNotInTheLevel",
       [](const ContentFolder& f) {
         // Here the message speaks of the level and not of a set, so the rule is wider than in the
         // set-by-set level: a name is refused when no set of the level holds it.
         f.Edit(kPorch2, [](json& d) { d["HintOrders"][1]["HintInfos"][0]["RefId"] = {"ana"}; });
       },
       "levels/porch/02.json: hint set 1, hint 0, RefId[0]: \"ana\" is no character of the level"},
      // ---- numbers a level cannot use, and names the file system would cut short ----
      {"APositionPastFloat",
       [](const ContentFolder& f) {
         // 1e308 is a valid double and so passes the JSON parser, but it does not fit in a float.
         // The range check has to refuse it.
         f.Edit(kPorch1, [](json& d) { d["seats"][0]["position"] = {1e308, 0, 0}; });
       },
       "levels/porch/01.json: seat \"s1\", position: must be [x, y, z] with each within "
       "-1000..1000 (one is 1e+308)"},
      {"AScaleNoLevelCanUse",
       [](const ContentFolder& f) {
         // Unlike 1e308, 1e30 does fit in a float, so the limit of 100 is what refuses it. The
         // first and third values are within range.
         f.Edit(kPorch1, [](json& d) { d["scenery"][0]["scale"] = {3, 1e30, 1}; });
       },
       "levels/porch/01.json: scenery[0].scale: must be [x, y, z] with each within -100..100 (one "
       "is 1e+30)"},
      {"ACompassTimeOfFloatsEnd",
       [](const ContentFolder& f) { Catalogue(f, [](json& d) { d["compassTimer"] = 1e308; }); },
       "catalogue.json: compassTimer: is 1e+308, must be at most 3600"},
      {"APriceOfBillions",
       [](const ContentFolder& f) {
         // Two billion still fits in a 32-bit int, whose largest value is 2147483647, so it is the
         // price limit that stops it and not an overflow.
         Catalogue(f, [](json& d) { d["LensPowerUpCost"] = 2000000000; });
       },
       "catalogue.json: LensPowerUpCost: is 2000000000, must be at most 1000000"},
      {"ANulInsideAPicturePath",
       [](const ContentFolder& f) {
         Catalogue(f, [](json& d) {
           // The NUL is appended as a char so that it becomes part of the string. The whole text
           // ends in .png, while a C file call would stop at the NUL and find
           // levels/porch/01.json, which exists. The message shows "..." from the NUL on.
           d["AllPacks"][0]["WorldImage"] = std::string("levels/porch/01.json") + '\0' + ".png";
         });
       },
       "catalogue.json: pack 0 \"Porch\", WorldImage: \"levels/porch/01.json...\" holds a NUL or "
       "another control character"},
      {"TwoCardsOfOneCharacterInTheTray",
       [](const ContentFolder& f) {
         // The new seat "d" gives the second dan a free and valid place. Without it the entry
         // would also break a seat rule, and the report would hold more than the repeated card.
         f.Edit(kPorch2, [](json& d) {
           d["seats"].push_back(d["seats"][0]);
           d["seats"][3]["id"] = "d";
           d["LevelOrder"][1]["Datas"].push_back({{"NpcInfo", "dan"}, {"CorrectSlot", "d"}});
         });
       },
       "levels/porch/02.json: set 1, character 1, NpcInfo: \"dan\" already has a card in the tray "
       "at set 0, character 1"},
      {"TwoCharactersForOneSeat",
       [](const ContentFolder& f) {
         // The seat check spans sets: "b" belongs to the first character of set 0, so a character
         // of set 1 cannot have it as well.
         f.Edit(kPorch2, [](json& d) { d["LevelOrder"][1]["Datas"][0]["CorrectSlot"] = "b"; });
       },
       "levels/porch/02.json: set 1, character 0, CorrectSlot: seat \"b\" is already the seat of "
       "set 0, character 0"},
      {"OneCardStartWhoseFirstHintNamesOthers",
       [](const ContentFolder& f) {
         // Names two characters where the first hint may name one. Both stay known characters, so
         // the fault is in the OneCardStart rule and not in the names.
         f.Edit(kCafe1, [](json& d) {
           d["HintOrders"][0]["HintInfos"][0]["RefId"] = {"ana", "ben"};
         });
       },
       "levels/cafe/01.json: hint set 0, hint 0, RefId: with OneCardStart, the first hint must "
       "name only the first character of set 0"},
  };
  return cases;
}

}  // namespace

class BrokenContent : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenContent, IsReportedInOneLineAndRefused) {
  const Broken& b = GetParam();
  ContentFolder folder(b.name);
  b.breakIt(folder);
  std::vector<std::string> problems;
  // Called directly rather than through Validate, so that both results can be checked: the null
  // content and the list of problems.
  std::unique_ptr<GameContent> content = ContentLoader::Load(folder.dir(), problems);
  EXPECT_EQ(content, nullptr);
  std::string expected = b.expected;
  // The data folder's path depends on the temporary directory, the case name and the process id,
  // so this line can be built only once the folder exists.
  if (expected == "<absolute>")
    expected = "catalogue.json: pack 0 \"Porch\", LevelsList[1]: \"" + folder.dir() + "/" +
               kPorch2 + "\" is an absolute path; paths are relative to the data folder";
  // Comparing the whole list makes a surplus line fail just as a missing or differently worded one
  // does.
  EXPECT_EQ(problems, std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(Content, BrokenContent, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentValidation, TheFixtureAndTheShippedContentAreSound) {
  // The folder is printed on failure, since one loop covers both. A broken fixture here explains
  // many failures in the table above, which starts from copies of it.
  for (const std::string& dir : {content_test::FixtureContent().string(), ShippedDataDir()}) {
    EXPECT_EQ(ContentLoader::Validate(dir), std::vector<std::string>{}) << dir;
  }
}

TEST(ContentValidation, EveryProblemOfEveryFileIsReported) {
  ContentFolder folder("every_problem");
  folder.Edit("catalogue.json", [](json& d) {
    d["R1"] = 0;
    d["AllPacks"][1]["WorldID"] = 7;
  });
  // Lowering MaxFov to 10 puts it under the fixture's MinFov of 30, which is a fault in the level
  // file itself.
  folder.Edit(kPorch2, [](json& d) { d["LevelData"]["MaxFov"] = 10; });
  folder.Edit("characters.json", [](json& d) { d["characters"][2]["NpcImage"] = ""; });
  const std::vector<std::string> problems = ContentLoader::Validate(folder.dir());
  // The order counts too. Characters come first, then the catalogue's own numbers, then the packs
  // in turn: porch/02 belongs to pack 0, so its line stands before the WorldID of pack 1, although
  // that is in the catalogue.
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                "characters.json: character \"cat\", NpcImage: is empty",
                "catalogue.json: R1: is 0, must be at least 1",
                "levels/porch/02.json: LevelData: MinFov (30) is above MaxFov (10)",
                "catalogue.json: pack 1 \"Cafe\", WorldID: is 7, must be 1 (the pack's place in "
                "AllPacks)",
            }));
}

TEST(ContentValidation, AMissingDataFolderIsAProblemNotACrash) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / "placecards-no-such-data").string();
  // With no file to blame, the folder's own path takes the place of the file name at the start of
  // the line.
  EXPECT_EQ(ContentLoader::Validate(dir),
            std::vector<std::string>{dir + ": data folder: does not exist"});
}

// The browser reads the content a piece per step (a file, or a pack's own fields) so the page is
// never held for long: what it ends with, content or problems, is what one load gives.
TEST(ContentLoading, PieceByPieceEndsWithWhatOneLoadGives) {
  ContentFolder broken("stepped_problems");
  broken.Edit("catalogue.json", [](json& d) {
    d["R1"] = 0;
    d["AllPacks"][1]["WorldID"] = 7;
    // Adds a number among the level paths, so the stepped load also meets an entry that is not
    // text.
    d["AllPacks"][0]["LevelsList"].push_back(3);
  });
  broken.Edit(kPorch2, [](json& d) { d["LevelData"]["MaxFov"] = 10; });
  broken.Edit("characters.json", [](json& d) { d["characters"][2]["NpcImage"] = ""; });
  const std::string missing =
      (std::filesystem::temp_directory_path() / "placecards-no-such-stepped-data").string();
  struct Case {
    const char* what;
    std::string dir;
    bool sound;
  };
  for (const Case& c : {Case{"the fixture", content_test::FixtureContent().string(), true},
                        Case{"the shipped content", ShippedDataDir(), true},
                        Case{"a folder with problems in every file", broken.dir(), false},
                        Case{"a missing folder", missing, false}}) {
    SCOPED_TRACE(c.what);
    // The single load is the yardstick: its problems and content are what the stepped load is
    // measured against, so nothing is written out here.
    std::vector<std::string> loadProblems;
    std::unique_ptr<GameContent> loaded = ContentLoader::Load(c.dir, loadProblems);

    ContentLoading stepped(c.dir);
    int steps = 0;
    // Counts the steps that return true. The limit of 10000 turns a load that does not finish into
    // a failure instead of a hang.
    while (stepped.Step())
      ASSERT_LT(++steps, 10000) << "never ends";
    EXPECT_FALSE(stepped.Step()) << "a finished load has nothing more to read";
    std::vector<std::string> problems;
    std::unique_ptr<GameContent> content = stepped.Finish(problems);

    EXPECT_EQ(problems, loadProblems);
    // Asserted for both loads because the lines below dereference the two pointers.
    ASSERT_EQ(content != nullptr, c.sound);
    ASSERT_EQ(loaded != nullptr, c.sound);
    // A refused load gives no content, so for the two faulty folders the comparison ends with the
    // problems.
    if (!c.sound) continue;
    EXPECT_EQ(ContentLoader::Summary(*content), ContentLoader::Summary(*loaded));
    size_t files = 0;
    ASSERT_EQ(content->levels.size(), loaded->levels.size());
    for (size_t p = 0; p < content->levels.size(); ++p) {
      // The outer index is the pack and the inner one the level. Sizes are asserted before
      // indexing, so a missing level fails the test instead of reading past the end of a list.
      ASSERT_EQ(content->levels[p].size(), loaded->levels[p].size());
      for (size_t l = 0; l < content->levels[p].size(); ++l) {
        EXPECT_EQ(content->levels[p][l].file, loaded->levels[p][l].file);
        EXPECT_EQ(content->levels[p][l].seats.size(), loaded->levels[p][l].seats.size());
        EXPECT_EQ(content->levels[p][l].HintOrders.size(), loaded->levels[p][l].HintOrders.size());
      }
      files += content->levels[p].size();
    }
    // No step reads more than one level file.
    EXPECT_GT(steps, static_cast<int>(files));
  }
}

TEST(ContentLoading, FinishReadsWhatIsLeft) {
  ContentLoading stepped(content_test::FixtureContent().string());
  // Takes a single step and asserts that it returned true, so work is still left and Finish has to
  // do the rest itself.
  ASSERT_TRUE(stepped.Step());
  std::vector<std::string> problems;
  std::unique_ptr<GameContent> content = stepped.Finish(problems);
  EXPECT_EQ(problems, std::vector<std::string>{});
  ASSERT_NE(content, nullptr);
  std::vector<std::string> ignored;
  // The unique_ptr returned by Load is a temporary that lives until the full expression ends, so
  // Summary reads it while it still exists.
  EXPECT_EQ(ContentLoader::Summary(*content),
            ContentLoader::Summary(
                *ContentLoader::Load(content_test::FixtureContent().string(), ignored)));
}

namespace {

struct Ran {
  // Holds -1 when the process did not exit normally, for example when a signal ended it, so a
  // crash cannot pass for exit code 0 or 1.
  int exitCode;
  std::string out;
};

// Runs the game binary with `args`, keeping standard output (and standard error when asked).
Ran RunGame(const std::string& args, bool withErrors = false) {
  // popen hands this text to the shell, which splits args at spaces and carries out the
  // redirection. The pipe carries standard output alone, so error output must be merged into it or
  // dropped.
  const std::string cmd = GameBinary() + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  // fgets takes at most 511 characters at a time; longer lines arrive in pieces and are joined in
  // out. If popen failed, p is null and the loop is skipped.
  while (p && fgets(buf, sizeof buf, p))
    out += buf;
  // pclose waits for the process and returns a wait status, not the exit code, so the macros below
  // have to unpack it.
  const int status = p ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

TEST(ValidateCommand, PrintsEveryProblemAndFailsOrSumsUpSoundContent) {
  ContentFolder folder("validate_command");
  Ran good = RunGame("--validate " + folder.dir());
  EXPECT_EQ(good.exitCode, 0);
  // Error output was dropped, so this line must come on standard output. The counts are the
  // fixture's own and change with it.
  EXPECT_EQ(good.out, "content ok: 3 packs, 4 levels, 5 characters, 32 values\n");

  folder.Edit("catalogue.json", [](json& d) { d["R1"] = 0; });
  // Faults in two files show that the command goes on after the first one. The catalogue's line
  // comes first, as in the report below.
  folder.Edit(kPorch1, [](json& d) { d["LevelOrder"][0]["Datas"][0]["CorrectSlot"] = "s7"; });
  const std::string report =
      "catalogue.json: R1: is 0, must be at least 1\n"
      "levels/porch/01.json: set 0, character 0, CorrectSlot: \"s7\" is no seat of this level\n";
  Ran bad = RunGame("--validate " + folder.dir());
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.out, report);

  // The game itself refuses to start on it, with the same lines.
  Ran game = RunGame("--headless --frames 1 --data " + folder.dir(), true);
  EXPECT_EQ(game.exitCode, 1);
  // Searches for the report as one unbroken block, since a normal start may print other lines
  // around it. Both problems must still appear together and in the same order.
  EXPECT_NE(game.out.find(report), std::string::npos) << game.out;
}
