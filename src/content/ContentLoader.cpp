/*
 * Turns a data folder of JSON files into one GameContent, or into a list of problems and no
 * content at all. ContentLoading owns a Loader, the content being filled and the problems found,
 * and each Step lets the Loader read one piece, so a caller can spread the work over many calls or
 * let Finish run the rest. The order of the pieces matters: packs look up values declared earlier,
 * levels look up the cast, and the star counters need the number of levels read. Reading goes on
 * after most problems so that one run reports many of them, and Finish then decides whether the
 * content may be handed out.
 */
#include "content/ContentLoader.hpp"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "content/DataFolder.hpp"
#include "content/FileReader.hpp"
#include "content/LevelFile.hpp"

using nlohmann::json;

namespace {

using namespace contentfields;

// Paths relative to the data folder; each is also the label its FileReader puts on the problems it
// reports.
constexpr const char* kCatalogue = "catalogue.json";
constexpr const char* kCharacters = "characters.json";
constexpr const char* kValues = "values.json";

// Loads the whole content folder into `c`, recording every problem.
class Loader {
 public:
  // Keeps references to the content and the problem list, so both must outlive the loader. The
  // folder name is kept as given for the one message about a missing folder.
  Loader(const std::string& dir, GameContent& c, std::vector<std::string>& problems)
      : folder_(dir), dir_(dir), c_(c), problems_(problems) {}

  // Reads the next piece: values.json, characters.json and the catalogue's own fields one each,
  // then each pack's fields and its level files one a call, in the catalogue's order (so the
  // problems come in the order a reader of the files meets them), then the values the game makes
  // itself. False once everything is read.
  bool Step() {
    // Each case handles one piece and sets the phase for the next call. Some calls only move on to
    // another phase and read nothing, so the number of steps is larger than the number of files.
    switch (phase_) {
      case Phase::kValues:
        // A missing folder ends the load at once with a single problem, instead of one for each
        // file that would have been looked for in it.
        if (!folder_.exists()) {
          problems_.push_back(dir_ + ": data folder: does not exist");
          phase_ = Phase::kDone;
          return false;
        }
        c_.dataDir = folder_.root();
        LoadValues();
        phase_ = Phase::kCharacters;
        return true;
      case Phase::kCharacters:
        LoadCharacters();
        phase_ = Phase::kCatalogue;
        return true;
      case Phase::kCatalogue:
        // A catalogue that gives no pack list skips the pack and level phases but still reaches
        // the last one.
        phase_ = LoadCatalogue() ? Phase::kPack : Phase::kPlayValues;
        return true;
      case Phase::kPack:
        // Reached after the last pack, and straight away when AllPacks is empty.
        if (pack_ >= packs_->size()) {
          phase_ = Phase::kPlayValues;
          return true;
        }
        LoadPack();
        return true;
      case Phase::kLevel:
        // LoadListedLevel advances level_ itself. With three listed levels, the fourth call in
        // this phase finds level_ at 3, moves to the next pack and reads nothing.
        if (level_ >= levelList_->size()) {
          ++pack_;
          phase_ = Phase::kPack;
          return true;
        }
        LoadListedLevel();
        return true;
      case Phase::kPlayValues:
        MakePlayValues();
        phase_ = Phase::kDone;
        // This step does work and still returns false, so false means that nothing is left to do,
        // not that the call did nothing.
        return false;
      case Phase::kDone:
        return false;
    }
    return false;
  }

 private:
  // Reads the reader's file and parses it, giving a value only for a JSON object, because
  // everything after this looks fields up by key.
  std::optional<json> Open(FileReader& r) {
    std::string why, text;
    if (!folder_.Read(r.file(), text, why)) {
      // An empty reason gets a general wording, and a longer reason that says the file does not
      // exist is cut down to just that.
      if (why.empty())
        r.Problem("", "cannot be read");
      else
        r.Problem("", why.find("does not exist") != std::string::npos ? "does not exist" : why);
      return std::nullopt;
    }
    std::optional<json> doc = r.ParseText(text);
    if (doc && !doc->is_object()) {
      r.Problem("", "must hold a JSON object");
      return std::nullopt;
    }
    return doc;
  }

