#include "platform/PrimitiveMesh.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Farthest a facet's middle may lie inside the true surface on screen, in pixels.
constexpr float kTolerance = 0.25f;

void AddQuad(PrimitiveMesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

uint32_t AddVertex(PrimitiveMesh& m, Vec3 p, Vec3 n, Vec3 out) {
  m.vertices.push_back({p, n.Normalized(), out.Normalized()});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

/// A box whose surface is the set of points at `r` from an inner box (a rounded box); r = 0 is a
/// plain box. Each face is a grid whose lines crowd into the rounded band, at even angles.
void BuildRoundedBox(PrimitiveMesh& m, Vec3 h, float r, int steps) {
  const int S = r > 0 ? std::clamp(steps, 1, 3) : 0;
  auto coords = [&](float half) {
    std::vector<float> c;
    float in = half - r;
    for (int k = S; k >= 1; --k)
      c.push_back(-in - r * std::tan(k * (kPi / 4) / S));
    c.push_back(-in);
    c.push_back(in);
    for (int k = 1; k <= S; ++k)
      c.push_back(in + r * std::tan(k * (kPi / 4) / S));
    return c;
  };
  std::vector<float> cx = coords(h.x), cy = coords(h.y), cz = coords(h.z);
  Vec3 inner{h.x - r, h.y - r, h.z - r};
  auto place = [&](Vec3 p) {
    Vec3 q{Clamp(p.x, -inner.x, inner.x), Clamp(p.y, -inner.y, inner.y),
           Clamp(p.z, -inner.z, inner.z)};
    Vec3 d = p - q;
    return d.SqrLength() > 1e-12f ? std::pair<Vec3, Vec3>{q + d.Normalized() * r, d}
                                  : std::pair<Vec3, Vec3>{p, p};
  };
  // Each face: axis index and sign; u and v span the other two axes, ordered for outward winding.
  struct Face {
    int axis;
    float sign;
    int u, v;
  };
  const Face faces[6] = {{0, 1, 2, 1},  {0, -1, 1, 2}, {1, 1, 0, 2},
                         {1, -1, 2, 0}, {2, 1, 1, 0},  {2, -1, 0, 1}};
  const std::vector<float>* cs[3] = {&cx, &cy, &cz};
  const float hs[3] = {h.x, h.y, h.z};
  for (const Face& f : faces) {
    const auto& cu = *cs[f.u];
    const auto& cv = *cs[f.v];
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (float v : cv)
      for (float u : cu) {
        float a[3];
        a[f.axis] = f.sign * hs[f.axis];
        a[f.u] = u;
        a[f.v] = v;
        Vec3 p{a[0], a[1], a[2]};
        auto [pos, n] = place(p);
        if (r <= 0) {
          float nn[3] = {0, 0, 0};
          nn[f.axis] = f.sign;
          n = {nn[0], nn[1], nn[2]};
        }
        AddVertex(m, pos, n, pos);
      }
    uint32_t w = static_cast<uint32_t>(cu.size());
    for (uint32_t j = 0; j + 1 < cv.size(); ++j)
      for (uint32_t i = 0; i + 1 < w; ++i) {
        uint32_t a = base + j * w + i;
        AddQuad(m, a, a + 1, a + w + 1, a + w);
      }
  }
}

/// A surface of revolution about +Y through the profile points (radius, height), bottom to top,
/// with radii scaled per axis by `rx` and `rz` (so ellipses work too).
void BuildLathe(PrimitiveMesh& m, const std::vector<Vec2>& profile, float rx, float rz,
                bool capBottom, bool capTop, int segments) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  const int ring = segments + 1;
  for (size_t j = 0; j < profile.size(); ++j) {
    Vec2 p = profile[j];
    // Profile tangent gives the normal's tilt.
    Vec2 a = profile[j == 0 ? 0 : j - 1], b = profile[j + 1 < profile.size() ? j + 1 : j];
    Vec2 t = b - a;
    Vec2 nrm{t.y, -t.x};
    for (int i = 0; i < ring; ++i) {
      float ang = 2 * kPi * i / segments;
      float c = std::cos(ang), s = std::sin(ang);
      Vec3 pos{p.x * rx * c, p.y, p.x * rz * s};
      Vec3 n{nrm.x * c / std::max(rx, 1e-4f), nrm.y, nrm.x * s / std::max(rz, 1e-4f)};
      AddVertex(m, pos, n, Vec3{pos.x, p.y, pos.z});
    }
  }
  for (uint32_t j = 0; j + 1 < profile.size(); ++j)
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      uint32_t a = base + j * ring + i;
      AddQuad(m, a, a + 1, a + ring + 1, a + ring);
    }
  auto cap = [&](size_t j, float ny) {
    Vec2 p = profile[j];
    if (p.x <= 1e-6f) return;
    uint32_t centre = AddVertex(m, {0, p.y, 0}, {0, ny, 0}, {0, ny, 0});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i < ring; ++i) {
      float ang = 2 * kPi * i / segments;
      Vec3 pos{p.x * rx * std::cos(ang), p.y, p.x * rz * std::sin(ang)};
      AddVertex(m, pos, {0, ny, 0}, pos);
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      if (ny > 0)
        m.indices.insert(m.indices.end(), {centre, first + i, first + i + 1});
      else
        m.indices.insert(m.indices.end(), {centre, first + i + 1, first + i});
    }
  };
  if (capBottom) cap(0, -1);
  if (capTop) cap(profile.size() - 1, 1);
}

}  // namespace

