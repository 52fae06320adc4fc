/*
 * Checks a level document field by field while copying it into a LevelFile, recording problems and
 * carrying on so that one pass can list many. ReadFile loads the text, ReadText parses it, and
 * both they and Read for parsed JSON end in the same reader. Sections are read in a fixed order
 * because later ones are checked against earlier ones: seats against scenery, sets against seats,
 * hints against sets. A LevelFile is returned even after problems, so the problem list, not the
 * result, tells whether the file was good.
 */
#include "content/LevelFile.hpp"

#include <map>
#include <optional>
#include <set>

#include "content/FileReader.hpp"
#include "platform/FileText.hpp"

using nlohmann::json;
using namespace contentfields;

namespace {

// Reads one level document into `L`, recording every problem through `r`.
class LevelReader {
 public:
  // Both arguments are kept by reference and must outlive the reader; the callers below use it as
  // a temporary within one statement.
  LevelReader(FileReader& r, const LevelFile::IsCharacter& isCharacter)
      : r_(r), isCharacter_(isCharacter) {}

  void Read(const json& d, LevelFile& L) {
    if (!d.is_object()) {
      r_.Problem("", "must hold a JSON object");
      return;
    }
    if (const json* ld = r_.Field(d, "LevelData", "", true); ld && r_.Object(*ld, "LevelData")) {
      const std::string at = "LevelData";
      r_.Bool(*ld, "ShowSetLoading", at, L.ShowSetLoading, true);
      r_.Vec3(*ld, "CameraCenter", at, L.CameraCenter, true);
      bool fovs = r_.Float(*ld, "MinFov", at, L.MinFov, true);
      // The read stands before "&& fovs" so that MaxFov is still checked and reported when MinFov
      // has failed.
      fovs = r_.Float(*ld, "MaxFov", at, L.MaxFov, true) && fovs;
      // Compared only when both values were read, so a missing field does not cause a second
      // report. The bounds themselves are excluded: 0 and 180 both fail. A pair of 70 and 60
      // passes this test and is caught by the next one, while equal values are accepted.
      if (fovs && (L.MinFov <= 0 || L.MaxFov >= 180))
        r_.Problem(at, "MinFov and MaxFov must lie between 0 and 180 degrees");
      else if (fovs && L.MinFov > L.MaxFov)
        r_.Problem(at, "MinFov (" + FileReader::Num(L.MinFov) + ") is above MaxFov (" +
                           FileReader::Num(L.MaxFov) + ")");
      bool clamps = r_.Vec2(*ld, "MinClamp", at, L.MinClamp, true);
      clamps = r_.Vec2(*ld, "MaxClamp", at, L.MaxClamp, true) && clamps;
      // Each axis is compared on its own: a minimum of (-5, 3) with a maximum of (5, 2) is
      // reported for y although x is in order. Equal bounds pass.
      if (clamps && (L.MinClamp.x > L.MaxClamp.x || L.MinClamp.y > L.MaxClamp.y))
        r_.Problem(at, "MinClamp is above MaxClamp");
      r_.Bool(*ld, "candraglevel", at, L.candraglevel, false);
      r_.Bool(*ld, "canzoomlevel", at, L.canzoomlevel, false);
    }
    r_.Bool(d, "OneCardStart", "", L.OneCardStart, false);
    ReadScenery(d, L);
    ReadSeats(d, L);
    ReadWalkers(d, L);
    ReadSets(d, L);
    ReadHints(d, L);
  }

 private:
  void ReadScenery(const json& d, LevelFile& L) {
    const json* list = r_.Field(d, "scenery", "", false);
    if (!list || !r_.Array(*list, "scenery")) return;
    std::set<std::string> ids;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& v = (*list)[i];
      const std::string at = Index("scenery", i);
      // A skipped entry makes later items sit at a lower index in L.scenery than in the file;
      // problems use the file's index.
      if (!r_.Object(v, at)) continue;
      LevelFile::Scenery s;
      r_.String(v, "kind", at, s.kind, true, true);
      // The insert runs only when an id was read, so items without one never clash. If two items
      // are both called "t1", the second is reported but both are kept.
      if (r_.String(v, "id", at, s.id, false, true) && !ids.insert(s.id).second)
        r_.Problem(Dot(at, "id"), Quote(s.id) + " is used by another scenery item");
      r_.Vec3(v, "position", at, s.position, true);
      r_.Vec3(v, "rotation", at, s.rotation, false, kMaxDegrees);
      r_.Vec3(v, "scale", at, s.scale, false, kMaxScale);
      s.hasColor = r_.Color(v, "color", at, s.color, false);
      L.scenery.push_back(std::move(s));
    }
  }

