#include "puzzle/SightLine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "puzzle/PortableMath.hpp"

namespace {

using nlohmann::json;

// The parts of each kind as the art draws them, unscaled: the centre's offset from the item's
// origin (x, z), half width and half depth, and the lowest and highest points. A kind that can be
// seen through (a sofa under its back, an arch between its posts) has several parts; half sizes
// are a little generous so that rounded corners and leaves stay inside.
struct Part {
  double x, z, hx, hz, bottom, top;
};

const std::map<std::string, std::vector<Part>>& Parts() {
  static const std::map<std::string, std::vector<Part>> kinds = {
      {"table", {{0, 0, 0.5, 0.5, 0, 0.75}}},
      {"roundtable", {{0, 0, 0.5, 0.5, 0, 0.75}}},
      {"bench", {{0, 0, 0.5, 0.22, 0, 0.46}}},
      {"counter", {{0, 0, 0.53, 0.35, 0, 1.08}}},
      {"sofa", {{0, 0, 0.53, 0.41, 0, 0.6}, {0, 0.3, 0.5, 0.11, 0, 0.88}}},
      {"lamp", {{0, 0, 0.25, 0.25, 0, 1.78}}},
      {"window", {{0, 0, 0.75, 0.15, 0.85, 2.1}}},
      {"plant", {{0, 0, 0.3, 0.3, 0, 0.85}}},
      {"tree", {{0, 0, 0.6, 0.6, 0, 2.1}, {0.3, -0.1, 0.4, 0.4, 1.55, 2.33}}},
      {"rug", {{0, 0, 1, 0.7, 0, 0.03}}},
      {"wall", {{0, 0, 2.01, 0.12, 0, 2.5}}},
      {"fence", {{0, 0, 1.3, 0.07, 0, 0.8}}},
      {"shelf", {{0, 0, 0.6, 0.22, 0, 1.8}}},
      {"umbrella", {{0, 0, 0.05, 0.05, 0, 2.1}, {0, 0, 0.87, 0.87, 1.9, 2.52}}},
      {"flowerbed", {{0, 0, 0.8, 0.3, 0, 0.35}}},
      {"fountain", {{0, 0, 0.9, 0.9, 0, 1.42}}},
      {"board", {{0, 0, 1.2, 0.1, 0.89, 2.3}}},
      {"stage", {{0, 0, 2.05, 1.01, 0, 0.45}, {0, 0.8, 2.05, 0.15, 0, 3.5}}},
      {"arch",
       {{-1, 0, 0.17, 0.24, 0, 2.2}, {1, 0, 0.17, 0.24, 0, 2.2}, {0, 0, 1.17, 0.24, 2.0, 3.17}}},
      {"cake", {{0, 0, 0.31, 0.31, 0, 0.62}}},
  };
  return kinds;
}

double At(const json& v, size_t i, double fallback) {
  return v.is_array() && v.size() > i && v[i].is_number() ? v[i].get<double>() : fallback;
}

// Whether the segment a-b crosses the box (slab test).
bool Crosses(const SightLine::Box& box, const double a[3], const double b[3]) {
  const double lo[3] = {box.minX, box.minY, box.minZ}, hi[3] = {box.maxX, box.maxY, box.maxZ};
  double t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    double d = b[i] - a[i];
    if (std::abs(d) < 1e-9) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    double u = (lo[i] - a[i]) / d, v = (hi[i] - a[i]) / d;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

double HoldHeight(const json& seat) {
  return At(seat.value("HoldPos", json()), 1, 0.45);
}

}  // namespace

std::vector<SightLine::Box> SightLine::BoxesOf(const json& item) {
  static const std::vector<Part> kFallback = {{0, 0, 0.5, 0.5, 0, 1}};
  auto found = Parts().find(item.value("kind", ""));
  const std::vector<Part>& parts = found != Parts().end() ? found->second : kFallback;
  const json pos = item.value("position", json()), scale = item.value("scale", json());
  const double sx = std::abs(At(scale, 0, 1)), sy = At(scale, 1, 1), sz = std::abs(At(scale, 2, 1));
  const double yaw = At(item.value("rotation", json()), 1, 0) * 3.14159265358979 / 180.0;
  const double cs = PortableMath::Cos(yaw), sn = PortableMath::Sin(yaw);
  const double x = At(pos, 0, 0), y = At(pos, 1, 0), z = At(pos, 2, 0);
  std::vector<Box> out;
  for (const Part& p : parts) {
    // Turned about y the way the engine turns objects: local +z goes to (sin, cos).
    const double ox = p.x * sx, oz = p.z * sz, hx = p.hx * sx, hz = p.hz * sz;
    const double cx = x + ox * cs + oz * sn, cz = z - ox * sn + oz * cs;
    const double wx = std::abs(cs) * hx + std::abs(sn) * hz,
                 wz = std::abs(sn) * hx + std::abs(cs) * hz;
    out.push_back({cx - wx, y + p.bottom * sy, cz - wz, cx + wx, y + p.top * sy, cz + wz});
  }
  return out;
}

bool SightLine::Hides(const Box& box, double seatX, double seatZ, double height) {
  const double camera[3] = {seatX, kCameraY, seatZ + kCameraZ};
  // The line stops a little short of the point: a seat's own chair or cushion may touch it.
  const double k = 0.2 / PortableMath::Hypot(kCameraY - height, kCameraZ);
  const double end[3] = {seatX, height + (kCameraY - height) * k, seatZ + kCameraZ * k};
  return Crosses(box, camera, end);
}

bool SightLine::HidesAnySeat(const json& item, const json& seats) {
  const std::vector<Box> boxes = BoxesOf(item);
  const std::string id = item.value("id", "");
  for (const auto& seat : seats) {
    if (!id.empty() && seat.value("table", "") == id) continue;
    const json pos = seat.value("position", json());
    const double x = At(pos, 0, 0), z = At(pos, 2, 0), hold = At(pos, 1, 0) + HoldHeight(seat);
    for (const Box& box : boxes)
      if (Hides(box, x, z, hold) || Hides(box, x, z, hold + kHeadHeight)) return true;
  }
  return false;
}

std::vector<std::string> SightLine::HiddenSeats(const json& level,
                                                const std::set<std::string>& kinds) {
  std::vector<std::string> out;
  const json seats = level.value("seats", json::array());
  for (const auto& item : level.value("scenery", json::array())) {
    if (!kinds.empty() && !kinds.count(item.value("kind", ""))) continue;
    for (const auto& seat : seats)
      if (HidesAnySeat(item, json::array({seat}))) {
        const json pos = item.value("position", json());
        char where[64];
        std::snprintf(where, sizeof where, " at (%g, %g)", At(pos, 0, 0), At(pos, 2, 0));
        out.push_back(seat.value("id", "?") + " behind the " + item.value("kind", "item") + where);
      }
  }
  return out;
}