  // Reads a picture name into `out` and checks its form. The text stays in `out` even when it is
  // refused; the recorded problem is what keeps the content from being used.
  void Picture(FileReader& r, const json& obj, const std::string& key, const std::string& where,
               std::string& out) {
    if (!r.String(obj, key, where, out, true, true)) return;
    if (DataFolder::IsPictureFile(out)) {
      std::string why;
      // Resolve is called only for its verdict: an empty result means the path was refused, and
      // `why` then says so. The resolved path is not stored.
      if (folder_.Resolve(out, why).empty()) r.Problem(Dot(where, key), why);
    } else {
      // Both sides of the first colon must hold something: "tree:oak" passes, while "oak", ":oak"
      // and "tree:" are reported.
      const size_t colon = out.find(':');
      if (colon == std::string::npos || colon == 0 || colon + 1 == out.size())
        r.Problem(Dot(where, key), Quote(out) +
                                       " is neither a drawn picture (\"kind:name\") nor a .png "
                                       "file");
    }
  }

  // ---- values the game makes itself ----

  // A value the game keeps beside the authored ones; one that values.json already declares with
  // this name and kind is used as it is. `saved` adds it to what the save manager keeps.
  SharedInt* GameInt(FileReader& r, const std::string& name, int value, bool saved) {
    // A name that exists but not as an integer is a clash, reported here; null is then returned
    // and the caller stores that null.
    SharedInt* v = c_.values.FindInt(name);
    if (!v && c_.values.Has(name)) {
      r.Problem("", Quote(name) + " is a value the game makes itself, and must be an integer");
      return nullptr;
    }
    // `value` is the starting value only when the integer is created here; one declared in
    // values.json is left alone.
    if (!v) v = c_.values.AddInt(name, value);
    // An entry that values.json already put in datas keeps its authored default and is not added a
    // second time.
    if (v && saved && !Kept(c_.datas, v)) c_.datas.push_back(SharedIntData{v, value});
    return v;
  }

  // Must run after all packs and levels are read, since it makes one counter for each level that
  // was loaded.
  void MakePlayValues() {
    // When values.json could not be read, the names it declares are unknown, so nothing is made
    // beside them.
    if (valuesBroken_) return;
    FileReader r(problems_, kValues);
    ProgressValues& p = c_.progress;
    p.starsShared = GameInt(r, "StarsShared", 0, true);
    // Pack indices start at 0, so the default of -1 matches no pack.
    p.replayPack = GameInt(r, "ReplayPack", -1, false);
    PlayModeValues& m = c_.modes;
    m.playMode = GameInt(r, "PlayMode", PlayModeValues::kRoad, false);
    m.today = GameInt(r, "Today", 0, false);
    // 0 is "never": day 0 is 1 January 1970, and a saved count is never negative.
    m.dailyDone = GameInt(r, "DailyDone", 0, true);
    m.dailyStreak = GameInt(r, "DailyStreak", 0, true);
    m.tablesWon = GameInt(r, "TablesWon", 0, true);
    auto& packs = c_.catalogue.AllPacks;
    // Names count from 1 while the indices count from 0: pack index 0, level index 2 gives
    // "Pack1Level3Stars". Counters are pushed in level order, so BestStars[l] belongs to
    // levels[i][l]. Changing this scheme would cut existing saved counts off from their levels.
    for (size_t i = 0; i < packs.size(); ++i)
      for (size_t l = 0; i < c_.levels.size() && l < c_.levels[i].size(); ++l)
        packs[i].BestStars.push_back(
            GameInt(r, "Pack" + std::to_string(i + 1) + "Level" + std::to_string(l + 1) + "Stars",
                    0, true));
  }

  // ---- values.json ----