  void ReadSeats(const json& d, LevelFile& L) {
    const json* list = r_.Field(d, "seats", "", true);
    if (!list || !r_.Array(*list, "seats")) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& v = (*list)[i];
      std::string at = Index("seats", i);
      if (!r_.Object(v, at)) continue;
      LevelFile::Seat s;
      // A seat without a usable id is dropped, since placements refer to seats by id alone.
      if (!r_.String(v, "id", at, s.id, true, true)) continue;
      // From here on problems name the seat by its id instead of its index in the list.
      at = "seat " + Quote(s.id);
      // The first seat with an id wins. A repeat is dropped with its other fields unchecked, which
      // keeps ids unique in L.seats and FindSeat unambiguous.
      if (L.FindSeat(s.id)) {
        r_.Problem(Dot(at, "id"), "is used by another seat");
        continue;
      }
      r_.String(v, "model", at, s.model, true, true);
      // An empty table name counts as no table. Any other must match an item already in L.scenery,
      // which is why scenery is read before seats.
      if (r_.String(v, "table", at, s.table, false) && !s.table.empty()) {
        bool found = false;
        for (auto& item : L.scenery)
          found = found || item.id == s.table;
        if (!found) r_.Problem(Dot(at, "table"), Quote(s.table) + " is no scenery item's id");
      }
      r_.Vec3(v, "position", at, s.position, true);
      r_.Vec3(v, "rotation", at, s.rotation, true, kMaxDegrees);
      r_.Vec3(v, "HoldPos", at, s.HoldPos, true);
      r_.Vec3(v, "AirHoldPos", at, s.AirHoldPos, true);
      r_.Vec3(v, "FallPos", at, s.FallPos, true);
      s.hasColor = r_.Color(v, "color", at, s.color, false);
      // Kept as raw JSON: only its being an object is checked here, not what it holds.
      if (const json* a = r_.Field(v, "attributes", at, false);
          a && r_.Object(*a, at + ".attributes"))
        s.attributes = *a;
      L.seats.push_back(std::move(s));
    }
  }

  // The id `v` names, or empty (after a problem) when it is no character.
  std::string Character(const json& v, const std::string& at) {
    if (!v.is_string()) {
      r_.Problem(at, "must be a character id");
      return {};
    }
    const std::string id = v.get<std::string>();
    // With no check function given, any string is accepted as an id, so a level can be read
    // without a cast at hand.
    if (isCharacter_ && !isCharacter_(id)) {
      r_.Problem(at, Quote(id) + " is no character of characters.json");
      return {};
    }
    return id;
  }

  void ReadWalkers(const json& d, LevelFile& L) {
    const json* list = r_.Field(d, "walkers", "", false);
    if (!list || !r_.Array(*list, "walkers")) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& v = (*list)[i];
      const std::string at = Index("walkers", i);
      if (!r_.Object(v, at)) continue;
      LevelFile::Walker w;
      if (const json* who = r_.Field(v, "character", at, true))
        w.character = Character(*who, Dot(at, "character"));
      const json* pts = r_.Field(v, "PathPoints", at, true);
      if (pts && r_.Array(*pts, Dot(at, "PathPoints"))) {
        // Reported without stopping, so the points that are there still get checked and the walker
        // is kept.
        if (pts->size() < 2) r_.Problem(Dot(at, "PathPoints"), "needs at least two points");
        for (size_t k = 0; k < pts->size(); ++k) {
          float f[3];
          // A malformed point is left out and later ones move up: if the second of three is bad,
          // PathPoints ends with two entries while the problem names index 1.
          if (r_.Numbers((*pts)[k], Index(Dot(at, "PathPoints"), k), f, 3, "[x, y, z]"))
            w.PathPoints.push_back({f[0], f[1], f[2]});
        }
      }
      L.walkers.push_back(std::move(w));
    }
  }

  void ReadSets(const json& d, LevelFile& L) {
    const json* list = r_.Field(d, "LevelOrder", "", true);
    if (!list || !r_.Array(*list, "LevelOrder")) return;
    if (list->empty()) r_.Problem("LevelOrder", "holds no set");
    // Never cleared between sets, so a seat can belong to only one placement in the whole level,
    // even in set-by-set play.
    std::map<std::string, std::string> seatOwner;  // seat id -> where its character is
    // Cleared at each set when ShowSetLoading is on. A character placed in sets 0 and 1 is then
    // fine, but is reported when all sets are shown from the start.
    std::map<std::string, std::string> cardAt;     // character -> where its card is
    for (size_t k = 0; k < list->size(); ++k) {
      const std::string at = "set " + std::to_string(k);
      std::vector<LevelFile::Placement> set;
      const json& s = (*list)[k];
      // When the set is malformed this is null and the body is skipped, yet an empty set is still
      // added below so that set k stays at index k for the hints.
      const json* datas = r_.Object(s, at) ? r_.Field(s, "Datas", at, true) : nullptr;
      if (datas && r_.Array(*datas, Dot(at, "Datas"))) {
        if (datas->empty()) r_.Problem(at, "holds no character");
        // Set by set, only one set's cards are in the tray at a time.
        if (L.ShowSetLoading) cardAt.clear();
        for (size_t n = 0; n < datas->size(); ++n) {
          const std::string nat = at + ", character " + std::to_string(n);
          const json& e = (*datas)[n];
          if (!r_.Object(e, nat)) continue;
          LevelFile::Placement p;
          if (const json* who = r_.Field(e, "NpcInfo", nat, true))
            p.character = Character(*who, Dot(nat, "NpcInfo"));
          if (r_.String(e, "CorrectSlot", nat, p.seat, true, true)) {
            if (!L.FindSeat(p.seat)) {
              r_.Problem(Dot(nat, "CorrectSlot"), Quote(p.seat) + " is no seat of this level");
            } else if (auto it = seatOwner.find(p.seat); it != seatOwner.end()) {
              r_.Problem(Dot(nat, "CorrectSlot"),
                         "seat " + Quote(p.seat) + " is already the seat of " + it->second);
            } else {
              // Recorded for the first claim only, so a third placement on the same seat is also
              // told about the first one.
              seatOwner[p.seat] = nat;
            }
          }
          // An id that failed its check comes back empty and is skipped here; otherwise two bad
          // ids would be reported as the same character.
          if (!p.character.empty()) {
            // emplace leaves an existing entry alone, so on a repeat the iterator gives the place
            // of the first card, which the message quotes.
            auto [it, fresh] = cardAt.emplace(p.character, nat);
            if (!fresh)
              r_.Problem(Dot(nat, "NpcInfo"),
                         Quote(p.character) + " already has a card in the tray at " + it->second);
          }
          // Added even when its seat or character was reported, with the character left empty if
          // its id was refused.
          set.push_back(std::move(p));
        }
      }
      L.LevelOrder.push_back(std::move(set));
    }
  }

  // Needs L.LevelOrder and L.ShowSetLoading already filled, as every named character is looked up
  // in the sets.
  void ReadHints(const json& d, LevelFile& L) {
    const json* list = r_.Field(d, "HintOrders", "", true);
    if (!list || !r_.Array(*list, "HintOrders")) return;
    for (size_t k = 0; k < list->size(); ++k) {
      const std::string at = "hint set " + std::to_string(k);
      std::vector<LevelFile::Hint> hints;
      const json& s = (*list)[k];
      const json* infos = r_.Object(s, at) ? r_.Field(s, "HintInfos", at, true) : nullptr;
      if (infos && r_.Array(*infos, Dot(at, "HintInfos"))) {
        for (size_t n = 0; n < infos->size(); ++n) {
          const std::string hat = at + ", hint " + std::to_string(n);
          const json& e = (*infos)[n];
          if (!r_.Object(e, hat)) continue;
          LevelFile::Hint h;
          r_.String(e, "Hint", hat, h.text, true, true);
          const json* refs = r_.Field(e, "RefId", hat, true);
          if (refs && r_.Array(*refs, Dot(hat, "RefId"))) {
            for (size_t i = 0; i < refs->size(); ++i) {
              const std::string rat = Index(Dot(hat, "RefId"), i);
              const std::string who = Character((*refs)[i], rat);
              if (who.empty()) continue;
              // A character outside the set is reported but still stored in RefId; only ids that
              // came back empty are left out.
              if (!InTrayWith(L, k, who))
                r_.Problem(rat, Quote(who) + (L.ShowSetLoading
                                                  ? " is no character of set " + std::to_string(k)
                                                  : std::string(" is no character of the level")));
              h.RefId.push_back(who);
            }
          }
          // Copied as it stands, with no check of its content here.
          if (auto rule = e.find("rule"); rule != e.end()) h.rule = *rule;
          hints.push_back(std::move(h));
        }
      }
      // Added even when empty or malformed, so hint set k keeps its index and stays paired with
      // set k.
      L.HintOrders.push_back(std::move(hints));
    }
    // Only a shortage counts: two hint sets for three sets is a problem, three for two is not
    // reported here. Without set-by-set play the numbers are not compared.
    if (L.ShowSetLoading && L.HintOrders.size() < L.LevelOrder.size())
      r_.Problem("HintOrders", "has " + std::to_string(L.HintOrders.size()) + " hint sets for " +
                                   std::to_string(L.LevelOrder.size()) +
                                   " sets; set-by-set play needs one per set");
    if (L.OneCardStart) {
      // The order of the tests matters: each emptiness check guards the indexing in the terms
      // after it and in the loop below.
      const bool ok = !L.LevelOrder.empty() && !L.LevelOrder[0].empty() && !L.HintOrders.empty() &&
                      !L.HintOrders[0].empty() && !L.HintOrders[0][0].RefId.empty() &&
                      !L.LevelOrder[0][0].character.empty();
      // Starting from ok lets one message cover both a missing first hint or card and a wrong
      // name. With "a" as the first card, a RefId of "a" passes, while "a" and "b" together fail.
      bool onlyFirst = ok;
      for (size_t i = 0; ok && i < L.HintOrders[0][0].RefId.size(); ++i)
        onlyFirst = onlyFirst && L.HintOrders[0][0].RefId[i] == L.LevelOrder[0][0].character;
      if (!onlyFirst)
        r_.Problem("hint set 0, hint 0, RefId",
                   "with OneCardStart, the first hint must name only the first character of set 0");
    }
  }

  // Whether the character's card is in the tray when hint set k's lines are made.
  static bool InTrayWith(const LevelFile& L, size_t k, const std::string& who) {
    // In set-by-set play only set k is searched, so a hint set beyond the last set finds nobody
    // and each character it names is reported. Otherwise a match in any set is enough.
    for (size_t s = 0; s < L.LevelOrder.size(); ++s) {
      if (L.ShowSetLoading && s != k) continue;
      for (auto& p : L.LevelOrder[s])
        if (p.character == who) return true;
    }
    return false;
  }

  FileReader& r_;
  const LevelFile::IsCharacter& isCharacter_;
};

}  // namespace

