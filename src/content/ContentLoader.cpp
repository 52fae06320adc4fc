#include "content/ContentLoader.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/DataFolder.hpp"

using nlohmann::json;

namespace {

constexpr const char* kCatalogue = "catalogue.json";
constexpr const char* kCharacters = "characters.json";
constexpr const char* kValues = "values.json";

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

std::string Index(const std::string& where, size_t i) {
  return where + "[" + std::to_string(i) + "]";
}

// Fields of a named thing read "seat \"s1\", HoldPos"; nested fields read "LevelData.MinFov".
std::string Dot(const std::string& where, const std::string& key) {
  if (where.empty()) return key;
  const size_t last = where.rfind(", ");
  const bool named = where.find(' ', last == std::string::npos ? 0 : last + 2) != std::string::npos;
  return where + (named ? ", " : ".") + key;
}

// Reads one content file's fields and records every problem as "file: where: what".
class FileReader {
 public:
  FileReader(std::vector<std::string>& problems, std::string file)
      : problems_(&problems), file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  int problemCount() const { return count_; }

  void Problem(const std::string& where, const std::string& what) {
    problems_->push_back(file_ + ": " + (where.empty() ? std::string("file") : where) + ": " +
                         what);
    ++count_;
  }

  // Parses the file at `path`; reports a syntax error with its line and column.
  std::optional<json> Parse(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Problem("", "cannot be read");
      return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    try {
      return json::parse(text);
    } catch (const json::parse_error& e) {
      // Line and column of the byte where reading stopped (1-based).
      size_t stop = e.byte == 0 ? 0 : std::min<size_t>(e.byte - 1, text.size());
      int line = 1, column = 1;
      for (size_t i = 0; i < stop; ++i) {
        if (text[i] == '\n') {
          ++line;
          column = 1;
        } else {
          ++column;
        }
      }
      std::string what = e.what();
      if (size_t p = what.find("syntax error"); p != std::string::npos)
        what = what.substr(p);
      else if (size_t q = what.find("] "); q != std::string::npos)
        what = what.substr(q + 2);
      Problem("line " + std::to_string(line) + ", column " + std::to_string(column),
              "JSON " + what);
      return std::nullopt;
    }
  }

  // ---- fields: each reports what is wrong and returns whether `out` was set ----

