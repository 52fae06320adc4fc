#include "app/art/Raster.hpp"

#include <algorithm>
#include <cmath>

using engine::Clamp;
using engine::Clamp01;
using engine::Color;
using engine::Vec2;

namespace {
float Len(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}
float Dot2(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
}  // namespace

Color Shade(Color c, float k) {
  if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
  float t = Clamp01(k - 1);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}

Color Hex(unsigned rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
}

Raster::Raster(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)), px_(static_cast<size_t>(w_) * h_ * 4, 0) {}

void Raster::Clear(Color c) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r;
    px_[i + 1] = c.g;
    px_[i + 2] = c.b;
    px_[i + 3] = c.a;
  }
}

void Raster::FillRows(const std::function<Color(float y)>& row) {
  for (int y = 0; y < h_; ++y) {
    const Color c = row(y + 0.5f);
    float* p = &px_[static_cast<size_t>(y) * w_ * 4];
    for (int x = 0; x < w_; ++x, p += 4) {
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
}

void Raster::Blend(int x, int y, Color c, float cov) {
  float a = Clamp01(c.a * cov);
  if (a <= 0) return;
  float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  float outA = a + p[3] * (1 - a);
  if (outA <= 1e-6f) return;
  p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / outA;
  p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / outA;
  p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / outA;
  p[3] = outA;
}

void Raster::Shape(const Distance& d, Vec2 lo, Vec2 hi, const Paint& paint) {
  int x0 = std::max(0, static_cast<int>(std::floor(lo.x - 2)));
  int y0 = std::max(0, static_cast<int>(std::floor(lo.y - 2)));
  int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(hi.x + 2)));
  int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(hi.y + 2)));
  // In blocks of 8 x 8 pixels: a distance never changes faster than the point moves, so a block
  // whose centre is further from the edge than its corners are from the centre (plus the half
  // pixel of smoothing) lies wholly outside (nothing drawn) or wholly inside (full coverage,
  // the distance not asked for again). The same pixels as one distance a pixel, a few times
  // sooner for shapes with many edges.
  auto pixel = [&](int x, int y) {
    Vec2 p{x + 0.5f, y + 0.5f};
    float cov = Clamp01(0.5f - d(p));
    if (cov > 0) Blend(x, y, paint(p), cov);
  };
  if (steep_) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        pixel(x, y);
    return;
  }
  constexpr int kBlock = 8;
  for (int by = y0; by <= y1; by += kBlock)
    for (int bx = x0; bx <= x1; bx += kBlock) {
      const int ex = std::min(bx + kBlock - 1, x1), ey = std::min(by + kBlock - 1, y1);
      const Vec2 centre{(bx + ex + 1) * 0.5f, (by + ey + 1) * 0.5f};
      const float reach =
          0.5f * std::sqrt(static_cast<float>((ex - bx) * (ex - bx) + (ey - by) * (ey - by))) +
          0.5f + 0.01f;
      const float dc = d(centre);
      if (dc > reach) continue;
      const bool inside = dc < -reach;
      for (int y = by; y <= ey; ++y)
        for (int x = bx; x <= ex; ++x)
          if (inside)
            Blend(x, y, paint(Vec2{x + 0.5f, y + 0.5f}), 1.0f);
          else
            pixel(x, y);
    }
}

void Raster::Shape(const Distance& d, Vec2 lo, Vec2 hi, Color c) {
  Shape(d, lo, hi, [c](Vec2) { return c; });
}

void Raster::Stroke(const Distance& d, Vec2 lo, Vec2 hi, float width, Color c) {
  float hw = width * 0.5f;
  Shape([&](Vec2 p) { return std::fabs(d(p)) - hw; }, lo - Vec2{hw, hw}, hi + Vec2{hw, hw}, c);
}

float Raster::DCircle(Vec2 p, Vec2 c, float r) {
  return Len(p - c) - r;
}

float Raster::DEllipse(Vec2 p, Vec2 c, Vec2 radii, float rot) {
  Vec2 q = p - c;
  float a = -rot * engine::kDeg2Rad;
  q = {q.x * std::cos(a) - q.y * std::sin(a), q.x * std::sin(a) + q.y * std::cos(a)};
  float k = Len({q.x / radii.x, q.y / radii.y});
  // Scaled so the edge is about a pixel wide on both axes.
  return (k - 1) * std::min(radii.x, radii.y);
}

float Raster::DRoundRect(Vec2 p, Vec2 lo, Vec2 hi, float r) {
  Vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  r = std::min({r, h.x, h.y});
  Vec2 q{std::fabs(p.x - c.x) - (h.x - r), std::fabs(p.y - c.y) - (h.y - r)};
  Vec2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Len(m) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Raster::DSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float bb = Dot2(ba, ba);
  float t = bb > 0 ? Clamp(Dot2(pa, ba) / bb, 0.0f, 1.0f) : 0;
  return Len(pa - ba * t);
}

