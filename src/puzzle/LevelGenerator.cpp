#include "puzzle/LevelGenerator.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/Random.hpp"
#include "puzzle/HintWriter.hpp"
#include "puzzle/PortableMath.hpp"
#include "puzzle/SeatingPuzzle.hpp"
#include "puzzle/SightLine.hpp"

namespace {

using json = nlohmann::ordered_json;
constexpr double kPi = 3.14159265358979323846;

// How a pack looks: which seat groups it builds and what stands beside the seats.
struct Style {
  const char* name;
  std::vector<const char*> groups;  // "table", "round", "bench", "counter", "sofa"
  std::vector<const char*> decor;   // features marked by an item beside one seat
  std::vector<const char*> back;    // features marked by an item on the back wall
  bool indoor;
  const char* ground;  // colour of the rug or lawn under everything
};

const Style kStyles[] = {
    {"pack_1",
     {"table", "round", "bench"},
     {"tree", "flowers", "fountain", "umbrella"},
     {},
     false,
     "#8cc084"},
    {"pack_2",
     {"counter", "table", "sofa", "round"},
     {"lamp", "plant"},
     {"window"},
     true,
     "#c9a27e"},
    {"pack_3", {"table", "sofa", "bench"}, {"lamp", "plant"}, {"window", "shelf"}, true, "#a7b8c9"},
    {"pack_4", {"round", "table", "sofa"}, {"cake", "lamp", "arch"}, {"stage"}, true, "#e8b4c8"},
};

const char* SceneryKindOf(const std::string& feature) {
  if (feature == "flowers") return "flowerbed";
  return nullptr;
}

struct Colour {
  const char* word;
  const char* hex;
};
const Colour kColours[] = {{"red", "#d9534f"},    {"blue", "#4a7bd0"},   {"green", "#5cb85c"},
                           {"yellow", "#f0c419"}, {"purple", "#9b59b6"}, {"orange", "#f39c38"}};

// One seat group before it is put in its place.
struct Group {
  std::string type;
  std::string kind;   // scenery kind of the group item
  std::string model;  // seat model
  std::string noun;
  std::vector<double> x, z, yaw;  // seats, in the group's own space
  std::vector<std::pair<int, int>> next, facing;
  std::vector<bool> end;
  std::vector<double> scale;  // of the group item
  double itemZ = 0;           // where the group item stands, group space
  double width = 0, depth = 0;
  double cx = 0, cz = 0;  // the group's place in the level
};

double FaceYaw(double fromX, double fromZ, double toX, double toZ) {
  return PortableMath::Atan2(toX - fromX, toZ - fromZ) * 180.0 / kPi;
}

Group MakeGroup(const std::string& type, int seats) {
  Group g;
  g.type = type;
  if (type == "table") {
    int k = seats / 2;
    g.kind = "table";
    g.model = "chair";
    g.noun = "table";
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < k; ++i) {
        g.x.push_back((i - (k - 1) / 2.0) * 1.1);
        g.z.push_back(side == 0 ? -0.95 : 0.95);
        g.yaw.push_back(side == 0 ? 0 : 180);
        g.end.push_back(false);
        if (i > 0) g.next.push_back({side * k + i - 1, side * k + i});
      }
    for (int i = 0; i < k; ++i)
      g.facing.push_back({i, k + i});
    g.width = 1.1 * k + 0.3;
    g.depth = 2.7;
    g.scale = {1.1 * k + 0.2, 1, 1.2};
  } else if (type == "round") {
    g.kind = "roundtable";
    g.model = "chair";
    g.noun = "table";
    const double r = 1.15;
    for (int i = 0; i < seats; ++i) {
      double a = (-90.0 + 360.0 * i / seats) * kPi / 180.0;
      double x = r * PortableMath::Cos(a), z = r * PortableMath::Sin(a);
      g.x.push_back(std::round(x * 100) / 100);
      g.z.push_back(std::round(z * 100) / 100);
      g.yaw.push_back(FaceYaw(x, z, 0, 0));
      g.end.push_back(false);
      g.next.push_back({i, (i + 1) % seats});
    }
    if (seats % 2 == 0)
      for (int i = 0; i < seats / 2; ++i)
        g.facing.push_back({i, i + seats / 2});
    g.width = g.depth = 2.7;
    g.scale = {1.5, 1, 1.5};
  } else {
    // Rows: a bench or sofa faces the viewer; counter stools face the counter.
    bool counter = type == "counter";
    g.kind = type;
    g.model = counter ? "stool" : type == "sofa" ? "cushion" : "bench";
    g.noun = type;
    for (int i = 0; i < seats; ++i) {
      g.x.push_back((i - (seats - 1) / 2.0) * 1.0);
      g.z.push_back(counter ? -0.45 : 0);
      g.yaw.push_back(counter ? 0 : 180);
      g.end.push_back(i == 0 || i == seats - 1);
      if (i > 0) g.next.push_back({i - 1, i});
    }
    g.itemZ = counter ? 0.35 : 0;
    g.width = seats * 1.0 + 0.4;
    g.depth = 1.5;
    g.scale = {seats * 1.0 + 0.2, 1, counter ? 0.6 : 0.8};
  }
  return g;
}