  void LoadValues() {
    // Declarations come first, then the roles, then the save and reset lists, because the later
    // parts find values by names the earlier ones declared.
    FileReader r(problems_, kValues);
    std::optional<json> doc = Open(r);
    if (!doc) {
      // Remembered so that packs do not report each of their values as undeclared and
      // MakePlayValues does nothing.
      valuesBroken_ = true;
      return;
    }
    const json& d = *doc;
    // Walks one list of declarations and hands each item to `add` with its place for messages. A
    // list that is absent or is no array is skipped.
    auto declare = [&](const char* list, auto add) {
      const json* items = r.Field(d, list, "", false);
      if (!items || !r.Array(*items, list)) return;
      for (size_t i = 0; i < items->size(); ++i) {
        const std::string at = Index(list, i);
        add((*items)[i], at);
      }
    };
    declare("ints", [&](const json& v, const std::string& at) {
      std::string name;
      int value = 0;
      if (!r.Object(v, at) || !r.String(v, "name", at, name, true, true)) return;
      r.Int(v, "default", at, value, false);
      // A null result from AddInt is taken to mean that the name is in use; bools and events below
      // are handled the same way.
      if (!c_.values.AddInt(name, value)) r.Problem(Dot(at, "name"), Taken(name));
    });
    declare("bools", [&](const json& v, const std::string& at) {
      std::string name;
      bool value = false;
      if (!r.Object(v, at) || !r.String(v, "name", at, name, true, true)) return;
      r.Bool(v, "default", at, value, false);
      if (!c_.values.AddBool(name, value)) r.Problem(Dot(at, "name"), Taken(name));
    });
    declare("events", [&](const json& v, const std::string& at) {
      if (!v.is_string() || v.get<std::string>().empty()) {
        r.Problem(at, "must be an event name");
        return;
      }
      if (!c_.values.AddEvent(v.get<std::string>())) r.Problem(at, Taken(v.get<std::string>()));
    });

    LoadRoles(r, d);

    // Walks a list whose items each refer to a declared value by name. `ints` picks the kind the
    // name must have, so an integer named in Booldatas is reported as no declared flag.
    auto entries = [&](const char* list, bool ints, auto add) {
      const json* items = r.Field(d, list, "", true);
      if (!items || !r.Array(*items, list)) return;
      for (size_t i = 0; i < items->size(); ++i) {
        const std::string at = Index(list, i);
        const json& v = (*items)[i];
        std::string name;
        if (!r.Object(v, at) || !r.String(v, "value", at, name, true, true)) continue;
        // Skipping unknown names here is what lets the `add` callbacks below look the value up
        // again without checking for null.
        if (ints ? !c_.values.FindInt(name) : !c_.values.FindBool(name)) {
          r.Problem(Dot(at, "value"),
                    Quote(name) + " is no declared " + (ints ? "integer" : "flag") + " value");
          continue;
        }
        add(v, at, name);
      }
    };
    // These entries have to be in place before the packs are read, as PackValues checks that each
    // pack's last played level is among them.
    entries("datas", true, [&](const json& v, const std::string& at, const std::string& name) {
      SharedIntData e{c_.values.FindInt(name), 0};
      r.Int(v, "default", at, e.defaultValue, true);
      c_.datas.push_back(e);
    });
    entries("Booldatas", false, [&](const json& v, const std::string& at, const std::string& name) {
      SharedBoolData e{c_.values.FindBool(name), false};
      r.Bool(v, "default", at, e.defaultValue, true);
      c_.Booldatas.push_back(e);
    });
    entries("ResettebaleValues", true,
            [&](const json& v, const std::string& at, const std::string& name) {
              SharedIntData e{c_.values.FindInt(name), 0};
              r.Int(v, "default", at, e.defaultValue, true);
              c_.ResettebaleValues.push_back(e);
            });
  }

  std::string Taken(const std::string& name) const {
    return Quote(name) + " is already the name of another value";
  }

