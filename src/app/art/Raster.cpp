#include "app/art/Raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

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

namespace {
constexpr int kWriteBlock = 8;  // pixels a side of a gradient's blocks
constexpr int kBlock = 8;       // pixels a side of the blocks a shape is filled in
}  // namespace

Raster::Raster(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)), px_(static_cast<size_t>(w_) * h_ * 4, 0) {}

Raster::Raster(int width, int height, const std::function<Color(float y)>& row)
    : w_(std::max(1, width)), h_(std::max(1, height)) {
  px_.resize(static_cast<size_t>(w_) * h_ * 4);
  rows_.resize(static_cast<size_t>(h_));
  for (int y = 0; y < h_; ++y)
    rows_[static_cast<size_t>(y)] = row(y + 0.5f);
  blocksAcross_ = (w_ + kWriteBlock - 1) / kWriteBlock;
  written_.assign(static_cast<size_t>(blocksAcross_) * ((h_ + kWriteBlock - 1) / kWriteBlock), 0);
}

void Raster::Write(int x0, int y0, int x1, int y1) const {
  if (rows_.empty()) return;
  for (int by = y0 / kWriteBlock; by <= y1 / kWriteBlock; ++by)
    for (int bx = x0 / kWriteBlock; bx <= x1 / kWriteBlock; ++bx) {
      uint8_t& done = written_[static_cast<size_t>(by) * blocksAcross_ + bx];
      if (done) continue;
      done = 1;
      const int ex = std::min(w_, (bx + 1) * kWriteBlock),
                ey = std::min(h_, (by + 1) * kWriteBlock);
      for (int y = by * kWriteBlock; y < ey; ++y) {
        const Color c = rows_[static_cast<size_t>(y)];
        float* p = &px_[(static_cast<size_t>(y) * w_ + bx * kWriteBlock) * 4];
        for (int x = bx * kWriteBlock; x < ex; ++x, p += 4) {
          p[0] = c.r;
          p[1] = c.g;
          p[2] = c.b;
          p[3] = c.a;
        }
      }
    }
}

const Raster::FloatPixels& Raster::pixels() const {
  Write(0, 0, w_ - 1, h_ - 1);
  return px_;
}

void Raster::Clear(Color c) {
  rows_.clear();
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r;
    px_[i + 1] = c.g;
    px_[i + 2] = c.b;
    px_[i + 3] = c.a;
  }
}

template <class P>
void Raster::Fill(Distance d, Vec2 lo, Vec2 hi, const P& paint) {
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x - 2)));
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y - 2)));
  const int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(hi.x + 2)));
  const int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(hi.y + 2)));
  if (x0 > x1 || y0 > y1) return;
  // The edge is one pixel of soft coverage: 0.5 - distance at the pixel's centre.
  const auto pixel = [&](int x, int y) {
    const Vec2 p{x + 0.5f, y + 0.5f};
    const float cov = Clamp01(0.5f - d(p));
    if (cov > 0) Blend(&px_[(static_cast<size_t>(y) * w_ + x) * 4], paint(p), cov);
  };
  if (steep_) {
    Write(x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        pixel(x, y);
    return;
  }
  // In blocks of 8 x 8 pixels: a distance never changes faster than the point moves, so a block
  // whose centre is further from the edge than its corners are from the centre (plus the half
  // pixel of smoothing) lies wholly outside (nothing drawn) or wholly inside (full coverage,
  // the distance not asked for again). The same pixels as one distance a pixel, a few times
  // sooner for shapes with many edges. The blocks are a gradient's blocks (cut to the box), so
  // a gradient's picture writes its row colours only into the blocks the shape reaches.
  static_assert(kBlock == kWriteBlock);
  for (int by = y0 - y0 % kBlock; by <= y1; by += kBlock)
    for (int bx = x0 - x0 % kBlock; bx <= x1; bx += kBlock) {
      const int sx = std::max(bx, x0), sy = std::max(by, y0);
      const int ex = std::min(bx + kBlock - 1, x1), ey = std::min(by + kBlock - 1, y1);
      const float reach =
          0.5f * std::sqrt(static_cast<float>((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy))) +
          0.5f + 0.01f;
      const float dc = d(Vec2{(sx + ex + 1) * 0.5f, (sy + ey + 1) * 0.5f});
      if (dc > reach) continue;
      if (!rows_.empty() &&
          !written_[static_cast<size_t>(by / kBlock) * blocksAcross_ + bx / kBlock])
        Write(bx, by, bx, by);
      if (dc < -reach) {
        for (int y = sy; y <= ey; ++y) {
          float* p = &px_[(static_cast<size_t>(y) * w_ + sx) * 4];
          for (int x = sx; x <= ex; ++x, p += 4)
            Blend(p, paint(Vec2{x + 0.5f, y + 0.5f}), 1.0f);
        }
        continue;
      }
      for (int y = sy; y <= ey; ++y)
        for (int x = sx; x <= ex; ++x)
          pixel(x, y);
    }
}