bool Fits(const std::string& type, int seats) {
  if (type == "table") return seats >= 2 && seats <= 6 && seats % 2 == 0;
  if (type == "round") return seats >= 3 && seats <= 6;
  return seats >= 2 && seats <= 4;
}

template <typename T>
void Shuffle(std::vector<T>& v, engine::Random& rnd) {
  for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
    std::swap(v[i], v[rnd.Range(0, i + 1)]);
}

double Round2(double v) {
  double r = std::round(v * 100) / 100;
  return r == 0 ? 0.0 : r;  // never "-0.0" in a level file
}

// A seat in level space, as the generator builds it.
struct SeatOut {
  std::string id, table, model;
  double x, z, yaw;
  std::set<std::string> features;
  std::vector<std::string> next, facing;
};

bool Linked(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Whether some reshuffle of the group's seats other than none keeps every feature, neighbour
// and facing pair: then no hint could tell the reshuffled seats apart.
bool Symmetric(const std::vector<SeatOut>& seats, const std::vector<int>& members) {
  std::vector<int> perm = members;
  auto rel = [&](int i, int j, bool facing) {
    const SeatOut &a = seats[i], &b = seats[j];
    return facing ? Linked(a.facing, b.id) || Linked(b.facing, a.id)
                  : Linked(a.next, b.id) || Linked(b.next, a.id);
  };
  while (std::next_permutation(perm.begin(), perm.end())) {
    bool same = true;
    for (size_t i = 0; i < members.size() && same; ++i) {
      same = seats[members[i]].features == seats[perm[i]].features;
      for (size_t j = 0; j < members.size() && same; ++j)
        same = rel(members[i], members[j], false) == rel(perm[i], perm[j], false) &&
               rel(members[i], members[j], true) == rel(perm[i], perm[j], true);
    }
    if (same) return true;
  }
  return false;
}

// Everything the hint search needs about one set.
struct SetPuzzle {
  std::vector<std::string> chars;
  Placement seated;
  Placement answer;  // chars only
  std::vector<HintRule> rules;
};

}  // namespace

json LevelGenerator::Generate(const GenerateOptions& o, const CharacterNames& names,
                              std::string& error) {
  // Some layouts cannot be told apart by any hints (a round table with one feature): try a few
  // others, in an order fixed by the seed.
  for (uint32_t attempt = 0; attempt < 24; ++attempt) {
    json level = Attempt(o, names, o.seed * 7919u + attempt, error);
    if (!level.is_null() || error.rfind("no set of hints", 0) != 0) return level;
  }
  return nullptr;
}