  // Binds the values the game code needs to the names the content chose for them. A role with a
  // missing or repeated name leaves its pointer untouched; a name that is not declared with the
  // right kind sets it to null.
  void LoadRoles(FileReader& r, const json& d) {
    const json* roles = r.Field(d, "roles", "", true);
    // With no usable roles object, `name` returns an empty text for every role, so the roles are
    // not reported one by one.
    if (roles && !r.Object(*roles, "roles")) roles = nullptr;
    std::map<std::string, std::string> used;  // value name -> role
    auto name = [&](const char* role) -> std::string {
      std::string n;
      if (!roles || !r.String(*roles, role, "roles", n, true, true)) return "";
      // One value may play only one role. If "stars" names the value already given to "coins", the
      // message says it is already the coins value, and "stars" stays unbound.
      if (auto it = used.find(n); it != used.end()) {
        r.Problem(Dot("roles", role), Quote(n) + " is already the " + it->second + " value");
        return "";
      }
      // Noted before the kind is checked and shared by integer and flag roles, so a repeat across
      // the two kinds is caught as well.
      used[n] = role;
      return n;
    };
    auto intRole = [&](const char* role, SharedInt*& out) {
      const std::string n = name(role);
      if (n.empty()) return;
      out = c_.values.FindInt(n);
      if (!out) r.Problem(Dot("roles", role), Quote(n) + " is no declared integer value");
    };
    auto boolRole = [&](const char* role, SharedBool*& out) {
      const std::string n = name(role);
      if (n.empty()) return;
      out = c_.values.FindBool(n);
      if (!out) r.Problem(Dot("roles", role), Quote(n) + " is no declared flag value");
    };
    ProgressValues& p = c_.progress;
    intRole("coins", p.coins);
    intRole("stars", p.stars);
    intRole("currentPack", p.currentPack);
    intRole("currentLevel", p.currentLevel);
    intRole("autoUnlock", p.autoUnlock);
    intRole("lensCount", p.lensCount);
    intRole("compassCount", p.compassCount);
    boolRole("tutorialDone", p.tutorialDone);
    boolRole("buyTutorial", p.buyTutorial);
    boolRole("unlockShown", p.unlockShown);
    const char* steps[4] = {"tutorialStep1", "tutorialStep2", "tutorialStep3", "tutorialStep4"};
    for (int i = 0; i < 4; ++i)
      boolRole(steps[i], p.tutorialSteps[static_cast<size_t>(i)]);
    // The three events are named by the game itself.
    auto event = [&](const char* n, SharedEvent*& out) {
      // Unlike the roles, these names are fixed, so the events list of values.json has to declare
      // all three exactly as spelled here.
      out = c_.values.FindEvent(n);
      if (!out) r.Problem("events", std::string("the event ") + Quote(n) + " is not declared");
    };
    event("PlacementEvent", p.PlacementEvent);
    event("MoveEvent", p.MoveEvent);
    event("ZoomEvent", p.ZoomEvent);
  }

  // ---- characters.json ----

