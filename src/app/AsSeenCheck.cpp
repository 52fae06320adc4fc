/*
 * Plays a level without a window and reports, as sentences, what a player could not see or tell
 * apart in it. Check starts an engine on the chosen level, lets it settle and hands it to
 * LevelLook, which takes the level's JSON for what should be there and the live scene for the
 * camera and the display. Look gathers a view, and the checks measure it by projecting boxes to
 * the screen and casting rays back through sample points. Propose feeds generated levels through
 * LoadWith and Check, seed by seed, until one comes back with no findings.
 */
#include "app/AsSeenCheck.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <unistd.h>

#include "app/LevelScene.hpp"
#include "camera/SwipeControls.hpp"
#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "layout/LevelFraming.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Screen.hpp"
#include "platform/Transform.hpp"
#include "platform/VirtualCamera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "puzzle/LevelFootprint.hpp"
#include "puzzle/SightLine.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using Box = SightLine::Box;

namespace {

constexpr float kStep = 1.0f / 60;
// Where the game's headless runs keep nothing: the check never touches a player's save.
constexpr float kSettle = 1.5f;
// Frames for the game to lay the display out and frame the level again on a new screen shape.
constexpr float kReframe = 0.25f;

// Reads one number of a JSON array. A missing value, a short array or a non-number all give the
// fallback, so callers can pass json() for an absent field.
double At(const json& v, size_t i, double fallback) {
  return v.is_array() && v.size() > i && v[i].is_number() ? v[i].get<double>() : fallback;
}

std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::round(v * 10) / 10);
  return buf;
}

std::string Percent(float f) {
  return std::to_string(static_cast<int>(std::lround(f * 100))) + "%";
}

Box SeatFurniture(const json& seat) {
  return LevelFootprint::SeatFurniture(seat);
}

Box SeatSpace(const json& seat) {
  return LevelFootprint::SeatSpace(seat);
}

// Where a ray enters a box (distance along it), or a negative number when it misses.
float Enters(const engine::Ray& ray, const Box& b) {
  // Slab test: each axis narrows the stretch t0..t1 of the ray that lies between the box's two
  // faces, and an empty stretch is a miss. From z = -9 looking along +z at a box from z = -1 to 1,
  // u = 8 and v = 10, so the result is 8. As t0 starts at 0, an origin inside the box gives 0 and
  // a box behind it gives -1. The result is a distance only for a direction of length 1.
  const double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const double d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const double lo[3] = {b.minX, b.minY, b.minZ}, hi[3] = {b.maxX, b.maxY, b.maxZ};
  double t0 = 0, t1 = 1e9;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would blow up, and the ray can only hit if it
    // already runs between them.
    if (std::abs(d[i]) < 1e-12) {
      if (o[i] < lo[i] || o[i] > hi[i]) return -1;
      continue;
    }
    double u = (lo[i] - o[i]) / d[i], v = (hi[i] - o[i]) / d[i];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return -1;
  }
  return static_cast<float>(t0);
}

struct Rect2 {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  bool behind = false;
  void Add(engine::Vec3 s) {
    // A point level with or behind the camera has no usable screen place, so one such corner marks
    // the whole rectangle. Covered and OnScreen then count the target as not seen.
    if (s.z <= 0) behind = true;
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  float width() const { return std::max(0.0f, x1 - x0); }
  float height() const { return std::max(0.0f, y1 - y0); }
  float Distance(engine::Vec2 p) const {
    const float dx = std::max({0.0f, x0 - p.x, p.x - x1}),
                dy = std::max({0.0f, y0 - p.y, p.y - y1});
    return std::hypot(dx, dy);
  }
};

Rect2 Project(const engine::Camera& cam, const std::vector<Box>& boxes) {
  Rect2 r;
  for (const Box& b : boxes)
    for (double x : {b.minX, b.maxX})
      for (double y : {b.minY, b.maxY})
        for (double z : {b.minZ, b.maxZ})
          r.Add(cam.WorldToScreenPoint(
              {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}));
  return r;
}

struct Occluder {
  Box box;
  std::string owner;  // scenery id or kind@index, or "seat:<id>"
  std::string what;   // for messages: "the tree at (1, -2)"
};

// One view of the level: the camera, what the display covers, what stands in the scene.
struct View {
  const engine::Camera* cam = nullptr;
  std::vector<engine::Rect> display;
  std::vector<Occluder> occluders;
  std::string name;