MeshDetail PrimitiveMesh::DetailFor(float roundPixels, float cornerPixels) {
  // A facet spanning `a` radians of a circle of radius r has its middle r (1 - cos(a / 2)) inside.
  auto within = [](float r, float a) { return r * (1 - std::cos(a / 2)) <= kTolerance; };
  MeshDetail d;
  for (int n : {4, 8, 12})
    if (within(roundPixels, 2 * kPi / n)) {
      d.round = n;
      break;
    }
  for (int s : {1, 2})
    if (within(cornerPixels, kPi / 4 / s)) {
      d.corner = s;
      break;
    }
  return d;
}

PrimitiveMesh PrimitiveMesh::Build(MeshShape shape, Vec3 size, float cornerRadius,
                                   MeshDetail detail) {
  PrimitiveMesh m;
  const int segments = detail.round >= 16   ? 16
                       : detail.round >= 12 ? 12
                       : detail.round >= 8  ? 8
                                            : 4;
  if (shape == MeshShape::kPlane) {
    if (size.x <= 0 || size.z <= 0) return m;
  } else if (size.x <= 0 || size.y <= 0 || size.z <= 0) {
    return m;
  }
  Vec3 h = size * 0.5f;
  switch (shape) {
    case MeshShape::kBox:
      BuildRoundedBox(m, h, 0, 0);
      break;
    case MeshShape::kRoundedBox: {
      float r = Clamp(cornerRadius, 0.0f, std::min({h.x, h.y, h.z}));
      BuildRoundedBox(m, h, r, detail.corner);
      break;
    }
    case MeshShape::kPlane: {
      Vec3 n{0, 1, 0};
      uint32_t a = AddVertex(m, {-h.x, 0, -h.z}, n, {-1, 0, -1});
      uint32_t b = AddVertex(m, {-h.x, 0, h.z}, n, {-1, 0, 1});
      uint32_t c = AddVertex(m, {h.x, 0, h.z}, n, {1, 0, 1});
      uint32_t d = AddVertex(m, {h.x, 0, -h.z}, n, {1, 0, -1});
      AddQuad(m, a, d, c, b);
      break;
    }
    case MeshShape::kCylinder:
      BuildLathe(m, {{1, -h.y}, {1, h.y}}, h.x, h.z, true, true, segments);
      break;
    case MeshShape::kCone:
      BuildLathe(m, {{1, -h.y}, {0, h.y}}, h.x, h.z, true, false, segments);
      break;
    case MeshShape::kSphere: {
      std::vector<Vec2> prof;
      const int rings = segments / 2 + 2;
      for (int j = 0; j <= rings; ++j) {
        float a = -kPi / 2 + kPi * j / rings;
        prof.push_back({std::cos(a), std::sin(a) * h.y});
      }
      prof.front().x = 0;
      prof.back().x = 0;
      BuildLathe(m, prof, h.x, h.z, false, false, segments);
      break;
    }
    case MeshShape::kCapsule: {
      // The caps are half-spheres of the smaller radius; a capsule shorter than its width is a
      // squashed sphere.
      float rad = std::min(h.x, h.z);
      float cap = std::min(rad, h.y);
      float straight = h.y - cap;
      std::vector<Vec2> prof;
      const int q = segments / 4 + 1;
      for (int j = 0; j <= q; ++j) {
        float a = -kPi / 2 + (kPi / 2) * j / q;
        prof.push_back({std::cos(a), -straight + std::sin(a) * cap});
      }
      for (int j = 0; j <= q; ++j) {
        float a = (kPi / 2) * j / q;
        prof.push_back({std::cos(a), straight + std::sin(a) * cap});
      }
      prof.front().x = 0;
      prof.back().x = 0;
      BuildLathe(m, prof, h.x, h.z, false, false, segments);
      break;
    }
  }
  return m;
}

PrimitiveMesh PrimitiveMesh::Faceted() const {
  PrimitiveMesh m;
  m.vertices = vertices;
  m.indices.reserve(indices.size());
  // The face normal each vertex was claimed with as a triangle's last, if any.
  std::vector<Vec3> claimed(vertices.size());
  std::vector<bool> taken(vertices.size(), false);
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    // Counter-clockwise seen from outside in the game's left-handed world.
    Vec3 n = Cross(vertices[c].position - vertices[a].position,
                   vertices[b].position - vertices[a].position);
    // A triangle without area (at a pole) is never seen; any normal does.
    n = n.SqrLength() > 1e-20f ? n.Normalized() : vertices[c].normal;
    // The three turns of the triangle, its own first.
    const uint32_t turns[3][3] = {{a, b, c}, {b, c, a}, {c, a, b}};
    int chosen = -1;
    for (int k = 0; k < 3 && chosen < 0; ++k) {
      const uint32_t last = turns[k][2];
      if (!taken[last] || Dot(claimed[last], n) > 0.99999f) chosen = k;
    }
    uint32_t tri[3];
    if (chosen >= 0) {
      std::copy(turns[chosen], turns[chosen] + 3, tri);
    } else {
      tri[0] = a;
      tri[1] = b;
      m.vertices.push_back(vertices[c]);
      tri[2] = static_cast<uint32_t>(m.vertices.size() - 1);
      claimed.push_back(n);
      taken.push_back(false);
    }
    if (!taken[tri[2]]) {
      taken[tri[2]] = true;
      claimed[tri[2]] = n;
      m.vertices[tri[2]].normal = n;
    }
    m.indices.insert(m.indices.end(), tri, tri + 3);
  }
  return m;
}

void PrimitiveMesh::Bounds(Vec3& lo, Vec3& hi) const {
  lo = hi = vertices.empty() ? Vec3{} : vertices[0].position;
  for (const MeshVertex& v : vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
}

}  // namespace engine