  void LoadCharacters() {
    FileReader r(problems_, kCharacters);
    std::optional<json> doc = Open(r);
    // Without a cast, every level would report every character; the one problem says it all.
    charactersBroken_ = !doc || !doc->contains("characters") || !(*doc)["characters"].is_array();
    if (!doc) return;
    const json* list = r.Field(*doc, "characters", "", true);
    if (!list || !r.Array(*list, "characters")) return;
    // An empty list is a problem but does not count as a broken cast, so levels still have their
    // characters checked against it.
    if (list->empty()) r.Problem("characters", "is empty");
    for (size_t i = 0; i < list->size(); ++i) {
      const json& v = (*list)[i];
      std::string at = Index("characters", i);
      if (!r.Object(v, at)) continue;
      auto npc = std::make_unique<NpcInfo>();
      // The id is the key levels use to find a character, so an entry without one is dropped.
      if (!r.String(v, "id", at, npc->id, true, true)) continue;
      // From here on, problems name the character by its id instead of its place in the list.
      at = "character " + Quote(npc->id);
      // The first character with an id stays and later ones are dropped.
      if (c_.FindCharacter(npc->id)) {
        r.Problem(Dot(at, "id"), "is used by another character");
        continue;
      }
      r.String(v, "Name", at, npc->Name, true, true);
      Picture(r, v, "NpcImage", at, npc->NpcImage);
      const std::string aat = Dot(at, "appearance");
      if (const json* a = r.Field(v, "appearance", at, true); a && r.Object(*a, aat)) {
        NpcInfo::Appearance& ap = npc->appearance;
        struct Part {
          const char* key;
          std::string* out;
          bool colour;
        } parts[] = {{"skin", &ap.skin, true},
                     {"hair", &ap.hair, true},
                     {"hairStyle", &ap.hairStyle, false},
                     {"shirt", &ap.shirt, true},
                     {"accessory", &ap.accessory, false},
                     {"hat", &ap.hat, false}};
        // Each part is read straight into its field of `ap`. Only the parts marked as colours are
        // tested for the "#rrggbb" form; the parsed colour is thrown away, as the text itself is
        // what is kept.
        for (const Part& part : parts) {
          if (!r.String(*a, part.key, aat, *part.out, false)) continue;
          engine::Color ignored;
          if (part.colour && !FileReader::HexColor(*part.out, ignored))
            r.Problem(Dot(aat, part.key), Quote(*part.out) + " is no colour (\"#rrggbb\")");
        }
      }
      // Added even if some of its fields had problems, so that levels naming this character do not
      // report it as unknown too.
      c_.characters.push_back(std::move(npc));
    }
  }

  // ---- catalogue.json ----

  // The catalogue's own fields; true when it lists packs to read (one a step, then their levels).
  bool LoadCatalogue() {
    // Kept as a member, since the pack and level steps that follow report their problems against
    // the catalogue too.
    catalogueReader_.emplace(problems_, kCatalogue);
    FileReader& r = *catalogueReader_;
    catalogue_ = Open(r);
    if (!catalogue_) return false;
    const json& d = *catalogue_;
    LevelListData& cat = c_.catalogue;
    r.Float(d, "compassTimer", "", cat.compassTimer, true, 0.0f, kMaxSeconds);
    r.Color(d, "SolvedHintColor", "", cat.SolvedHintColor, true);
    r.Int(d, "PlayOnButtonValue", "", cat.PlayOnButtonValue, true, 0);
    r.Int(d, "LensPowerUpCost", "", cat.LensPowerUpCost, true, 0);
    r.Int(d, "CompassPowerUpCost", "", cat.CompassPowerUpCost, true, 0);
    r.Float(d, "DragSensitivity", "", cat.DragSensitivity, true, 0.0f, kMaxRate);
    r.Int(d, "R1", "", cat.R1, true, 1);
    r.Int(d, "R2", "", cat.R2, true, 1);
    r.Int(d, "R3", "", cat.R3, true, 1);
    if (const json* ls = r.Field(d, "levelScene", "", true); ls && r.Object(*ls, "levelScene")) {
      r.Int(*ls, "PlayOnValue", "levelScene", c_.levelScene.PlayOnValue, true, 0);
      r.Float(*ls, "zoomSpeed", "levelScene", c_.levelScene.zoomSpeed, true, 0.0f, kMaxRate);
    }

    // Points into catalogue_, which therefore must not be replaced or changed until the last pack
    // has been read.
    packs_ = r.Field(d, "AllPacks", "", true);
    if (!packs_ || !r.Array(*packs_, "AllPacks")) return false;
    // An empty list is reported but still returns true; the next step sees that there is no pack
    // and moves on.
    if (packs_->empty()) r.Problem("AllPacks", "holds no pack");
    pack_ = 0;
    return true;
  }