  bool UnderDisplay(engine::Vec2 p) const {
    for (const auto& r : display)
      if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) return true;
    return false;
  }

  // The share of `targets` hidden, and what hides most of it.
  float Covered(const std::vector<Box>& targets, const std::set<std::string>& own,
                std::string& cause) const {
    // Samples a 14 x 14 grid over the targets' screen bounds. A sample counts if its ray meets a
    // target, and is hidden if something comes first; the result is hidden over counted, so 49 of
    // 196 gives 0.25. The cause starts as "the camera" for the two early ways out, which both
    // return 1: a corner behind the camera, or no sample that meets a target.
    const Rect2 r = Project(*cam, targets);
    const engine::Vec2 screen = cam->screenSize();
    cause = "the camera";
    if (r.behind) return 1;
    constexpr int kGrid = 14;
    int counted = 0, hidden = 0;
    std::map<std::string, int> causes;
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        // Half a cell in, so samples sit at cell centres and none on the outline: with a width of
        // 140 they start 5 from the left edge and are 10 apart.
        const engine::Vec2 s{r.x0 + (i + 0.5f) * r.width() / kGrid,
                             r.y0 + (j + 0.5f) * r.height() / kGrid};
        const engine::Ray ray = cam->ScreenPointToRay(s);
        float near = -1;
        for (const Box& b : targets) {
          const float t = Enters(ray, b);
          if (t >= 0 && (near < 0 || t < near)) near = t;
        }
        if (near < 0) continue;  // beside the item, inside its bounding box
        ++counted;
        std::string by;
        // The edge and the display are tried before the scenery, because they hide the point
        // whatever stands in the world.
        if (s.x < 0 || s.x > screen.x || s.y < 0 || s.y > screen.y)
          by = "the screen's edge";
        else if (UnderDisplay(s))
          by = "the heads-up display";
        else
          for (const Occluder& o : occluders) {
            if (own.count(o.owner)) continue;
            const float t = Enters(ray, o.box);
            // The 0.01 margin keeps surfaces that touch or coincide with the target from counting
            // as in front of it.
            if (t >= 0 && t < near - 0.01f) {
              by = o.what;
              break;
            }
          }
        if (!by.empty()) {
          ++hidden;
          ++causes[by];
        }
      }
    if (!counted) return 1;
    int most = 0;
    for (const auto& [what, n] : causes)
      if (n > most) most = n, cause = what;
    return static_cast<float>(hidden) / counted;
  }

  bool OnScreen(const std::vector<Box>& boxes) const {
    const Rect2 r = Project(*cam, boxes);
    const engine::Vec2 screen = cam->screenSize();
    return !r.behind && r.x0 >= 0 && r.y0 >= 0 && r.x1 <= screen.x && r.y1 <= screen.y;
  }
};

void Rules(const json& rule, std::set<std::string>& features, std::set<std::string>& tables) {
  LevelFootprint::Names(rule, features, tables);
}

std::string Describe(const json& item) {
  return "the " + item.value("kind", std::string("item")) + " at (" +
         Fixed(At(item.value("position", json()), 0, 0)) + ", " +
         Fixed(At(item.value("position", json()), 2, 0)) + ")";
}

// The key that ties an item to its own occluders: its id, or for example "tree@4" for a fifth
// entry without one. The index must be the position in the scenery list wherever this is called,
// or an item would be counted as hiding itself.
std::string OwnerOf(const json& item, size_t index) {
  return item.value("id", item.value("kind", std::string("item")) + "@" + std::to_string(index));
}

