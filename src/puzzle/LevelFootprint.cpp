/*
 * Computes the axis-aligned boxes a view of the level has to contain. Framed gathers the features
 * and tables the hints name, turns the features into scenery kinds, and collects boxes for every
 * seat and for the matching scenery; FramedCorners then breaks those boxes into points. The box
 * functions take JSON in the shape of a level file, so Framed first converts its typed seats and
 * items with SeatJson and SceneryJson. No state is kept between calls apart from constant lookup
 * tables.
 */
#include "puzzle/LevelFootprint.hpp"

#include <cmath>
#include <map>

using nlohmann::json;

namespace {

// Gives the fallback for a value that is not an array, is too short, or holds something other than
// a number at i, so a seat with missing vectors still gets a box.
double At(const json& v, size_t i, double fallback) {
  return v.is_array() && v.size() > i && v[i].is_number() ? v[i].get<double>() : fallback;
}

json Vec(engine::Vec3 v) {
  return json::array({v.x, v.y, v.z});
}

// A box turned about y by `yaw` degrees around (x, z), as the engine turns objects (local +z goes
// to (sin, cos)), as the axis-aligned box that holds it.
LevelFootprint::Box Turned(double x, double y, double z, double hx, double hz, double bottom,
                           double top, double yaw) {
  const double a = yaw * 3.14159265358979 / 180.0, cs = std::cos(a), sn = std::sin(a);
  // The half sizes of the enclosing box grow with the turn. A bench of 0.55 by 0.22 turned 90
  // degrees becomes 0.22 by 0.55, and at 45 degrees both are about 0.54.
  const double wx = std::abs(cs) * hx + std::abs(sn) * hz,
               wz = std::abs(sn) * hx + std::abs(cs) * hz;
  return {x - wx, y + bottom, z - wz, x + wx, y + top, z + wz};
}

}  // namespace

LevelFootprint::Box LevelFootprint::SeatFurniture(const json& seat) {
  struct Size {
    // hx and hz are half widths measured from the seat's centre, while top is the full height
    // above its position.
    double hx, hz, top;
  };
  static const std::map<std::string, Size> sizes = {{"chair", {0.25, 0.25, 0.93}},
                                                    {"stool", {0.22, 0.22, 0.5}},
                                                    {"bench", {0.55, 0.22, 0.87}},
                                                    {"armchair", {0.36, 0.33, 0.9}},
                                                    {"cushion", {0.26, 0.26, 0.14}}};
  // A missing or unknown model is measured as a chair.
  auto found = sizes.find(seat.value("model", "chair"));
  const Size s = found != sizes.end() ? found->second : sizes.at("chair");
  const json p = seat.value("position", json());
  // Only the second rotation value, the turn about y, is used.
  return Turned(At(p, 0, 0), At(p, 1, 0), At(p, 2, 0), s.hx, s.hz, 0, s.top,
                At(seat.value("rotation", json()), 1, 0));
}

// A fixed square of 0.6 by 0.6 around the seat, whatever its rotation. The top is the hold height
// plus 1.0: at y = 0 with the default 0.45 it lies at 1.45.
LevelFootprint::Box LevelFootprint::SeatSpace(const json& seat) {
  const json p = seat.value("position", json());
  const double hold = At(seat.value("HoldPos", json()), 1, 0.45);
  return {At(p, 0, 0) - 0.3,        At(p, 1, 0),      At(p, 2, 0) - 0.3, At(p, 0, 0) + 0.3,
          At(p, 1, 0) + hold + 1.0, At(p, 2, 0) + 0.3};
}

LevelFootprint::Box LevelFootprint::SeatWithName(const json& seat) {
  // The name's ribbon hangs about 1.75 units over the seat, some 0.5 tall and 1 wide.
  Box b = SeatSpace(seat);
  const json p = seat.value("position", json());
  // Taking the minimum and maximum lets the box grow but never shrink. A top of 1.45 rises to 2.3,
  // while a seat with a hold height above 1.3 keeps its own higher top.
  b.minX = std::min(b.minX, At(p, 0, 0) - 0.5);
  b.maxX = std::max(b.maxX, At(p, 0, 0) + 0.5);
  b.maxY = std::max(b.maxY, At(p, 1, 0) + 2.3);
  return b;
}