  const json* Field(const json& obj, const std::string& key, const std::string& where,
                    bool required) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Problem(Dot(where, key), "is missing");
      return nullptr;
    }
    return &*it;
  }

  bool Object(const json& v, const std::string& where) {
    if (v.is_object()) return true;
    Problem(where, "must be an object");
    return false;
  }
  bool Array(const json& v, const std::string& where) {
    if (v.is_array()) return true;
    Problem(where, "must be a list");
    return false;
  }

  bool Int(const json& obj, const std::string& key, const std::string& where, int& out,
           bool required, std::optional<int> min = std::nullopt) {
    const json* v = Field(obj, key, where, required);
    if (!v) return false;
    const std::string at = Dot(where, key);
    bool whole = v->is_number_integer();
    if (v->is_number_float()) {
      const double d = v->get<double>();
      whole = std::isfinite(d) && d == std::floor(d);
    }
    if (!whole) {
      Problem(at, "must be a whole number");
      return false;
    }
    const double d = v->get<double>();
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
      Problem(at, "is out of range");
      return false;
    }
    out = static_cast<int>(v->is_number_integer() ? v->get<int64_t>() : d);
    if (min && out < *min) {
      Problem(at, "is " + std::to_string(out) + ", must be at least " + std::to_string(*min));
      return false;
    }
    return true;
  }

  bool Float(const json& obj, const std::string& key, const std::string& where, float& out,
             bool required, std::optional<float> min = std::nullopt) {
    const json* v = Field(obj, key, where, required);
    if (!v) return false;
    const std::string at = Dot(where, key);
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
      Problem(at, "must be a number");
      return false;
    }
    out = v->get<float>();
    if (min && out < *min) {
      Problem(at, "is " + Num(out) + ", must be at least " + Num(*min));
      return false;
    }
    return true;
  }

  bool Bool(const json& obj, const std::string& key, const std::string& where, bool& out,
            bool required) {
    const json* v = Field(obj, key, where, required);
    if (!v) return false;
    if (!v->is_boolean()) {
      Problem(Dot(where, key), "must be true or false");
      return false;
    }
    out = v->get<bool>();
    return true;
  }

  bool String(const json& obj, const std::string& key, const std::string& where, std::string& out,
              bool required, bool nonEmpty = false) {
    const json* v = Field(obj, key, where, required);
    if (!v) return false;
    if (!v->is_string()) {
      Problem(Dot(where, key), "must be a text");
      return false;
    }
    if (nonEmpty && v->get<std::string>().empty()) {
      Problem(Dot(where, key), "is empty");
      return false;
    }
    out = v->get<std::string>();
    return true;
  }

  bool Numbers(const json& v, const std::string& at, float* out, size_t n, const char* shape) {
    if (!v.is_array() || v.size() != n) {
      Problem(at, std::string("must be ") + shape);
      return false;
    }
    for (size_t i = 0; i < n; ++i) {
      if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) {
        Problem(at, std::string("must be ") + shape);
        return false;
      }
      out[i] = v[i].get<float>();
    }
    return true;
  }

  bool Vec3(const json& obj, const std::string& key, const std::string& where, engine::Vec3& out,
            bool required) {
    const json* v = Field(obj, key, where, required);
    if (!v) return false;
    float f[3];
    if (!Numbers(*v, Dot(where, key), f, 3, "[x, y, z]")) return false;
    out = {f[0], f[1], f[2]};
    return true;
  }

  bool Vec2(const json& obj, const std::string& key, const std::string& where, engine::Vec2& out,
            bool required) {
    const json* v = Field(obj, key, where, required);
    if (!v) return false;
    float f[2];
    if (!Numbers(*v, Dot(where, key), f, 2, "[x, z]")) return false;
    out = {f[0], f[1]};
    return true;
  }

  bool Color(const json& obj, const std::string& key, const std::string& where, engine::Color& out,
             bool required) {
    const json* v = Field(obj, key, where, required);
    if (!v) return false;
    const std::string at = Dot(where, key);
    if (v->is_string()) {
      if (!HexColor(v->get<std::string>(), out)) {
        Problem(at, Quote(v->get<std::string>()) + " is no colour (\"#rrggbb\" or \"#rrggbbaa\")");
        return false;
      }
      return true;
    }
    float f[4] = {0, 0, 0, 1};
    const bool shape = v->is_array() && (v->size() == 3 || v->size() == 4);
    if (!shape || !Numbers(*v, at, f, v->size(), "[r, g, b, a] with each in 0..1")) {
      if (!shape) Problem(at, "must be [r, g, b, a] with each in 0..1, or \"#rrggbb\"");
      return false;
    }
    for (float c : f)
      if (c < 0 || c > 1) {
        Problem(at, "must be [r, g, b, a] with each in 0..1");
        return false;
      }
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }

  static bool HexColor(const std::string& s, engine::Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int v = 0;
      for (size_t j = i; j < i + 2; ++j) {
        const char h = s[j];
        int d = (h >= '0' && h <= '9')   ? h - '0'
                : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        v = v * 16 + d;
      }
      c[k] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }

  static std::string Num(float f) {
    std::ostringstream s;
    s << f;
    return s.str();
  }

 private:
  std::vector<std::string>* problems_;
  std::string file_;
  int count_ = 0;
};

// Loads the whole content folder into `c`, recording every problem.
class Loader {
 public:
  Loader(const std::string& dir, GameContent& c, std::vector<std::string>& problems)
      : folder_(dir), dir_(dir), c_(c), problems_(problems) {}

  void Run() {
    if (!folder_.exists()) {
      problems_.push_back(dir_ + ": data folder: does not exist");
      return;
    }
    c_.dataDir = folder_.root();
    LoadValues();
    LoadCharacters();
    LoadCatalogue();
  }