// The part of an item whose place a hint means: an umbrella's canopy, all of anything else.
std::vector<Box> Footprint(const json& item) {
  std::vector<Box> boxes = SightLine::BoxesOf(item);
  if (item.value("kind", "") == "umbrella" && boxes.size() > 1) return {boxes[1]};
  return boxes;
}

struct Sizing {
  const char* word;
  int measure;  // 0 area, 1 height, 2 width
  bool largest;
};

const std::vector<Sizing>& Comparisons() {
  static const std::vector<Sizing> words = {
      {"big", 0, true},      {"bigger", 0, true},    {"biggest", 0, true}, {"large", 0, true},
      {"larger", 0, true},   {"largest", 0, true},   {"huge", 0, true},    {"small", 0, false},
      {"smaller", 0, false}, {"smallest", 0, false}, {"little", 0, false}, {"tiny", 0, false},
      {"tall", 1, true},     {"taller", 1, true},    {"tallest", 1, true}, {"short", 1, false},
      {"shorter", 1, false}, {"shortest", 1, false}, {"long", 2, true},    {"longer", 2, true},
      {"longest", 2, true},  {"wide", 2, true},      {"wider", 2, true},   {"widest", 2, true}};
  return words;
}

// Turns a word of a text into the scenery kinds it may mean; an empty result tells
// CheckComparisons the word is no kind. "table" covers the round ones too, so sizes are compared
// across both.
std::vector<std::string> KindsNamed(const std::string& noun) {
  if (noun == "table" || noun == "tables") return {"table", "roundtable"};
  if (noun == "bookshelf" || noun == "shelf") return {"shelf"};
  if (noun == "flowerbed" || noun == "flowers") return {"flowerbed"};
  static const std::set<std::string> kinds = {"plant",    "lamp",   "tree", "bench",    "sofa",
                                              "umbrella", "window", "rug",  "fountain", "counter",
                                              "cake",     "board",  "arch", "stage"};
  std::string one = noun;
  if (!one.empty() && one.back() == 's' && !kinds.count(one)) one.pop_back();
  if (kinds.count(one)) return {one};
  return {};
}

// Good for one Run: the findings and the repeat filter are not reset. It keeps references to the
// engine and the level file, so both must outlive it.
class LevelLook {
 public:
  LevelLook(engine::Engine& e, const json& file, const LevelDesc& desc)
      : e_(e), file_(file), desc_(desc) {}

  std::vector<std::string> Run() {
    // Names and texts are gathered first because the landmark, feature and comparison checks work
    // only from them.
    for (const auto& set : file_.value("HintOrders", json::array()))
      for (const auto& h : set.value("HintInfos", json::array())) {
        Rules(h.value("rule", json::object()), features_, tables_);
        texts_.push_back(h.value("Hint", ""));
      }
    for (const auto& item : file_.value("scenery", json::array()))
      if (item.contains("label") && item["label"].is_string()) texts_.push_back(item["label"]);
    seats_ = file_.value("seats", json::array());
    scenery_ = file_.value("scenery", json::array());

    // The opening view on a 9:16 screen, then on a 20:9 one (framed again by the game, as when
    // a phone's screen has that shape): a finding on the tall screen is listed only when the
    // 9:16 one does not already have it.
    engine::Screen& screen = engine::Screen::Of(e_);
    const engine::Vec2 authored = screen.size();
    for (const auto& [shape, name] : {std::pair{authored, "opening view"},
                                      std::pair{engine::Vec2{1080, 2400}, "opening view, 20:9"}}) {
      if (screen.size() != shape) {
        screen.SetSize(shape);
        Settle(kReframe);
      }
      View opening = Look(name);
      if (!opening.cam) return {"as seen: the level scene has no camera"};
      CheckSeats(opening, {});
      CheckLandmarks(opening);
      CheckFeatures(opening);
      CheckComparisons(opening);
      seenOnce_ = true;
    }
    screen.SetSize(authored);
    Settle(kReframe);
    // Sofas and walkers are judged from the level file alone, so once is enough. The zoomed views
    // come last because they change the zoom and move the follow target without putting them back.
    CheckSofas();
    CheckWalkers();
    ZoomedOnEachSeat();
    return out_;
  }