void Raster::Shape(Distance d, Vec2 lo, Vec2 hi, Paint paint) {
  Fill(d, lo, hi, paint);
}

void Raster::Shape(Distance d, Vec2 lo, Vec2 hi, Color c) {
  Fill(d, lo, hi, [c](Vec2) { return c; });
}

void Raster::Stroke(Distance d, Vec2 lo, Vec2 hi, float width, Color c) {
  const float hw = width * 0.5f;
  Shape([&](Vec2 p) { return std::fabs(d(p)) - hw; }, lo - Vec2{hw, hw}, hi + Vec2{hw, hw}, c);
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
constexpr float kCell = 8;         // pixels a side of the squares a polygon's edges are sorted in
constexpr float kAround = 24;      // how far around the polygon the squares reach
constexpr size_t kFewPoints = 12;  // below this many (a star has 10), every point walks every edge
}  // namespace

Raster::PolygonDistance::PolygonDistance(std::vector<Vec2> pts) : pts_(std::move(pts)) {
  const size_t n = pts_.size();
  if (n < 3) return;
  edges_.reserve(n);
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const Vec2 e = pts_[j] - pts_[i];
    edges_.push_back({pts_[i], e, std::max(Dot2(e, e), 1e-9f), pts_[j].y,
                      std::min(pts_[i].y, pts_[j].y), std::max(pts_[i].y, pts_[j].y)});
  }
  if (n < kFewPoints || n > 65535) return;
  Vec2 lo = pts_[0], hi = pts_[0];
  for (Vec2 p : pts_) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  origin_ = lo - Vec2{kAround, kAround};
  cols_ = static_cast<int>(std::ceil((hi.x - lo.x + 2 * kAround) / kCell));
  rows_ = static_cast<int>(std::ceil((hi.y - lo.y + 2 * kAround) / kCell));
  near_.resize(static_cast<size_t>(cols_) * rows_);
  built_.assign(near_.size(), 0);
  // A row of squares needs the edges that its rows of pixels cross (or touch): the others are
  // wholly above or below a point there and never change the inside test's count.
  across_.resize(static_cast<size_t>(rows_));
  for (int r = 0; r < rows_; ++r) {
    const float top = origin_.y + r * kCell, bottom = top + kCell;
    for (size_t i = 0; i < n; ++i)
      if (edges_[i].y1 >= top && edges_[i].y0 <= bottom)
        across_[static_cast<size_t>(r)].push_back(static_cast<uint16_t>(i));
  }
}

// The edges that can be nearest to some point of a square: those no further from its centre
// than the nearest edge's distance plus the square's diagonal (and a margin far above the
// rounding of a float distance, so the edge whose rounded distance is least is always kept).
const std::vector<uint16_t>& Raster::PolygonDistance::Cell(int cx, int cy) const {
  const size_t k = static_cast<size_t>(cy) * cols_ + cx;
  if (built_[k]) return near_[k];
  built_[k] = 1;
  const Vec2 c = origin_ + Vec2{(cx + 0.5f) * kCell, (cy + 0.5f) * kCell};
  const float half = kCell * 0.7072f;
  std::vector<float> dist(edges_.size());
  float best = 1e30f;
  for (size_t i = 0; i < edges_.size(); ++i) {
    const Edge& g = edges_[i];
    const Vec2 w = c - g.a;
    const float t = Clamp(Dot2(w, g.e) / g.ee, 0.0f, 1.0f);
    dist[i] = Len(w - g.e * t);
    best = std::min(best, dist[i]);
  }
  const float keep = best + 2 * half + 0.05f;
  for (size_t i = 0; i < edges_.size(); ++i)
    if (dist[i] <= keep) near_[k].push_back(static_cast<uint16_t>(i));
  return near_[k];
}