 private:
  std::optional<json> Open(FileReader& r) {
    std::string why;
    const std::string path = folder_.Resolve(r.file(), why);
    if (path.empty()) {
      r.Problem("", why.find("does not exist") != std::string::npos ? "does not exist" : why);
      return std::nullopt;
    }
    std::optional<json> doc = r.Parse(path);
    if (doc && !doc->is_object()) {
      r.Problem("", "must hold a JSON object");
      return std::nullopt;
    }
    return doc;
  }

  void Picture(FileReader& r, const json& obj, const std::string& key, const std::string& where,
               std::string& out) {
    if (!r.String(obj, key, where, out, true, true)) return;
    if (DataFolder::IsPictureFile(out)) {
      std::string why;
      if (folder_.Resolve(out, why).empty()) r.Problem(Dot(where, key), why);
    } else {
      const size_t colon = out.find(':');
      if (colon == std::string::npos || colon == 0 || colon + 1 == out.size())
        r.Problem(Dot(where, key), Quote(out) +
                                       " is neither a drawn picture (\"kind:name\") nor a .png "
                                       "file");
    }
  }

  // ---- values.json ----

  void LoadValues() {
    FileReader r(problems_, kValues);
    std::optional<json> doc = Open(r);
    if (!doc) {
      valuesBroken_ = true;
      return;
    }
    const json& d = *doc;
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

    auto entries = [&](const char* list, bool ints, auto add) {
      const json* items = r.Field(d, list, "", true);
      if (!items || !r.Array(*items, list)) return;
      for (size_t i = 0; i < items->size(); ++i) {
        const std::string at = Index(list, i);
        const json& v = (*items)[i];
        std::string name;
        if (!r.Object(v, at) || !r.String(v, "value", at, name, true, true)) continue;
        if (ints ? !c_.values.FindInt(name) : !c_.values.FindBool(name)) {
          r.Problem(Dot(at, "value"),
                    Quote(name) + " is no declared " + (ints ? "integer" : "flag") + " value");
          continue;
        }
        add(v, at, name);
      }
    };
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

  void LoadRoles(FileReader& r, const json& d) {
    const json* roles = r.Field(d, "roles", "", true);
    if (roles && !r.Object(*roles, "roles")) roles = nullptr;
    std::map<std::string, std::string> used;  // value name -> role
    auto name = [&](const char* role) -> std::string {
      std::string n;
      if (!roles || !r.String(*roles, role, "roles", n, true, true)) return "";
      if (auto it = used.find(n); it != used.end()) {
        r.Problem(Dot("roles", role), Quote(n) + " is already the " + it->second + " value");
        return "";
      }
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
    if (list->empty()) r.Problem("characters", "is empty");
    for (size_t i = 0; i < list->size(); ++i) {
      const json& v = (*list)[i];
      std::string at = Index("characters", i);
      if (!r.Object(v, at)) continue;
      auto npc = std::make_unique<NpcInfo>();
      if (!r.String(v, "id", at, npc->id, true, true)) continue;
      at = "character " + Quote(npc->id);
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
        for (const Part& part : parts) {
          if (!r.String(*a, part.key, aat, *part.out, false)) continue;
          engine::Color ignored;
          if (part.colour && !FileReader::HexColor(*part.out, ignored))
            r.Problem(Dot(aat, part.key), Quote(*part.out) + " is no colour (\"#rrggbb\")");
        }
      }
      c_.characters.push_back(std::move(npc));
    }
  }

  // ---- catalogue.json ----

  void LoadCatalogue() {
    FileReader r(problems_, kCatalogue);
    std::optional<json> doc = Open(r);
    if (!doc) return;
    const json& d = *doc;
    LevelListData& cat = c_.catalogue;
    r.Float(d, "compassTimer", "", cat.compassTimer, true, 0.0f);
    r.Color(d, "SolvedHintColor", "", cat.SolvedHintColor, true);
    r.Int(d, "PlayOnButtonValue", "", cat.PlayOnButtonValue, true, 0);
    r.Int(d, "LensPowerUpCost", "", cat.LensPowerUpCost, true, 0);
    r.Int(d, "CompassPowerUpCost", "", cat.CompassPowerUpCost, true, 0);
    r.Float(d, "DragSensitivity", "", cat.DragSensitivity, true, 0.0f);
    r.Int(d, "R1", "", cat.R1, true, 1);
    r.Int(d, "R2", "", cat.R2, true, 1);
    r.Int(d, "R3", "", cat.R3, true, 1);
    if (const json* ls = r.Field(d, "levelScene", "", true); ls && r.Object(*ls, "levelScene")) {
      r.Int(*ls, "PlayOnValue", "levelScene", c_.levelScene.PlayOnValue, true, 0);
      r.Float(*ls, "zoomSpeed", "levelScene", c_.levelScene.zoomSpeed, true, 0.0f);
    }

    const json* packs = r.Field(d, "AllPacks", "", true);
    if (!packs || !r.Array(*packs, "AllPacks")) return;
    if (packs->empty()) r.Problem("AllPacks", "holds no pack");
    std::map<const void*, size_t> flagOwner;
    for (size_t i = 0; i < packs->size(); ++i) {
      const json& v = (*packs)[i];
      std::string at = Index("AllPacks", i);
      PackData pack;
      WorldType type = WorldType::pack_1;
      std::vector<LevelDesc> levels;
      if (r.Object(v, at)) {
        if (r.String(v, "LevelTitle", at, pack.LevelTitle, true, true))
          at = "pack " + std::to_string(i) + " " + Quote(pack.LevelTitle);
        Picture(r, v, "WorldImage", at, pack.WorldImage);
        Picture(r, v, "WorldGreyImage", at, pack.WorldGreyImage);
        r.Int(v, "StarsNeeded", at, pack.StarsNeeded, true, 0);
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
        PackValues(r, v, at, pack, i, flagOwner);
        LoadPackLevels(r, v, at, levels);
      }
      cat.AllPacks.push_back(std::move(pack));
      c_.worldTypes.push_back(type);
      c_.levels.push_back(std::move(levels));
    }
  }

  void PackValues(FileReader& r, const json& v, const std::string& at, PackData& pack, size_t i,
                  std::map<const void*, size_t>& owner) {
    auto own = [&](const void* value, const char* key, const std::string& name) {
      auto [it, fresh] = owner.emplace(value, i);
      if (!fresh)
        r.Problem(Dot(at, key),
                  Quote(name) + " already belongs to pack " + std::to_string(it->second));
    };
    std::string name;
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
    for (auto& e : entries)
      if (e.variable == value) return true;
    return false;
  }

  void LoadPackLevels(FileReader& r, const json& v, const std::string& at,
                      std::vector<LevelDesc>& levels) {
    const json* list = r.Field(v, "LevelsList", at, true);
    if (!list || !r.Array(*list, Dot(at, "LevelsList"))) return;
    if (list->empty()) r.Problem(Dot(at, "LevelsList"), "holds no level");
    for (size_t l = 0; l < list->size(); ++l) {
      const std::string lat = Index(Dot(at, "LevelsList"), l);
      const json& f = (*list)[l];
      if (!f.is_string()) {
        r.Problem(lat, "must be the path of a level file");
        continue;
      }
      std::string why;
      const std::string path = folder_.Resolve(f.get<std::string>(), why);
      if (path.empty()) {
        r.Problem(lat, why);
        continue;
      }
      LevelDesc desc;
      desc.file = f.get<std::string>();
      LoadLevel(path, desc);
      levels.push_back(std::move(desc));
    }
  }

  // ---- levels/<pack>/<nn>.json ----

  void LoadLevel(const std::string& path, LevelDesc& L) {
    FileReader r(problems_, L.file);
    std::optional<json> parsed = r.Parse(path);
    if (!parsed) return;
    if (!parsed->is_object()) {
      r.Problem("", "must hold a JSON object");
      return;
    }
    const json& d = *parsed;
    if (const json* ld = r.Field(d, "LevelData", "", true); ld && r.Object(*ld, "LevelData")) {
      const std::string at = "LevelData";
      r.Bool(*ld, "ShowSetLoading", at, L.ShowSetLoading, true);
      r.Vec3(*ld, "CameraCenter", at, L.CameraCenter, true);
      bool fovs = r.Float(*ld, "MinFov", at, L.MinFov, true);
      fovs = r.Float(*ld, "MaxFov", at, L.MaxFov, true) && fovs;
      if (fovs && (L.MinFov <= 0 || L.MaxFov >= 180))
        r.Problem(at, "MinFov and MaxFov must lie between 0 and 180 degrees");
      else if (fovs && L.MinFov > L.MaxFov)
        r.Problem(at, "MinFov (" + FileReader::Num(L.MinFov) + ") is above MaxFov (" +
                          FileReader::Num(L.MaxFov) + ")");
      bool clamps = r.Vec2(*ld, "MinClamp", at, L.MinClamp, true);
      clamps = r.Vec2(*ld, "MaxClamp", at, L.MaxClamp, true) && clamps;
      if (clamps && (L.MinClamp.x > L.MaxClamp.x || L.MinClamp.y > L.MaxClamp.y))
        r.Problem(at, "MinClamp is above MaxClamp");
      r.Bool(*ld, "candraglevel", at, L.candraglevel, false);
      r.Bool(*ld, "canzoomlevel", at, L.canzoomlevel, false);
    }
    r.Bool(d, "OneCardStart", "", L.OneCardStart, false);
    LoadScenery(r, d, L);
    LoadSeats(r, d, L);
    LoadWalkers(r, d, L);
    LoadSets(r, d, L);
    LoadHints(r, d, L);
  }

  void LoadScenery(FileReader& r, const json& d, LevelDesc& L) {
    const json* list = r.Field(d, "scenery", "", false);
    if (!list || !r.Array(*list, "scenery")) return;
    std::set<std::string> ids;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& v = (*list)[i];
      const std::string at = Index("scenery", i);
      if (!r.Object(v, at)) continue;
      LevelDesc::Scenery s;
      r.String(v, "kind", at, s.kind, true, true);
      if (r.String(v, "id", at, s.id, false, true) && !ids.insert(s.id).second)
        r.Problem(Dot(at, "id"), Quote(s.id) + " is used by another scenery item");
      r.Vec3(v, "position", at, s.position, true);
      r.Vec3(v, "rotation", at, s.rotation, false);
      r.Vec3(v, "scale", at, s.scale, false);
      s.hasColor = r.Color(v, "color", at, s.color, false);
      L.scenery.push_back(std::move(s));
    }
  }