json LevelGenerator::Attempt(const GenerateOptions& o, const CharacterNames& names, uint32_t seed,
                             std::string& error) {
  engine::Random rnd(seed);
  const Style* style = nullptr;
  for (const auto& s : kStyles)
    if (o.style == s.name) style = &s;
  if (!style) {
    error = "unknown style \"" + o.style + "\" (pack_1 .. pack_4)";
    return nullptr;
  }
  std::vector<std::string> pool = o.cast;
  if (pool.empty())
    for (const auto& [id, name] : names)
      pool.push_back(id);
  for (const auto& id : pool)
    if (!names.count(id)) {
      error = "\"" + id + "\" is no character";
      return nullptr;
    }
  if (o.characters < 1 || o.characters > static_cast<int>(pool.size()) || o.characters > 24) {
    error = "--size must be between 1 and the number of characters to choose from (" +
            std::to_string(pool.size()) + ")";
    return nullptr;
  }
  if (o.sets < 1 || o.sets > o.characters) {
    error = "--sets must be between 1 and --size";
    return nullptr;
  }
  if (o.spareSeats < 0 || o.spareSeats > 6) {
    error = "--spare must be between 0 and 6";
    return nullptr;
  }
  const int m = o.characters + o.spareSeats;

  // Seat groups whose sizes add up to the seats wanted.
  int wantGroups = m <= 4 ? 1 : m <= 8 ? 2 : 3;
  std::vector<Group> groups;
  for (int attempt = 0; attempt < 2000 && groups.empty(); ++attempt) {
    int g = wantGroups + (attempt > 1000 ? 1 : 0);
    std::vector<int> sizes(g, m / g);
    for (int i = 0; i < m % g; ++i)
      sizes[i]++;
    std::vector<std::string> types;
    bool ok = true;
    for (int i = 0; i < g && ok; ++i) {
      std::vector<std::string> fits;
      for (const char* t : style->groups)
        if (Fits(t, sizes[i])) fits.push_back(t);
      if (fits.empty()) {
        ok = false;
        break;
      }
      types.push_back(fits[rnd.Range(0, static_cast<int>(fits.size()))]);
    }
    // A tiny level keeps to one kind of group; bigger ones mix at least two.
    if (ok && g > 1 &&
        std::all_of(types.begin(), types.end(),
                    [&](const std::string& t) { return t == types[0]; }) &&
        attempt < 300)
      ok = false;
    if (!ok) continue;
    for (int i = 0; i < g; ++i)
      groups.push_back(MakeGroup(types[i], sizes[i]));
  }
  if (groups.empty()) {
    error = "no seat groups of this style add up to " + std::to_string(m) + " seats";
    return nullptr;
  }

  // Groups in rows of at most two, front to back, each row packed by its own widths and the
  // whole centred on the origin: the level is seen in the upper half of a portrait screen, so
  // it must stay narrow.
  {
    const double gapX = 0.9, gapZ = 0.6;
    // Two groups share a row only while the row stays within the width a wide view shows.
    const double maxRow = 8.4;
    std::vector<std::vector<size_t>> rows;
    double rowWidth = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
      if (rows.empty() || rows.back().size() == 2 || rowWidth + gapX + groups[i].width > maxRow) {
        rows.emplace_back();
        rowWidth = -gapX;
      }
      rows.back().push_back(i);
      rowWidth += gapX + groups[i].width;
    }
    std::vector<double> depth(rows.size(), 0);
    double total = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t i : rows[r])
        depth[r] = std::max(depth[r], groups[i].depth);
      total += depth[r] + (r ? gapZ : 0);
    }
    double z = -total / 2;
    for (size_t r = 0; r < rows.size(); ++r) {
      double width = 0;
      for (size_t i : rows[r])
        width += groups[i].width;
      width += gapX * (rows[r].size() - 1);
      double x = -width / 2;
      for (size_t i : rows[r]) {
        groups[i].cx = Round2(x + groups[i].width / 2);
        groups[i].cz = Round2(z + depth[r] / 2);
        x += groups[i].width + gapX;
      }
      z += depth[r] + gapZ;
    }
  }

  // Seats in level space.
  std::vector<SeatOut> seats;
  std::map<std::string, GroupWords> words;
  json scenery = json::array();
  std::vector<int> colours = {0, 1, 2, 3, 4, 5};
  Shuffle(colours, rnd);
  for (size_t gi = 0; gi < groups.size(); ++gi) {
    const Group& g = groups[gi];
    std::string tid = "t" + std::to_string(gi + 1);
    const Colour& col = kColours[colours[gi % colours.size()]];
    std::string label = std::string("the ") + col.word + " " + g.noun;
    bool sitOn = g.type == "bench" || g.type == "sofa";
    words[tid] = {label, (sitOn ? "on " : "at ") + label, g.noun};
    size_t first = seats.size();
    for (size_t i = 0; i < g.x.size(); ++i) {
      SeatOut s;
      s.id = "s" + std::to_string(seats.size() + 1);
      s.table = tid;
      s.model = g.model;
      s.x = Round2(g.cx + g.x[i]);
      s.z = Round2(g.cz + g.z[i]);
      s.yaw = Round2(g.yaw[i]);
      if (g.end[i]) s.features.insert("end");
      seats.push_back(s);
    }
    for (auto [a, b] : g.next)
      seats[first + a].next.push_back(seats[first + b].id);
    for (auto [a, b] : g.facing)
      seats[first + a].facing.push_back(seats[first + b].id);
    json item = {{"kind", g.kind},
                 {"id", tid},
                 {"label", words[tid].label},
                 {"position", {g.cx, 0, Round2(g.cz + g.itemZ)}},
                 {"rotation", {0, 0, 0}},
                 {"scale", g.scale},
                 {"color", col.hex}};
    scenery.push_back(item);
  }
  double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
  for (const auto& s : seats) {
    minX = std::min(minX, s.x);
    maxX = std::max(maxX, s.x);
    minZ = std::min(minZ, s.z);
    maxZ = std::max(maxZ, s.z);
  }

  // Features: items on the back wall behind the back row, and items beside single seats.
  std::vector<int> order(seats.size());
  for (size_t i = 0; i < seats.size(); ++i)
    order[i] = static_cast<int>(i);
  const double wallZ = Round2(maxZ + 1.4);
  if (!style->back.empty()) {
    std::vector<int> backRow;
    for (int i : order)
      if (seats[i].z >= maxZ - 0.3) backRow.push_back(i);
    Shuffle(backRow, rnd);
    int items = std::min<int>(static_cast<int>(backRow.size()), 1 + m / 6);
    for (int k = 0; k < items; ++k) {
      std::string f = style->back[rnd.Range(0, static_cast<int>(style->back.size()))];
      const SeatOut& s = seats[backRow[k]];
      // Wall items stand on the floor like the stage and face the room as drawn (their front is
      // the camera's side): raised or turned, a window or a shelf showed its back above the view.
      const bool stage = f == "stage";
      scenery.push_back({{"kind", f},
                         {"position", {s.x, 0.0, wallZ - 0.1}},
                         {"rotation", {0, stage ? 180 : 0, 0}}});
      for (auto& t : seats)
        if (t.z >= maxZ - 0.3 && std::abs(t.x - s.x) <= 0.55) t.features.insert(f);
    }
  }
  {
    std::vector<int> free = order;
    Shuffle(free, rnd);
    // Small levels need their seats told apart too: at least two items, of different kinds
    // while the style has enough.
    int items = std::min<int>(static_cast<int>(free.size()), std::max(2, 1 + m / 4));
    std::vector<std::string> kinds(style->decor.begin(), style->decor.end());
    Shuffle(kinds, rnd);
    int placed = 0;
    nlohmann::json seatsSoFar = nlohmann::json::array();
    for (const auto& t : seats)
      seatsSoFar.push_back({{"table", t.table},
                            {"position", {t.x, 0, t.z}},
                            {"HoldPos",
                             {0,
                              t.model == "stool"     ? 0.7
                              : t.model == "cushion" ? 0.4
                                                     : 0.45,
                              0}}});
    auto addDecor = [&](int seat) {
      std::string f = kinds[placed++ % kinds.size()];
      const SeatOut& s = seats[seat];
      // Behind the seat, away from what it faces, unless that hides a seat or a seated figure
      // from the camera (the player looks from -z and above): then beside it, or half beside;
      // an umbrella may also stand at the table's edge and shade the seat from there. Nothing
      // stands on another seat. With no such place the seat goes without.
      const char* kind = SceneryKindOf(f);
      const std::string drawn = kind ? kind : f;
      const double a = s.yaw * kPi / 180.0;
      struct Spot {
        double turn, reach;
      };
      std::vector<Spot> spots = {{0, 0.85},    {90, 0.85}, {-90, 0.85}, {135, 0.85},
                                 {-135, 0.85}, {60, 0.85}, {-60, 0.85}};
      if (drawn == "umbrella") spots.push_back({180, 0.4});
      for (const Spot& spot : spots) {
        const double b = a + kPi + spot.turn * kPi / 180.0;
        const double px = Round2(s.x + PortableMath::Sin(b) * spot.reach);
        const double pz = Round2(s.z + PortableMath::Cos(b) * spot.reach);
        bool crowded = false;
        for (const auto& t : seats)
          crowded = crowded || (&t != &s && PortableMath::Hypot(t.x - px, t.z - pz) < 0.7);
        nlohmann::json item = {{"kind", drawn}, {"position", {px, 0, pz}}};
        if (crowded || SightLine::HidesAnySeat(item, seatsSoFar)) continue;
        scenery.push_back({{"kind", drawn}, {"position", {px, 0, pz}}, {"rotation", {0, 0, 0}}});
        for (auto& t : seats)
          if (PortableMath::Hypot(t.x - px, t.z - pz) <= 1.0) t.features.insert(f);
        return;
      }
    };
    for (int k = 0; k < items; ++k)
      addDecor(free[k]);
    // A group that looks the same turned or mirrored (a round table with one lamp) leaves two
    // seats no hint can tell apart: mark more of its seats until it has no such symmetry.
    for (size_t gi = 0; gi < groups.size(); ++gi) {
      std::string tid = "t" + std::to_string(gi + 1);
      for (int tries = 0; tries < 4; ++tries) {
        std::vector<int> members;
        for (size_t i = 0; i < seats.size(); ++i)
          if (seats[i].table == tid) members.push_back(static_cast<int>(i));
        if (!Symmetric(seats, members)) break;
        std::vector<int> plain;
        for (int i : members)
          if (seats[i].features.empty() || seats[i].features == std::set<std::string>{"end"})
            plain.push_back(i);
        if (plain.empty()) plain = members;
        addDecor(plain[rnd.Range(0, static_cast<int>(plain.size()))]);
      }
    }
  }
  // Scenery that only sets the scene.
  scenery.push_back({{"kind", "rug"},
                     {"position", {Round2((minX + maxX) / 2), 0, Round2((minZ + maxZ) / 2)}},
                     {"rotation", {0, 0, 0}},
                     {"scale", {Round2(maxX - minX + 3), 1, Round2(maxZ - minZ + 3)}},
                     {"color", style->ground}});
  if (style->indoor) {
    scenery.push_back({{"kind", "wall"},
                       {"position", {Round2((minX + maxX) / 2), 0, wallZ}},
                       {"rotation", {0, 0, 0}},
                       {"scale", {Round2(maxX - minX + 4), 3, 0.2}}});
  } else {
    scenery.push_back({{"kind", "fence"},
                       {"position", {Round2((minX + maxX) / 2), 0, wallZ}},
                       {"rotation", {0, 0, 0}},
                       {"scale", {Round2(maxX - minX + 4), 1, 0.2}}});
  }

  // The cast and the secret placement.
  Shuffle(pool, rnd);
  std::vector<std::string> cast(pool.begin(), pool.begin() + o.characters);
  std::vector<int> seatOrder = order;
  Shuffle(seatOrder, rnd);
  // The first card reads best when one hint alone tells its seat: give it a seat with a
  // feature no other seat has, when there is one.
  {
    std::map<std::string, int> featureCount;
    for (const auto& s : seats)
      for (const auto& f : s.features)
        featureCount[f]++;
    for (size_t k = 0; k < seatOrder.size(); ++k) {
      bool unique = false;
      for (const auto& f : seats[seatOrder[k]].features)
        unique = unique || featureCount[f] == 1;
      if (unique) {
        std::swap(seatOrder[0], seatOrder[k]);
        break;
      }
    }
  }
  Placement answer;
  for (int i = 0; i < o.characters; ++i)
    answer[cast[i]] = seats[seatOrder[i]].id;
  std::vector<std::vector<std::string>> sets(o.sets);
  {
    int base = o.characters / o.sets, extra = o.characters % o.sets, at = 0;
    for (int k = 0; k < o.sets; ++k) {
      int size = base + (k >= o.sets - extra ? 1 : 0);
      for (int i = 0; i < size; ++i)
        sets[k].push_back(cast[at++]);
    }
  }

  std::vector<PuzzleSeat> pseats;
  std::map<std::string, const SeatOut*> seatById;
  for (const auto& s : seats) {
    pseats.push_back({s.id, s.table, s.features, s.next, s.facing});
    seatById[s.id] = &s;
  }
  std::map<std::string, std::string> nameOf;
  for (const auto& id : cast)
    nameOf[id] = names.at(id);
  HintWriter writer(nameOf, words, rnd);

  // The puzzles to solve: one per set, or one for the whole level.
  std::vector<SetPuzzle> puzzles;
  if (o.setBySet) {
    Placement seated;
    for (const auto& set : sets) {
      SetPuzzle p;
      p.chars = set;
      p.seated = seated;
      for (const auto& c : set)
        p.answer[c] = answer[c];
      puzzles.push_back(p);
      for (const auto& c : set)
        seated[c] = answer[c];
    }
  } else {
    // All at once, the hints are still found a few cards at a time, in tray order: hints that
    // pin each group given the ones before it pin the whole level, and the search stays small.
    // Redundant ones are dropped over the whole level afterwards.
    Placement seated;
    for (size_t at = 0; at < cast.size(); at += 4) {
      SetPuzzle p;
      p.chars.assign(cast.begin() + at, cast.begin() + std::min(cast.size(), at + 4));
      p.seated = seated;
      for (const auto& c : p.chars)
        p.answer[c] = answer[c];
      puzzles.push_back(p);
      for (const auto& c : p.chars)
        seated[c] = answer[c];
    }
  }

  for (size_t pi = 0; pi < puzzles.size(); ++pi) {
    SetPuzzle& p = puzzles[pi];
    SeatingPuzzle puzzle(pseats, p.seated, p.chars);
    Placement everyone = p.seated;
    for (const auto& [c, s] : p.answer)
      everyone[c] = s;
    auto seatOf = [&](const std::string& c) -> const PuzzleSeat& {
      for (const auto& s : pseats)
        if (s.id == everyone.at(c)) return s;
      return pseats[0];
    };
    std::set<std::string> freeFeatures, freeGroups;
    for (const auto& id : puzzle.FreeSeats()) {
      for (const auto& f : seatById[id]->features)
        freeFeatures.insert(f);
      freeGroups.insert(seatById[id]->table);
    }
    // Every true rule about this set's characters that could narrow things down.
    std::vector<HintRule> candidates;
    std::vector<std::string> partners = p.chars;
    for (const auto& [c, s] : p.seated)
      partners.push_back(c);
    auto isNew = [&](const std::string& c) {
      return std::find(p.chars.begin(), p.chars.end(), c) != p.chars.end();
    };
    for (const auto& c : p.chars) {
      const PuzzleSeat& cs = seatOf(c);
      for (const auto& f : freeFeatures) {
        HintRule r;
        r.who = c;
        r.feature = f;
        r.type = cs.features.count(f) ? "feature" : "notFeature";
        candidates.push_back(r);
      }
      if (freeGroups.size() > 1)
        for (const auto& t : freeGroups) {
          HintRule r;
          r.who = c;
          r.table = t;
          r.type = cs.table == t ? "table" : "notTable";
          candidates.push_back(r);
        }
      for (const auto& d : partners) {
        if (d == c || (isNew(d) && d < c)) continue;
        const PuzzleSeat& ds = seatOf(d);
        HintRule r;
        // New characters lead: the hint is theirs.
        bool swap = isNew(d) && rnd.Range(0, 2) == 1;
        r.who = swap ? d : c;
        r.other = swap ? c : d;
        bool adj = std::find(cs.nextTo.begin(), cs.nextTo.end(), ds.id) != cs.nextTo.end() ||
                   std::find(ds.nextTo.begin(), ds.nextTo.end(), cs.id) != ds.nextTo.end();
        bool opp = std::find(cs.opposite.begin(), cs.opposite.end(), ds.id) != cs.opposite.end() ||
                   std::find(ds.opposite.begin(), ds.opposite.end(), cs.id) != ds.opposite.end();
        bool same = cs.table == ds.table;
        r.type = adj ? "nextTo" : "notNextTo";
        candidates.push_back(r);
        if (opp) {
          r.type = "opposite";
          candidates.push_back(r);
        }
        if (freeGroups.size() > 1 || !same) {
          r.type = same ? "sameTable" : "notSameTable";
          candidates.push_back(r);
        }
      }
      std::vector<std::string> around;
      for (const auto& d : partners)
        if (d != c) {
          const PuzzleSeat& ds = seatOf(d);
          bool adj = std::find(cs.nextTo.begin(), cs.nextTo.end(), ds.id) != cs.nextTo.end() ||
                     std::find(ds.nextTo.begin(), ds.nextTo.end(), cs.id) != ds.nextTo.end();
          if (adj) around.push_back(d);
        }
      for (size_t i = 0; i < around.size(); ++i)
        for (size_t j = i + 1; j < around.size(); ++j) {
          HintRule r;
          r.type = "between";
          r.who = c;
          r.a = around[i];
          r.b = around[j];
          candidates.push_back(r);
        }
    }
    auto weight = [](const std::string& type) {
      if (type == "feature" || type == "nextTo") return 0.0;
      if (type == "table" || type == "opposite") return 0.1;
      if (type == "between" || type == "sameTable") return 0.25;
      return 0.6;
    };
    const int cap = 20000;
    std::vector<HintRule>& rules = p.rules;
    std::map<std::string, int> typeUsed;
    std::set<std::string> mentioned;
    auto adopt = [&](const HintRule& r) {
      rules.push_back(r);
      typeUsed[r.type]++;
      for (const auto& c : r.Characters())
        mentioned.insert(c);
      candidates.erase(std::remove(candidates.begin(), candidates.end(), r), candidates.end());
    };
    if (pi == 0) {
      // The first line is about the first card alone, and tells as much as one line can.
      const HintRule* best = nullptr;
      int bestCount = 0;
      for (const auto& r : candidates) {
        if (r.Characters() != std::vector<std::string>{p.chars[0]} || weight(r.type) > 0.2)
          continue;
        SeatingPuzzle alone(pseats, {}, {p.chars[0]});
        int n = alone.CountSolutions({r}, cap);
        if (!best || n < bestCount) {
          best = &r;
          bestCount = n;
        }
      }
      if (best) adopt(HintRule(*best));
    }
    int count = puzzle.CountSolutions(rules, cap);
    for (int round = 0; count > 1 && round < 60; ++round) {
      std::vector<size_t> sample(candidates.size());
      for (size_t i = 0; i < sample.size(); ++i)
        sample[i] = i;
      Shuffle(sample, rnd);
      if (sample.size() > 40) sample.resize(40);
      double bestScore = 1e18;
      int bestIndex = -1;
      for (size_t i : sample) {
        const HintRule& r = candidates[i];
        std::vector<HintRule> with = rules;
        with.push_back(r);
        int n = puzzle.CountSolutions(with, count);
        if (n >= count) continue;
        bool fresh = false;
        for (const auto& c : r.Characters())
          fresh = fresh || (isNew(c) && !mentioned.count(c));
        double score = PortableMath::Log(static_cast<double>(n)) + weight(r.type) +
                       0.35 * typeUsed[r.type] - (fresh ? 0.5 : 0.0) + 0.1 * rnd.Value();
        if (score < bestScore) {
          bestScore = score;
          bestIndex = static_cast<int>(i);
        }
      }
      if (bestIndex < 0) break;
      adopt(HintRule(candidates[bestIndex]));
      count = puzzle.CountSolutions(rules, cap);
    }
    if (count != 1) {
      error = "no set of hints pins set " + std::to_string(pi + 1) + " down for this seed (" +
              std::to_string(count) + " left)";
      return nullptr;
    }
    // Drop what the answer does not need (never the first line of the level).
    std::vector<size_t> tries;
    for (size_t i = (pi == 0 ? 1 : 0); i < rules.size(); ++i)
      tries.push_back(i);
    Shuffle(tries, rnd);
    std::vector<bool> drop(rules.size(), false);
    for (size_t i : tries) {
      std::vector<HintRule> without;
      for (size_t j = 0; j < rules.size(); ++j)
        if (j != i && !drop[j]) without.push_back(rules[j]);
      if (puzzle.CountSolutions(without, 2) == 1) drop[i] = true;
    }
    std::vector<HintRule> kept;
    for (size_t j = 0; j < rules.size(); ++j)
      if (!drop[j]) kept.push_back(rules[j]);
    rules = kept;
  }

  if (!o.setBySet) {
    SeatingPuzzle whole(pseats, {}, cast);
    std::vector<std::pair<size_t, size_t>> where;  // (puzzle, rule)
    std::vector<HintRule> all;
    for (size_t pi = 0; pi < puzzles.size(); ++pi)
      for (size_t ri = 0; ri < puzzles[pi].rules.size(); ++ri) {
        where.push_back({pi, ri});
        all.push_back(puzzles[pi].rules[ri]);
      }
    std::vector<size_t> tries;
    for (size_t i = 1; i < all.size(); ++i)
      tries.push_back(i);
    Shuffle(tries, rnd);
    std::vector<bool> drop(all.size(), false);
    for (size_t i : tries) {
      std::vector<HintRule> without;
      for (size_t j = 0; j < all.size(); ++j)
        if (j != i && !drop[j]) without.push_back(all[j]);
      if (whole.CountSolutions(without, 2) == 1) drop[i] = true;
    }
    for (auto& p : puzzles)
      p.rules.clear();
    for (size_t j = 0; j < all.size(); ++j)
      if (!drop[j]) puzzles[where[j].first].rules.push_back(all[j]);
  }

  // The level file.
  json level;
  double cx = Round2((minX + maxX) / 2), cz = Round2((minZ + maxZ) / 2);
  // Zoomed out, every seat shows in the upper part of the portrait screen: the drag camera
  // spreads about 66 px per world unit across and 47 px per unit of depth over tan(fov / 2),
  // and the level's part of the screen is about 860 px wide and 560 px tall.
  double spread = std::max({69.0 * (maxX - minX) / 860.0, 47.0 * (maxZ - minZ) / 560.0,
                            PortableMath::Tan(19.0 * kPi / 180.0)});
  double maxFov = std::ceil(2 * PortableMath::Atan(spread) * 180.0 / kPi);
  if (maxFov > 60) {
    error = "no set of hints: the layout is too wide for the view";
    return nullptr;
  }
  level["LevelData"] = {{"ShowSetLoading", o.setBySet},
                        {"CameraCenter", {cx, 0, cz}},
                        {"MinFov", maxFov >= 52 ? 25 : 28},
                        {"MaxFov", maxFov},
                        {"MinClamp", {Round2(minX - 0.5), Round2(minZ - 0.5)}},
                        {"MaxClamp", {Round2(maxX + 0.5), Round2(maxZ + 0.5)}},
                        {"candraglevel", true},
                        {"canzoomlevel", true}};
  json seatList = json::array();
  for (const auto& s : seats) {
    json attrs = json::object();
    for (const auto& f : s.features)
      attrs[f] = true;
    if (!s.next.empty()) attrs["nextTo"] = s.next;
    if (!s.facing.empty()) attrs["opposite"] = s.facing;
    double hold = s.model == "stool" ? 0.7 : s.model == "cushion" ? 0.4 : 0.45;
    seatList.push_back({{"id", s.id},
                        {"model", s.model},
                        {"table", s.table},
                        {"position", {s.x, 0, s.z}},
                        {"rotation", {0, s.yaw, 0}},
                        {"HoldPos", {0, hold, 0}},
                        {"AirHoldPos", {0, 2.0, 0}},
                        {"FallPos", {0, 0, -1.1}},
                        {"attributes", attrs}});
  }
  level["seats"] = seatList;
  level["scenery"] = scenery;
  level["walkers"] = json::array();
  json levelOrder = json::array();
  for (const auto& set : sets) {
    json datas = json::array();
    for (const auto& c : set)
      datas.push_back({{"NpcInfo", c}, {"CorrectSlot", answer[c]}});
    levelOrder.push_back({{"Datas", datas}});
  }
  level["LevelOrder"] = levelOrder;
  std::map<std::string, int> setOf;
  for (size_t k = 0; k < sets.size(); ++k)
    for (const auto& c : sets[k])
      setOf[c] = static_cast<int>(k);
  std::vector<json> hintSets(sets.size(), json::array());
  for (size_t pi = 0; pi < puzzles.size(); ++pi) {
    for (const auto& r : puzzles[pi].rules) {
      std::vector<std::string> ref;
      int home = 0;
      for (const auto& c : r.Characters()) {
        home = std::max(home, setOf[c]);
        if (!o.setBySet || setOf[c] == static_cast<int>(pi)) ref.push_back(c);
      }
      json line = {{"Hint", writer.Write(r, seatById[answer[r.who]]->table)},
                   {"RefId", ref},
                   {"rule", r.ToJson()}};
      // All at once, a line sits with the latest set it is about; the tray shows them all.
      hintSets[o.setBySet ? pi : home].push_back(line);
    }
  }
  json hintOrders = json::array();
  for (auto& h : hintSets)
    hintOrders.push_back({{"HintInfos", h}});
  level["HintOrders"] = hintOrders;

  LevelReport check = LevelChecker::Check(nlohmann::json::parse(level.dump()), "generated", names);
  if (!check.ok()) {
    error = "the generated level fails its own check: " + check.errors[0];
    return nullptr;
  }
  return level;
}