 private:
  View Look(const std::string& name) {
    View v;
    v.name = name;
    v.cam = engine::Camera::main(e_);
    for (const engine::UiDrawItem& item : engine::Canvas::DrawOrder(e_, false)) {
      const engine::UiRect* r = item.graphic->rect();
      // Nearly clear graphics hide nothing: a graphic at 0.2 in a group at 0.2 has 0.04 in all and
      // is left out.
      if (!r || item.graphic->color.a * item.groupAlpha < 0.05f) continue;
      const engine::Rect sr = r->ScreenRect();
      if (sr.width <= 0 || sr.height <= 0) continue;
      v.display.push_back(sr);
    }
    for (size_t i = 0; i < scenery_.size(); ++i) {
      const json& item = scenery_[i];
      if (item.value("kind", "") == "rug") continue;  // flat on the floor: hides nothing
      for (const Box& b : SightLine::BoxesOf(item))
        v.occluders.push_back({b, OwnerOf(item, i), Describe(item)});
    }
    for (const auto& seat : seats_)
      v.occluders.push_back({SeatFurniture(seat), "seat:" + seat.value("id", ""),
                             "the " + seat.value("model", std::string("chair")) + " of seat " +
                                 seat.value("id", "")});
    return v;
  }

  void Say(const View& v, const std::string& what) {
    // The same finding, figures aside, on the second screen shape is no news.
    std::string key;
    for (char c : what)
      if (!std::isdigit(static_cast<unsigned char>(c))) key += c;
    // Two sentences that differ only in digits, such as "31% hidden" and "40% hidden", share a
    // key. The insert has to run before seenOnce_ is tested, as the first pass fills the set
    // although it drops nothing. Views with other names, the zoomed ones, end at the first test
    // and are always listed.
    if (v.name.rfind("opening view", 0) == 0 && !said_.insert(key).second && seenOnce_) return;
    out_.push_back("as seen (" + v.name + "): " + what);
  }