// DPolygon's sums, over the edges given: `near` for the nearest edge, `across` for the inside
// test (which counts the edges a ray from the point crosses).
float Raster::PolygonDistance::Walk(Vec2 p, const uint16_t* near, size_t nearCount,
                                    const uint16_t* across, size_t acrossCount) const {
  float d = Dot2(p - pts_[0], p - pts_[0]);
  for (size_t k = 0; k < nearCount; ++k) {
    const Edge& g = edges_[near[k]];
    const Vec2 w = p - g.a;
    const float t = Clamp(Dot2(w, g.e) / g.ee, 0.0f, 1.0f);
    const Vec2 b = w - g.e * t;
    d = std::min(d, Dot2(b, b));
  }
  float s = 1;
  for (size_t k = 0; k < acrossCount; ++k) {
    const Edge& g = edges_[across[k]];
    const Vec2 w = p - g.a;
    const bool c1 = p.y >= g.a.y, c2 = p.y<g.toY, c3 = g.e.x * w.y> g.e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Raster::PolygonDistance::operator()(Vec2 p) const {
  if (edges_.empty()) return 1e9f;
  if (cols_ > 0) {
    const float fx = (p.x - origin_.x) / kCell, fy = (p.y - origin_.y) / kCell;
    if (fx >= 0 && fy >= 0 && fx < cols_ && fy < rows_) {
      const int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
      const std::vector<uint16_t>& near = Cell(cx, cy);
      const std::vector<uint16_t>& across = across_[static_cast<size_t>(cy)];
      return Walk(p, near.data(), near.size(), across.data(), across.size());
    }
  }
  // A polygon of few points, or a point away from it: every edge.
  return DPolygon(p, pts_);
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
  // DEllipse with its turn's cosine and sine worked out once, not at every pixel.
  const float a = -rot * engine::kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
  const float scale = std::min(radii.x, radii.y);
  Shape(
      [=](Vec2 p) {
        Vec2 q = p - c;
        q = {q.x * ca - q.y * sa, q.x * sa + q.y * ca};
        return (Len({q.x / radii.x, q.y / radii.y}) - 1) * scale;
      },
      c - Vec2{m, m}, c + Vec2{m, m}, col);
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
  const PolygonDistance d(pts);
  Shape(d, lo, hi, col);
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
  Write(0, 0, w_ - 1, h_ - 1);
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
  // a double, and so is adding the half. A pixel the same as the one before it in a run (a
  // gradient's row, the clear space around an icon) copies that one's bytes.
  const auto byte = [](float v) {
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(Clamp01(v) * 255) + 0.5));
  };
  const auto convert = [&byte](const float* p, uint8_t* out, size_t count) {
    uint32_t last[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < count; ++i, p += 4, out += 4) {
      uint32_t bits[4];
      std::memcpy(bits, p, sizeof bits);
      if (i > 0 && bits[0] == last[0] && bits[1] == last[1] && bits[2] == last[2] &&
          bits[3] == last[3]) {
        std::memcpy(out, out - 4, 4);
        continue;
      }
      std::memcpy(last, bits, sizeof bits);
      out[0] = byte(p[0]);
      out[1] = byte(p[1]);
      out[2] = byte(p[2]);
      out[3] = byte(p[3]);
    }
  };
  if (rows_.empty()) {
    convert(px_.data(), b.rgba.data(), static_cast<size_t>(w_) * h_);
    return b;
  }
  // A gradient's picture: each row is its colour, copied in doubling runs (a few block copies a
  // row, where a pixel at a time is most of a browser's first call here), and then the blocks a
  // shape reached are converted over it, each run of them in one go.
  const size_t rowBytes = static_cast<size_t>(w_) * 4;
  for (int y = 0; y < h_; ++y) {
    const Color c = rows_[static_cast<size_t>(y)];
    uint8_t* row = &b.rgba[static_cast<size_t>(y) * rowBytes];
    row[0] = byte(c.r);
    row[1] = byte(c.g);
    row[2] = byte(c.b);
    row[3] = byte(c.a);
    for (size_t done = 4; done < rowBytes;) {
      const size_t n = std::min(done, rowBytes - done);
      std::memcpy(row + done, row, n);
      done += n;
    }
    const uint8_t* written = &written_[static_cast<size_t>(y / kWriteBlock) * blocksAcross_];
    for (int bx = 0; bx < blocksAcross_;) {
      if (!written[bx]) {
        ++bx;
        continue;
      }
      const int first = bx;
      while (bx < blocksAcross_ && written[bx])
        ++bx;
      const int x = first * kWriteBlock, count = std::min(bx * kWriteBlock, w_) - x;
      convert(&px_[(static_cast<size_t>(y) * w_ + x) * 4], row + static_cast<size_t>(x) * 4,
              static_cast<size_t>(count));
    }
  }
  return b;
}