float Raster::DPolygon(Vec2 p, const std::vector<Vec2>& v) {
  if (v.size() < 3) return 1e9f;
  float d = Dot2(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    float t = Clamp(Dot2(w, e) / std::max(Dot2(e, e), 1e-9f), 0.0f, 1.0f);
    Vec2 b = w - e * t;
    d = std::min(d, Dot2(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

namespace {
void BoundsOf(const std::vector<Vec2>& pts, Vec2& lo, Vec2& hi) {
  lo = hi = pts.empty() ? Vec2{} : pts[0];
  for (Vec2 p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
}
}  // namespace

void Raster::Circle(Vec2 c, float r, Color col) {
  Shape([=](Vec2 p) { return DCircle(p, c, r); }, c - Vec2{r, r}, c + Vec2{r, r}, col);
}

void Raster::Ring(Vec2 c, float r, float width, Color col) {
  Stroke([=](Vec2 p) { return DCircle(p, c, r); }, c - Vec2{r, r}, c + Vec2{r, r}, width, col);
}

void Raster::Ellipse(Vec2 c, Vec2 radii, Color col, float rot) {
  float m = std::max(radii.x, radii.y);
  Shape([=](Vec2 p) { return DEllipse(p, c, radii, rot); }, c - Vec2{m, m}, c + Vec2{m, m}, col);
}

void Raster::RoundRect(Vec2 lo, Vec2 hi, float radius, Color col) {
  Shape([=](Vec2 p) { return DRoundRect(p, lo, hi, radius); }, lo, hi, col);
}

void Raster::Line(Vec2 a, Vec2 b, float width, Color col) {
  float hw = width * 0.5f;
  Vec2 lo{std::min(a.x, b.x) - hw, std::min(a.y, b.y) - hw};
  Vec2 hi{std::max(a.x, b.x) + hw, std::max(a.y, b.y) + hw};
  Shape([=](Vec2 p) { return DSegment(p, a, b) - hw; }, lo, hi, col);
}

void Raster::Polyline(const std::vector<Vec2>& pts, float width, Color col) {
  if (pts.size() < 2) return;
  float hw = width * 0.5f;
  Vec2 lo, hi;
  BoundsOf(pts, lo, hi);
  // One shape for the whole line, so joints are not blended twice.
  Shape(
      [&](Vec2 p) {
        float d = 1e9f;
        for (size_t i = 0; i + 1 < pts.size(); ++i)
          d = std::min(d, DSegment(p, pts[i], pts[i + 1]));
        return d - hw;
      },
      lo - Vec2{hw, hw}, hi + Vec2{hw, hw}, col);
}

void Raster::Polygon(const std::vector<Vec2>& pts, Color col) {
  Vec2 lo, hi;
  BoundsOf(pts, lo, hi);
  Shape([&](Vec2 p) { return DPolygon(p, pts); }, lo, hi, col);
}

std::vector<Vec2> Raster::StarPoints(Vec2 c, float r, float inner, int n, float rot) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n * 2; ++i) {
    float a = (rot - 90 + 180.0f * i / n) * engine::kDeg2Rad;
    float rr = i % 2 ? r * inner : r;
    pts.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
  }
  return pts;
}

void Raster::Star(Vec2 c, float r, float inner, Color col, int n, float rot) {
  Polygon(StarPoints(c, r, inner, n, rot), col);
}

std::vector<Vec2> Raster::HeartPoints(Vec2 c, float s) {
  // The classic parametric heart, y flipped for rows that run down.
  std::vector<Vec2> pts;
  for (int i = 0; i < 96; ++i) {
    float t = 2 * engine::kPi * i / 96;
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    pts.push_back({c.x + x * s / 34, c.y - (y + 2.5f) * s / 34});
  }
  return pts;
}

void Raster::Heart(Vec2 c, float size, Color col) {
  Polygon(HeartPoints(c, size), col);
}

void Raster::Greyscale(float lighten) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    float l = 0.3f * px_[i] + 0.59f * px_[i + 1] + 0.11f * px_[i + 2];
    l = l + (1 - l) * lighten;
    px_[i] = px_[i + 1] = px_[i + 2] = l;
  }
}

engine::Bitmap Raster::Take() {
  engine::Bitmap b;
  b.width = w_;
  b.height = h_;
  b.rgba.resize(px_.size());
  // Rounded half away from zero as std::lround does, without its library call a value (a
  // browser's build spends most of a big picture's time there): the float's product is exact in
  // a double, and so is adding the half.
  for (size_t i = 0; i < px_.size(); ++i)
    b.rgba[i] =
        static_cast<uint8_t>(static_cast<int>(static_cast<double>(Clamp01(px_[i]) * 255) + 0.5));
  return b;
}