  // Pack `pack_` of AllPacks; its level files follow, one a step.
  void LoadPack() {
    FileReader& r = *catalogueReader_;
    const size_t i = pack_;
    const json& v = (*packs_)[i];
    packAt_ = Index("AllPacks", i);
    PackData pack;
    WorldType type = WorldType::pack_1;
    // Cleared first, so that a pack without a usable LevelsList cannot pick up the previous pack's
    // levels.
    levelList_ = nullptr;
    if (r.Object(v, packAt_)) {
      if (r.String(v, "LevelTitle", packAt_, pack.LevelTitle, true, true))
        packAt_ = "pack " + std::to_string(i) + " " + Quote(pack.LevelTitle);
      const std::string& at = packAt_;
      Picture(r, v, "WorldImage", at, pack.WorldImage);
      Picture(r, v, "WorldGreyImage", at, pack.WorldGreyImage);
      r.Int(v, "StarsNeeded", at, pack.StarsNeeded, true, 0);
      // The pack's place in the list and its WorldID must agree: the third pack, at index 2, must
      // have WorldID 2.
      if (r.Int(v, "WorldID", at, pack.WorldID, true) && pack.WorldID != static_cast<int>(i))
        r.Problem(Dot(at, "WorldID"), "is " + std::to_string(pack.WorldID) + ", must be " +
                                          std::to_string(i) + " (the pack's place in AllPacks)");
      std::string typeName;
      if (r.String(v, "WorldType", at, typeName, true)) {
        static const std::map<std::string, WorldType> kTypes = {{"pack_1", WorldType::pack_1},
                                                                {"pack_2", WorldType::pack_2},
                                                                {"pack_3", WorldType::pack_3},
                                                                {"pack_4", WorldType::pack_4}};
        if (auto it = kTypes.find(typeName); it != kTypes.end())
          type = it->second;
        else
          r.Problem(Dot(at, "WorldType"), Quote(typeName) + " is none of pack_1 .. pack_4");
      }
      PackValues(r, v, at, pack, i, flagOwner_);
      const json* list = r.Field(v, "LevelsList", at, true);
      if (list && r.Array(*list, Dot(at, "LevelsList"))) {
        if (list->empty()) r.Problem(Dot(at, "LevelsList"), "holds no level");
        // An empty list is stored as well; the level phase then finds nothing to read and steps to
        // the next pack.
        levelList_ = list;
      }
    }
    // A row is added to all three lists even for a broken entry, so one pack index fits AllPacks,
    // worldTypes and levels alike.
    c_.catalogue.AllPacks.push_back(std::move(pack));
    c_.worldTypes.push_back(type);
    c_.levels.emplace_back();
    level_ = 0;
    if (levelList_) {
      phase_ = Phase::kLevel;
    } else {
      // Without a level phase nothing else would advance pack_, and the same pack would be loaded
      // again without end.
      ++pack_;
    }
  }

  // Entry `level_` of the current pack's LevelsList: the level file it names.
  void LoadListedLevel() {
    FileReader& r = *catalogueReader_;
    // Advanced before any early return, so a bad entry is reported once and then passed.
    const size_t l = level_++;
    const std::string lat = Index(Dot(packAt_, "LevelsList"), l);
    const json& f = (*levelList_)[l];
    if (!f.is_string()) {
      r.Problem(lat, "must be the path of a level file");
      return;
    }
    std::string why, text;
    const bool read = folder_.Read(f.get<std::string>(), text, why);
    // A failure with a reason is reported against the catalogue entry and the level is skipped. A
    // failure without one goes on to LoadLevel with null text, which stands for a file that could
    // not be read.
    if (!read && !why.empty()) {
      r.Problem(lat, why);
      return;
    }
    LevelDesc desc;
    desc.file = f.get<std::string>();
    LoadLevel(read ? &text : nullptr, desc);
    // The last row is the current pack's, added by LoadPack before this phase began.
    c_.levels.back().push_back(std::move(desc));
  }