std::string LevelFootprint::FeatureKind(const std::string& feature) {
  static const std::map<std::string, std::string> kinds = {{"window", "window"},
                                                           {"lamp", "lamp"},
                                                           {"plant", "plant"},
                                                           {"tree", "tree"},
                                                           {"flowers", "flowerbed"},
                                                           {"fountain", "fountain"},
                                                           {"umbrella", "umbrella"},
                                                           {"shelf", "shelf"},
                                                           {"board", "board"},
                                                           {"cake", "cake"},
                                                           {"stage", "stage"},
                                                           {"arch", "arch"},
                                                           {"rug", "rug"}};
  auto found = kinds.find(feature);
  // The empty string tells the caller that there is no landmark to look for, as with "end".
  return found != kinds.end() ? found->second : std::string();
}

// Reads the raw JSON and passes over malformed parts without an error. The sets are added to and
// not cleared, so one pair can collect from many hints. Negative rules count too: to keep someone
// away from the window, the player has to see the window.
void LevelFootprint::Names(const json& rule, std::set<std::string>& features,
                           std::set<std::string>& tables) {
  if (!rule.is_object()) return;
  const std::string type = rule.value("type", "");
  if ((type == "feature" || type == "notFeature") && rule.contains("feature") &&
      rule["feature"].is_string())
    features.insert(rule["feature"].get<std::string>());
  if ((type == "table" || type == "notTable") && rule.contains("table") &&
      rule["table"].is_string())
    tables.insert(rule["table"].get<std::string>());
  if (type == "all" && rule.contains("rules") && rule["rules"].is_array())
    for (const auto& r : rule["rules"])
      Names(r, features, tables);
}

json LevelFootprint::SeatJson(const LevelDesc::Seat& seat) {
  return {{"id", seat.id},
          {"model", seat.model},
          {"position", Vec(seat.position)},
          {"rotation", Vec(seat.rotation)},
          {"HoldPos", Vec(seat.HoldPos)}};
}

json LevelFootprint::SceneryJson(const LevelDesc::Scenery& item) {
  return {{"kind", item.kind},
          {"id", item.id},
          {"position", Vec(item.position)},
          {"rotation", Vec(item.rotation)},
          {"scale", Vec(item.scale)}};
}

std::vector<LevelFootprint::Box> LevelFootprint::Framed(const LevelDesc& level) {
  std::set<std::string> features, tables;
  for (const auto& set : level.HintOrders)
    for (const auto& hint : set)
      Names(hint.rule, features, tables);
  std::set<std::string> kinds;
  // Features without a scenery kind are dropped here, so that an empty kind never enters the set
  // and matches an item.
  for (const auto& f : features)
    if (const std::string k = FeatureKind(f); !k.empty()) kinds.insert(k);
  // Every group with a seat is framed, whether or not a hint names it.
  for (const auto& seat : level.seats)
    if (!seat.table.empty()) tables.insert(seat.table);

  std::vector<Box> out;
  for (const auto& seat : level.seats) {
    const json s = SeatJson(seat);
    out.push_back(SeatFurniture(s));
    out.push_back(SeatWithName(s));
  }
  for (const auto& item : level.scenery) {
    // An item is kept if its kind is a named landmark or its id is a wanted group. The test for an
    // empty id comes first, so scenery without an id can only qualify by its kind.
    if (!kinds.count(item.kind) && (item.id.empty() || !tables.count(item.id))) continue;
    for (const Box& b : SightLine::BoxesOf(SceneryJson(item)))
      out.push_back(b);
  }
  return out;
}

// Yields eight points per box, one for each pairing of the lower and upper x, y and z. Overlapping
// boxes are not merged, so points may repeat.
std::vector<engine::Vec3> LevelFootprint::FramedCorners(const LevelDesc& level) {
  std::vector<engine::Vec3> out;
  for (const Box& b : Framed(level))
    for (double x : {b.minX, b.maxX})
      for (double y : {b.minY, b.maxY})
        for (double z : {b.minZ, b.maxZ})
          out.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  return out;
}