  void Settle(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i)
      e_.Frame(kStep);
  }

  void CheckSeats(const View& v, const std::string& only) {
    for (const auto& seat : seats_) {
      const std::string id = seat.value("id", "");
      if (!only.empty() && id != only) continue;
      std::set<std::string> own = {"seat:" + id};
      if (seat.contains("table") && seat["table"].is_string()) own.insert(seat["table"]);
      std::string cause;
      const float covered = v.Covered({SeatSpace(seat)}, own, cause);
      if (covered > AsSeenCheck::kMostCovered)
        Say(v, "seat " + id + " is " + Percent(covered) + " hidden, mostly by " + cause);
    }
  }

  // Scenery items a rule names: those of a feature's kind, and the named seat groups.
  std::vector<size_t> Landmarks(const std::string& feature) const {
    std::vector<size_t> found;
    const std::string kind = LevelFootprint::FeatureKind(feature);
    // Without the empty test, a feature with no scenery kind would match items that have no kind.
    for (size_t i = 0; i < scenery_.size(); ++i)
      if (!kind.empty() && scenery_[i].value("kind", "") == kind) found.push_back(i);
    return found;
  }

  void CheckLandmarks(const View& v) {
    std::set<size_t> named;
    for (const auto& f : features_)
      for (size_t i : Landmarks(f))
        named.insert(i);
    for (size_t i = 0; i < scenery_.size(); ++i)
      if (tables_.count(scenery_[i].value("id", ""))) named.insert(i);
    for (size_t i : named) {
      const json& item = scenery_[i];
      const std::vector<Box> boxes = SightLine::BoxesOf(item);
      if (!v.OnScreen(boxes)) Say(v, Describe(item) + " is not wholly on the screen");
      // In the seat test below the defaults differ, "" for a seat without a table and "-" for an
      // item without an id, so the two never match.
      std::set<std::string> own = {OwnerOf(item, i)};
      // The seats of a named group sit on it, as it is meant to be seen.
      for (const auto& seat : seats_)
        if (seat.value("table", "") == item.value("id", "-"))
          own.insert("seat:" + seat.value("id", ""));
      std::string cause;
      const float covered = v.Covered(boxes, own, cause);
      if (covered > AsSeenCheck::kMostCovered)
        Say(v, Describe(item) + " is " + Percent(covered) + " hidden, mostly by " + cause);
    }
  }

  // A point above the seat, on the screen: the seat's height plus HoldPos y plus 0.45, so 0.9 up
  // for a seat that gives no HoldPos.
  engine::Vec2 SittingPoint(const View& v, const json& seat) const {
    const json p = seat.value("position", json());
    const double hold = At(seat.value("HoldPos", json()), 1, 0.45);
    const engine::Vec3 s = v.cam->WorldToScreenPoint({static_cast<float>(At(p, 0, 0)),
                                                      static_cast<float>(At(p, 1, 0) + hold + 0.45),
                                                      static_cast<float>(At(p, 2, 0))});
    return {s.x, s.y};
  }

  // Marked seats should all be plainly nearer to the feature than any unmarked one, in screen
  // pixels, so the farthest marked seat is held against the nearest unmarked one. kTouching is the
  // least distance used for the marked side: when that seat is 4 px away, the unmarked one must
  // still be kClearlyNearer times 30 px off, not times 4.
  void CheckFeatures(const View& v) {
    constexpr float kTouching = 30;
    for (const auto& f : features_) {
      const std::vector<size_t> items = Landmarks(f);
      if (items.empty()) continue;  // a feature of the seat itself (the end of a row)
      std::vector<Rect2> marks;
      for (size_t i : items)
        marks.push_back(Project(*v.cam, Footprint(scenery_[i])));
      float farthestMarked = -1, nearestUnmarked = 1e9f;
      std::string far, near;
      for (const auto& seat : seats_) {
        float d = 1e9f;
        for (const Rect2& r : marks)
          d = std::min(d, r.Distance(SittingPoint(v, seat)));
        const bool marked = seat.value("attributes", json::object()).value(f, false);
        if (marked && d > farthestMarked) farthestMarked = d, far = seat.value("id", "");
        if (!marked && d < nearestUnmarked) nearestUnmarked = d, near = seat.value("id", "");
      }
      if (farthestMarked < 0 || near.empty()) continue;
      if (nearestUnmarked < AsSeenCheck::kClearlyNearer * std::max(farthestMarked, kTouching))
        Say(v, "\"" + f + "\" does not single out its seats: unmarked " + near + " is " +
                   std::to_string(static_cast<int>(nearestUnmarked)) + " px from it, marked " +
                   far + " " + std::to_string(static_cast<int>(farthestMarked)) + " px");
    }
  }

  void CheckComparisons(const View& v) {
    std::set<std::string> said;
    for (const std::string& text : texts_) {
      std::string lower = text;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      std::vector<std::string> words;
      std::stringstream ss(std::regex_replace(lower, std::regex("[^a-z]+"), " "));
      for (std::string w; ss >> w;)
        words.push_back(w);
      for (size_t i = 0; i + 1 < words.size(); ++i)
        for (const Sizing& s : Comparisons()) {
          if (words[i] != s.word) continue;
          // "the big plant", "the tall green lamp"
          std::vector<std::string> kinds = KindsNamed(words[i + 1]);
          if (kinds.empty() && i + 2 < words.size()) kinds = KindsNamed(words[i + 2]);
          if (kinds.empty()) continue;
          std::vector<float> sizes;
          // The items' own sizes, as drawn (world units): the player judges "the big plant"
          // allowing for the nearer one looking larger.
          for (const auto& item : scenery_)
            if (std::find(kinds.begin(), kinds.end(), item.value("kind", "")) != kinds.end()) {
              Box all{1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
              for (const Box& b : SightLine::BoxesOf(item)) {
                all.minX = std::min(all.minX, b.minX), all.maxX = std::max(all.maxX, b.maxX);
                all.minY = std::min(all.minY, b.minY), all.maxY = std::max(all.maxY, b.maxY);
                all.minZ = std::min(all.minZ, b.minZ), all.maxZ = std::max(all.maxZ, b.maxZ);
              }
              // The longer of the two floor directions, so an item turned by a quarter keeps its
              // width.
              const float wide =
                  static_cast<float>(std::max(all.maxX - all.minX, all.maxZ - all.minZ));
              const float tall = static_cast<float>(all.maxY - all.minY);
              sizes.push_back(s.measure == 0 ? wide * tall : s.measure == 1 ? tall : wide);
            }
          if (sizes.size() < 2) continue;
          std::sort(sizes.begin(), sizes.end());
          // Either way round this is the larger size over the smaller. Heights of 2.0 and 1.5 give
          // 1.33 and pass; 1.8 and 1.5 give 1.2 and are reported as within 20%. The 1e-3 floor
          // avoids dividing by a size of zero.
          const float ratio =
              s.largest ? sizes[sizes.size() - 1] / std::max(1e-3f, sizes[sizes.size() - 2])
                        : sizes[1] / std::max(1e-3f, sizes[0]);
          if (ratio < 1.25f && said.insert(lower).second)
            Say(v, "\"" + text + "\": no " + kinds.front() + " is clearly the " + s.word +
                       " one (" + std::to_string(sizes.size()) + " of them, within " +
                       Percent(ratio - 1) + ")");
        }
    }
  }

  // The sofa is taken to show one equal cushion per seat over the middle 82% of its length. A
  // length of 2 with two seats gives cushions 0.82 wide centred at -0.41 and 0.41, and each seat
  // may be half a cushion, 0.41, off its centre.
  void CheckSofas() {
    for (const auto& item : scenery_) {
      if (item.value("kind", "") != "sofa" || !item.contains("id")) continue;
      const json p = item.value("position", json());
      const double yaw = At(item.value("rotation", json()), 1, 0) * 3.14159265358979 / 180.0;
      const double length = std::abs(At(item.value("scale", json()), 0, 1));
      std::vector<double> along;
      for (const auto& seat : seats_)
        if (seat.value("table", "") == item.value("id", "")) {
          const json s = seat.value("position", json());
          const double dx = At(s, 0, 0) - At(p, 0, 0), dz = At(s, 2, 0) - At(p, 2, 0);
          // Distance along the sofa's own length, with its turn taken out: at a yaw of 90 degrees,
          // a seat 1 lower in z lies at +1.
          along.push_back(dx * std::cos(yaw) - dz * std::sin(yaw));
        }
      if (along.empty()) continue;
      std::sort(along.begin(), along.end());
      const int n = static_cast<int>(along.size());
      const double inner = 0.82 * length, cushion = inner / n;
      for (int i = 0; i < n; ++i) {
        const double centre = -inner / 2 + cushion * (i + 0.5);
        if (std::abs(along[static_cast<size_t>(i)] - centre) > cushion * 0.5) {
          out_.push_back("as seen: " + Describe(item) + " shows " + std::to_string(n) +
                         " cushions, but its seats do not sit one on each");
          break;
        }
      }
    }
  }

  void CheckWalkers() {
    std::vector<std::pair<std::string, Box>> keep;
    for (const auto& seat : seats_) {
      Box b = SeatSpace(seat);
      keep.push_back({"seat " + seat.value("id", ""), b});
    }
    for (const auto& f : features_)
      for (size_t i : Landmarks(f))
        for (const Box& b : SightLine::BoxesOf(scenery_[i]))
          keep.push_back({Describe(scenery_[i]), b});
    for (const auto& w : file_.value("walkers", json::array())) {
      const json path = w.value("PathPoints", json::array());
      for (size_t i = 0; i + 1 < path.size(); ++i) {
        const double ax = At(path[i], 0, 0), az = At(path[i], 2, 0);
        const double bx = At(path[i + 1], 0, 0), bz = At(path[i + 1], 2, 0);
        for (const auto& [what, b] : keep) {
          bool crosses = false;
          // Each leg is tried at 21 evenly spaced points, 0.2 apart on a leg of 4. Height is
          // ignored and boxes are widened by 0.35 on each side, so a box from x = 1 to 2 is met
          // from 0.65 to 2.35.
          for (int k = 0; k <= 20 && !crosses; ++k) {
            const double x = ax + (bx - ax) * k / 20, z = az + (bz - az) * k / 20;
            crosses =
                x > b.minX - 0.35 && x < b.maxX + 0.35 && z > b.minZ - 0.35 && z < b.maxZ + 0.35;
          }
          if (crosses) {
            out_.push_back("as seen: a walker's path runs through " + what);
            break;
          }
        }
      }
    }
  }

  // Brings the view to the closest zoom on each seat in turn and checks only that seat. A scene
  // without swipe controls, their camera or their follow target is passed over with no finding.
  void ZoomedOnEachSeat() {
    SwipeControls* controls = e_.FindObjectOfType<SwipeControls>();
    if (!controls || !controls->DragCam || !controls->FollowTarget) return;
    const engine::Camera* cam = engine::Camera::main(e_);
    for (const auto& seat : seats_) {
      // Where the game's own pan bounds let the player bring the seated figure to the middle.
      const json p = seat.value("position", json());
      const double hold = At(seat.value("HoldPos", json()), 1, 0.45);
      engine::Vec3 at = controls->FollowTarget->position();
      const engine::Vec3 figure{
          static_cast<float>(At(p, 0, 0)),
          static_cast<float>(At(p, 1, 0) + hold) + LevelFraming::kFigureMiddle,
          static_cast<float>(At(p, 2, 0))};
      const engine::Vec3 wanted = LevelFraming::Centring(figure, at.y);
      controls->DragCam->fieldOfView = controls->MinZoom;
      const float aspect = cam ? cam->aspect() : LevelFraming::kAuthoredAspect;
      // The wanted centre is cut back to what the pan limits allow, so a seat near the edge may be
      // judged off centre, as the player would have to see it.
      const engine::Vec2 kept = LevelFraming::KeepPan(
          {wanted.x, wanted.z}, controls->minClamp, controls->maxClamp, controls->seatCentres,
          {controls->FollowTargetStartPos.x, controls->FollowTargetStartPos.z}, controls->MinZoom,
          controls->MinZoom, controls->MaxZoom, cam ? cam->fitAspect : 0, aspect);
      controls->FollowTarget->SetPosition({kept.x, at.y, kept.y});
      // The camera has to take up the new place before Look reads it.
      e_.Frame(kStep);
      View v = Look("MinFov on seat " + seat.value("id", ""));
      CheckSeats(v, seat.value("id", ""));
    }
  }

  engine::Engine& e_;
  const json& file_;
  const LevelDesc& desc_;
  json seats_, scenery_;
  std::set<std::string> features_, tables_;
  std::vector<std::string> texts_;
  std::vector<std::string> out_;
  // Findings of the opening view, figures left out, and whether one screen is done.
  std::set<std::string> said_;
  bool seenOnce_ = false;
};

}  // namespace