  // Binds the pack's unlock flag and last played level to declared values. Each must belong to
  // this pack alone and be among the values that are saved; otherwise progress would be mixed
  // between packs or lost.
  void PackValues(FileReader& r, const json& v, const std::string& at, PackData& pack, size_t i,
                  std::map<const void*, size_t>& owner) {
    auto own = [&](const void* value, const char* key, const std::string& name) {
      // emplace leaves an existing entry as it is, so the first pack stays the owner: if pack 2
      // names a flag of pack 0, the message names pack 0.
      auto [it, fresh] = owner.emplace(value, i);
      if (!fresh)
        r.Problem(Dot(at, key),
                  Quote(name) + " already belongs to pack " + std::to_string(it->second));
    };
    std::string name;
    // The name must be present even when values.json is broken; only the lookup is skipped then.
    if (r.String(v, "UnlockStatus", at, name, true, true) && !valuesBroken_) {
      pack.UnlockStatus = c_.values.FindBool(name);
      if (!pack.UnlockStatus) {
        r.Problem(Dot(at, "UnlockStatus"), Quote(name) + " is no flag declared in values.json");
      } else {
        own(pack.UnlockStatus, "UnlockStatus", name);
        if (!Kept(c_.Booldatas, pack.UnlockStatus))
          r.Problem(Dot(at, "UnlockStatus"),
                    Quote(name) + " is not in values.json's Booldatas, so it would not be saved");
      }
    }
    if (r.String(v, "LastPlayedLevelId", at, name, true, true) && !valuesBroken_) {
      pack.LastPlayedLevelId = c_.values.FindInt(name);
      if (!pack.LastPlayedLevelId) {
        r.Problem(Dot(at, "LastPlayedLevelId"),
                  Quote(name) + " is no integer declared in values.json");
      } else {
        own(pack.LastPlayedLevelId, "LastPlayedLevelId", name);
        if (!Kept(c_.datas, pack.LastPlayedLevelId))
          r.Problem(Dot(at, "LastPlayedLevelId"),
                    Quote(name) + " is not in values.json's datas, so it would not be saved");
      }
    }
  }

  template <class Entries, class V>
  static bool Kept(const Entries& entries, const V* value) {
    // Compares addresses, not names: an entry matches only when it refers to this very value
    // object.
    for (auto& e : entries)
      if (e.variable == value) return true;
    return false;
  }

  // ---- levels/<pack>/<nn>.json ----

  // The level file's text, or null when it could not be read.
  void LoadLevel(const std::string* text, LevelDesc& L) {
    // Left empty when the cast is broken, which tells the level reader not to check character ids.
    LevelFile::IsCharacter isCharacter;
    // A broken cast has been reported already: its characters are not looked for.
    if (!charactersBroken_)
      isCharacter = [this](const std::string& id) { return c_.FindCharacter(id) != nullptr; };
    LevelFile f = LevelFile::ReadText(text, L.file, problems_, isCharacter);
    // The assignment below replaces the whole of `L`, so the file name is taken out first and put
    // back afterwards. ReadText still needs it above, so it cannot be moved any earlier.
    std::string file = std::move(L.file);
    L = LevelDesc::Of(std::move(f), [this](const std::string& id) { return c_.FindCharacter(id); });
    L.file = std::move(file);
  }

  // Listed in the order they run, except that kPack and kLevel alternate until the packs run out.
  enum class Phase { kValues, kCharacters, kCatalogue, kPack, kLevel, kPlayValues, kDone };

  DataFolder folder_;
  std::string dir_;
  GameContent& c_;
  std::vector<std::string>& problems_;
  bool valuesBroken_ = false;
  bool charactersBroken_ = false;
  Phase phase_ = Phase::kValues;
  // The catalogue while its packs and their levels are read, a piece a step.
  std::optional<FileReader> catalogueReader_;
  // Owns the JSON that packs_ and levelList_ point into.
  std::optional<json> catalogue_;
  const json* packs_ = nullptr;
  size_t pack_ = 0;
  // How problems name the current pack: its index at first, then its number and title once the
  // title is read. The level steps use it too.
  std::string packAt_;
  // Maps the address of a pack's value to the index of the pack that claimed it; it lasts over all
  // packs so that sharing between them is noticed.
  std::map<const void*, size_t> flagOwner_;
  const json* levelList_ = nullptr;
  size_t level_ = 0;
};

}  // namespace