  void LoadSeats(FileReader& r, const json& d, LevelDesc& L) {
    const json* list = r.Field(d, "seats", "", true);
    if (!list || !r.Array(*list, "seats")) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& v = (*list)[i];
      std::string at = Index("seats", i);
      if (!r.Object(v, at)) continue;
      LevelDesc::Seat s;
      if (!r.String(v, "id", at, s.id, true, true)) continue;
      at = "seat " + Quote(s.id);
      if (L.FindSeat(s.id)) {
        r.Problem(Dot(at, "id"), "is used by another seat");
        continue;
      }
      r.String(v, "model", at, s.model, true, true);
      if (r.String(v, "table", at, s.table, false) && !s.table.empty()) {
        bool found = false;
        for (auto& item : L.scenery)
          found = found || item.id == s.table;
        if (!found) r.Problem(Dot(at, "table"), Quote(s.table) + " is no scenery item's id");
      }
      r.Vec3(v, "position", at, s.position, true);
      r.Vec3(v, "rotation", at, s.rotation, true);
      r.Vec3(v, "HoldPos", at, s.HoldPos, true);
      r.Vec3(v, "AirHoldPos", at, s.AirHoldPos, true);
      r.Vec3(v, "FallPos", at, s.FallPos, true);
      s.hasColor = r.Color(v, "color", at, s.color, false);
      if (const json* a = r.Field(v, "attributes", at, false);
          a && r.Object(*a, at + ".attributes"))
        s.attributes = *a;
      L.seats.push_back(std::move(s));
    }
  }

  const NpcInfo* Character(FileReader& r, const json& v, const std::string& at) {
    if (!v.is_string()) {
      r.Problem(at, "must be a character id");
      return nullptr;
    }
    const NpcInfo* npc = c_.FindCharacter(v.get<std::string>());
    if (!npc && !charactersBroken_)
      r.Problem(at, Quote(v.get<std::string>()) + " is no character of characters.json");
    return npc;
  }

  void LoadWalkers(FileReader& r, const json& d, LevelDesc& L) {
    const json* list = r.Field(d, "walkers", "", false);
    if (!list || !r.Array(*list, "walkers")) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& v = (*list)[i];
      const std::string at = Index("walkers", i);
      if (!r.Object(v, at)) continue;
      LevelDesc::Walker w;
      if (const json* who = r.Field(v, "character", at, true))
        w.character = Character(r, *who, Dot(at, "character"));
      const json* pts = r.Field(v, "PathPoints", at, true);
      if (pts && r.Array(*pts, Dot(at, "PathPoints"))) {
        if (pts->size() < 2) r.Problem(Dot(at, "PathPoints"), "needs at least two points");
        for (size_t k = 0; k < pts->size(); ++k) {
          float f[3];
          if (r.Numbers((*pts)[k], Index(Dot(at, "PathPoints"), k), f, 3, "[x, y, z]"))
            w.PathPoints.push_back({f[0], f[1], f[2]});
        }
      }
      L.walkers.push_back(std::move(w));
    }
  }

  void LoadSets(FileReader& r, const json& d, LevelDesc& L) {
    const json* list = r.Field(d, "LevelOrder", "", true);
    if (!list || !r.Array(*list, "LevelOrder")) return;
    if (list->empty()) r.Problem("LevelOrder", "holds no set");
    std::map<std::string, std::string> seatOwner;  // seat id -> where its character is
    std::map<const NpcInfo*, std::string> cardAt;  // character -> where its card is
    for (size_t k = 0; k < list->size(); ++k) {
      const std::string at = "set " + std::to_string(k);
      std::vector<LevelDesc::Placement> set;
      const json& s = (*list)[k];
      const json* datas = r.Object(s, at) ? r.Field(s, "Datas", at, true) : nullptr;
      if (datas && r.Array(*datas, Dot(at, "Datas"))) {
        if (datas->empty()) r.Problem(at, "holds no character");
        // Set by set, only one set's cards are in the tray at a time.
        if (L.ShowSetLoading) cardAt.clear();
        for (size_t n = 0; n < datas->size(); ++n) {
          const std::string nat = at + ", character " + std::to_string(n);
          const json& e = (*datas)[n];
          if (!r.Object(e, nat)) continue;
          LevelDesc::Placement p;
          if (const json* who = r.Field(e, "NpcInfo", nat, true))
            p.character = Character(r, *who, Dot(nat, "NpcInfo"));
          if (r.String(e, "CorrectSlot", nat, p.seat, true, true)) {
            if (!L.FindSeat(p.seat)) {
              r.Problem(Dot(nat, "CorrectSlot"), Quote(p.seat) + " is no seat of this level");
            } else if (auto it = seatOwner.find(p.seat); it != seatOwner.end()) {
              r.Problem(Dot(nat, "CorrectSlot"),
                        "seat " + Quote(p.seat) + " is already the seat of " + it->second);
            } else {
              seatOwner[p.seat] = nat;
            }
          }
          if (p.character) {
            auto [it, fresh] = cardAt.emplace(p.character, nat);
            if (!fresh)
              r.Problem(
                  Dot(nat, "NpcInfo"),
                  Quote(p.character->id) + " already has a card in the tray at " + it->second);
          }
          set.push_back(std::move(p));
        }
      }
      L.LevelOrder.push_back(std::move(set));
    }
  }

  void LoadHints(FileReader& r, const json& d, LevelDesc& L) {
    const json* list = r.Field(d, "HintOrders", "", true);
    if (!list || !r.Array(*list, "HintOrders")) return;
    for (size_t k = 0; k < list->size(); ++k) {
      const std::string at = "hint set " + std::to_string(k);
      std::vector<LevelDesc::Hint> hints;
      const json& s = (*list)[k];
      const json* infos = r.Object(s, at) ? r.Field(s, "HintInfos", at, true) : nullptr;
      if (infos && r.Array(*infos, Dot(at, "HintInfos"))) {
        for (size_t n = 0; n < infos->size(); ++n) {
          const std::string hat = at + ", hint " + std::to_string(n);
          const json& e = (*infos)[n];
          if (!r.Object(e, hat)) continue;
          LevelDesc::Hint h;
          r.String(e, "Hint", hat, h.text, true, true);
          const json* refs = r.Field(e, "RefId", hat, true);
          if (refs && r.Array(*refs, Dot(hat, "RefId"))) {
            for (size_t i = 0; i < refs->size(); ++i) {
              const std::string rat = Index(Dot(hat, "RefId"), i);
              const NpcInfo* npc = Character(r, (*refs)[i], rat);
              if (!npc) continue;
              if (!InTrayWith(L, k, npc))
                r.Problem(rat,
                          Quote(npc->id) + (L.ShowSetLoading
                                                ? " is no character of set " + std::to_string(k)
                                                : std::string(" is no character of the level")));
              h.RefId.push_back(npc);
            }
          }
          hints.push_back(std::move(h));
        }
      }
      L.HintOrders.push_back(std::move(hints));
    }
    if (L.ShowSetLoading && L.HintOrders.size() < L.LevelOrder.size())
      r.Problem("HintOrders", "has " + std::to_string(L.HintOrders.size()) + " hint sets for " +
                                  std::to_string(L.LevelOrder.size()) +
                                  " sets; set-by-set play needs one per set");
    if (L.OneCardStart && !charactersBroken_) {
      const bool ok = !L.LevelOrder.empty() && !L.LevelOrder[0].empty() && !L.HintOrders.empty() &&
                      !L.HintOrders[0].empty() && !L.HintOrders[0][0].RefId.empty() &&
                      L.LevelOrder[0][0].character;
      bool onlyFirst = ok;
      for (size_t i = 0; ok && i < L.HintOrders[0][0].RefId.size(); ++i)
        onlyFirst = onlyFirst && L.HintOrders[0][0].RefId[i] == L.LevelOrder[0][0].character;
      if (!onlyFirst)
        r.Problem("hint set 0, hint 0, RefId",
                  "with OneCardStart, the first hint must name only the first character of set 0");
    }
  }

  // Whether the character's card is in the tray when hint set k's lines are made.
  static bool InTrayWith(const LevelDesc& L, size_t k, const NpcInfo* npc) {
    for (size_t s = 0; s < L.LevelOrder.size(); ++s) {
      if (L.ShowSetLoading && s != k) continue;
      for (auto& p : L.LevelOrder[s])
        if (p.character == npc) return true;
    }
    return false;
  }

  DataFolder folder_;
  std::string dir_;
  GameContent& c_;
  std::vector<std::string>& problems_;
  bool valuesBroken_ = false;
  bool charactersBroken_ = false;
};

}  // namespace