// Makes a throwaway data folder in which files[i] is level i of the first pack, and loads it from
// there. Returns null, with the reason added to problems, when the catalogue cannot be used.
std::unique_ptr<GameContent> AsSeenCheck::LoadWith(const fs::path& data,
                                                   const std::vector<fs::path>& files,
                                                   std::vector<std::string>& problems) {
  // A data folder of its own: the shipped cast and values, and a catalogue whose first pack
  // plays the given files.
  std::error_code ec;
  // With the process id this keeps the folders of parallel processes and of repeated calls apart.
  static int made = 0;
  const fs::path dir =
      fs::temp_directory_path() /
      ("placecards-as-seen-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
  fs::remove_all(dir, ec);
  fs::create_directories(dir / "levels" / "check", ec);
  fs::copy(data, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  json catalogue;
  {
    std::ifstream in(data / "catalogue.json");
    catalogue = json::parse(in, nullptr, false);
  }
  if (catalogue.is_discarded() || !catalogue.contains("AllPacks") ||
      catalogue["AllPacks"].empty()) {
    problems.push_back("catalogue.json: not readable");
    return nullptr;
  }
  json list = json::array();
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string name = "levels/check/" + std::to_string(i) + ".json";
    fs::copy_file(files[i], dir / name, fs::copy_options::overwrite_existing, ec);
    list.push_back(name);
  }
  catalogue["AllPacks"][0]["LevelsList"] = list;
  // The temporary stream closes at the end of the statement, so the catalogue is written out
  // before Load reads it.
  std::ofstream(dir / "catalogue.json") << catalogue.dump(2);
  std::unique_ptr<GameContent> content = ContentLoader::Load(dir.string(), problems);
  fs::remove_all(dir, ec);
  return content;
}

// levelFile must be the JSON that this pack and level were loaded from: the scene is built from
// content, while the seats, scenery and hints come from levelFile, and nothing here compares the
// two.
std::vector<std::string> AsSeenCheck::Check(GameContent& content, int pack, int level,
                                            const json& levelFile) {
  if (pack < 0 || pack >= static_cast<int>(content.levels.size()) || level < 0 ||
      level >= static_cast<int>(content.levels[static_cast<size_t>(pack)].size()))
    return {"as seen: no such level in the content"};
  engine::Engine e;
  engine::Log::Of(e).SetEcho(false);
  LevelScene::Register(e, content);
  engine::SaveFile& save = engine::SaveFile::Of(e);
  // Saved before the scene is loaded, since LoadSceneNow is told only the pack's scene and not the
  // level.
  save.SaveInt("DataCurrentWorld", pack);
  save.SaveInt("DataCurrentLevel", level);
  // A player who has finished the tutorial: the tutorial's steps are all done, so the sixth level
  // of a pack (where the camera was once taught) opens with no banner, as it does in play.
  save.SaveBool("DataTutorialDone", true);
  for (const char* step :
       {"DataTutorialStep1", "DataTutorialStep2", "DataTutorialStep3", "DataTutorialStep4"})
    save.SaveBool(step, true);
  e.LoadSceneNow(LevelScene::BuildIndexOf(pack));
  for (int i = 0; i < static_cast<int>(kSettle / kStep); ++i)
    e.Frame(kStep);
  LevelLook look(e, levelFile,
                 content.levels[static_cast<size_t>(pack)][static_cast<size_t>(level)]);
  return look.Run();
}

// Tries `seeds` seeds counting up from options.seed, so 7 with 3 tries 7, 8 and 9, and stops at
// the first level without findings. options is a copy, so the caller's seed stays as it was. On
// false, out.error and out.findings hold what the last tries left.
bool AsSeenCheck::Propose(const fs::path& data, GenerateOptions options, const CharacterNames& cast,
                          uint32_t seeds, Proposal& out) {
  const uint32_t first = options.seed;
  static int made = 0;
  const fs::path file =
      fs::temp_directory_path() / ("placecards-proposed-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(++made) + ".json");
  std::error_code ec;
  bool found = false;
  for (uint32_t k = 0; k < seeds && !found; ++k) {
    options.seed = first + k;
    nlohmann::ordered_json level = LevelGenerator::Generate(options, cast, out.error);
    if (level.is_null()) continue;
    std::ofstream(file) << level.dump();
    std::vector<std::string> problems;
    std::unique_ptr<GameContent> content = LoadWith(data, {file}, problems);
    // LoadWith puts the single file at pack 0, level 0. Dumping and parsing turns the ordered JSON
    // into the plain kind that Check takes. If loading failed, its problems stand in as the
    // findings.
    out.findings = content ? Check(*content, 0, 0, json::parse(level.dump())) : problems;
    // content is tested too, so that a failed load with no problems listed is not taken for a good
    // level.
    if (content && out.findings.empty()) {
      out.level = std::move(level);
      out.seed = options.seed;
      found = true;
    }
  }
  fs::remove(file, ec);
  return found;
}