// The loader holds references to `*content` and `found`, and members are built in the order they
// are declared, so `loader` must stay below both.
struct ContentLoading::State {
  explicit State(const std::string& dir)
      : dataDir(dir), content(std::make_unique<GameContent>()), loader(dir, *content, found) {}
  std::string dataDir;
  std::unique_ptr<GameContent> content;
  std::vector<std::string> found;
  Loader loader;
  bool done = false;
};

ContentLoading::ContentLoading(const std::string& dataDir)
    : state_(std::make_unique<State>(dataDir)) {}

ContentLoading::~ContentLoading() = default;

// Returns whether more is left to read. Further calls after the end do nothing and return false.
bool ContentLoading::Step() {
  State& s = *state_;
  if (s.done) return false;
  try {
    s.done = !s.loader.Step();
  } catch (const std::exception& e) {
    // Should never happen (every field is type-checked before use); never let it crash the game.
    s.found.push_back(s.dataDir + ": content: cannot be read (" + std::string(e.what()) + ")");
    // An exception ends the load for good; the problem recorded for it makes Finish return no
    // content.
    s.done = true;
  }
  return !s.done;
}

// Runs whatever steps remain, so it can be called at once or after any number of Step calls.
// Problems are appended to the caller's list, and one problem is enough to get null instead of
// content. The content is given away, so it can be taken only once.
std::unique_ptr<GameContent> ContentLoading::Finish(std::vector<std::string>& problems) {
  while (Step()) {
  }
  State& s = *state_;
  // A level file listed twice reports its problems once.
  std::set<std::string> seen;
  for (auto& p : s.found)
    if (seen.insert(p).second) problems.push_back(p);
  // Tests the load's own problems, not the caller's list, which may have held entries from before.
  if (!s.found.empty()) return nullptr;
  return std::move(s.content);
}

std::unique_ptr<GameContent> ContentLoader::Load(const std::string& dataDir,
                                                 std::vector<std::string>& problems) {
  return ContentLoading(dataDir).Finish(problems);
}

// Does a full load and drops the content, so it reports exactly what Load would; an empty list
// means the content can be used.
std::vector<std::string> ContentLoader::Validate(const std::string& dataDir) {
  std::vector<std::string> problems;
  Load(dataDir, problems);
  return problems;
}

// Builds a level from JSON that is already parsed, checking it against the cast of `content`. The
// caller sets out.file beforehand, as it labels the problems. `out` is replaced even when there
// are problems, so the result must be checked before it is used.
bool ContentLoader::ReadLevel(const nlohmann::json& level, GameContent& content, LevelDesc& out,
                              std::vector<std::string>& problems) {
  // Success means that this call added no problem; those already in the list do not count.
  const size_t before = problems.size();
  const LevelFile f = LevelFile::Read(level, out.file, problems, [&content](const std::string& id) {
    return content.FindCharacter(id) != nullptr;
  });
  std::string file = std::move(out.file);
  out = LevelDesc::Of(f, [&content](const std::string& id) { return content.FindCharacter(id); });
  out.file = std::move(file);
  return problems.size() == before;
}

std::string ContentLoader::Summary(const GameContent& c) {
  size_t levels = 0;
  for (auto& pack : c.levels)
    levels += pack.size();
  // Counts integers and flags but not events, and includes the integers that MakePlayValues added
  // to the declared ones.
  const size_t values = c.values.ints().size() + c.values.bools().size();
  return "content ok: " + std::to_string(c.catalogue.AllPacks.size()) + " packs, " +
         std::to_string(levels) + " levels, " + std::to_string(c.characters.size()) +
         " characters, " + std::to_string(values) + " values";
}