std::unique_ptr<GameContent> ContentLoader::Load(const std::string& dataDir,
                                                 std::vector<std::string>& problems) {
  auto content = std::make_unique<GameContent>();
  std::vector<std::string> found;
  try {
    Loader(dataDir, *content, found).Run();
  } catch (const std::exception& e) {
    // Should never happen (every field is type-checked before use); never let it crash the game.
    found.push_back(dataDir + ": content: cannot be read (" + std::string(e.what()) + ")");
  }
  // A level file listed twice reports its problems once.
  std::set<std::string> seen;
  for (auto& p : found)
    if (seen.insert(p).second) problems.push_back(p);
  if (!found.empty()) return nullptr;
  return content;
}

std::vector<std::string> ContentLoader::Validate(const std::string& dataDir) {
  std::vector<std::string> problems;
  Load(dataDir, problems);
  return problems;
}

std::string ContentLoader::Summary(const GameContent& c) {
  size_t levels = 0;
  for (auto& pack : c.levels)
    levels += pack.size();
  const size_t values = c.values.ints().size() + c.values.bools().size();
  return "content ok: " + std::to_string(c.catalogue.AllPacks.size()) + " packs, " +
         std::to_string(levels) + " levels, " + std::to_string(c.characters.size()) +
         " characters, " + std::to_string(values) + " values";
}