// Also used while seats are still being read, to spot repeated ids. The pointer leads into the
// seats vector and is not valid once that vector grows.
const LevelFile::Seat* LevelFile::FindSeat(const std::string& id) const {
  for (const Seat& s : seats)
    if (s.id == id) return &s;
  return nullptr;
}

// The file name serves only to label problems; nothing is opened here.
LevelFile LevelFile::Read(const json& level, const std::string& file,
                          std::vector<std::string>& problems, const IsCharacter& isCharacter) {
  LevelFile L;
  FileReader r(problems, file);
  LevelReader(r, isCharacter).Read(level, L);
  return L;
}

LevelFile LevelFile::ReadFile(const std::string& path, const std::string& file,
                              std::vector<std::string>& problems, const IsCharacter& isCharacter) {
  std::string text;
  const bool read = engine::ReadWholeFile(path, text);
  // A failed read is passed on as null, which keeps it apart from an empty file, whose text goes
  // to the parser.
  return ReadText(read ? &text : nullptr, file, problems, isCharacter);
}

// Null text or a syntax error leaves a default LevelFile, with the cause in the problem list.
LevelFile LevelFile::ReadText(const std::string* text, const std::string& file,
                              std::vector<std::string>& problems, const IsCharacter& isCharacter) {
  LevelFile L;
  FileReader r(problems, file);
  if (!text)
    r.Problem("", "cannot be read");
  else if (std::optional<json> parsed = r.ParseText(*text))
    LevelReader(r, isCharacter).Read(*parsed, L);
  return L;
}
