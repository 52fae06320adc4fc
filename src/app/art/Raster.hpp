// A small anti-aliased painter into an RGBA bitmap: the game's pictures are drawn with it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Renderer.hpp"

/// A callable borrowed for the length of one call (never kept): what it refers to must outlive
/// the call, as a lambda written in the call's arguments does. One plain call through a pointer,
/// with no copy and no allocation.
template <class Signature>
class FunctionRef;
template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
  FunctionRef(const F& f)  // NOLINT: converts from any callable, as std::function does
      : object_(&f),
        call_([](const void* o, Args... a) -> R { return (*static_cast<const F*>(o))(a...); }) {}
  R operator()(Args... a) const { return call_(object_, a...); }

 private:
  const void* object_;
  R (*call_)(const void*, Args...);
};

/// Shapes are given by signed distance (pixels, negative inside) and blended "over" what is
/// there, with one pixel of soft edge. Coordinates are pixels, origin top-left, y down.
class Raster {
 public:
  using Vec2 = engine::Vec2;
  using Color = engine::Color;
  /// Allocates floats without clearing them (a gradient's picture writes each one itself).
  template <class T>
  struct Uncleared : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = Uncleared<U>;
    };
    template <class U>
    void construct(U* p) {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
      ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
  };
  using FloatPixels = std::vector<float, Uncleared<float>>;
  /// Distance from a point to the shape's edge in pixels, negative inside (any callable,
  /// borrowed for the call).
  using Distance = FunctionRef<float(Vec2)>;
  /// Colour at a point (gradients).
  using Paint = FunctionRef<Color(Vec2)>;

  Raster(int width, int height);
  /// A picture whose first layer is a vertical gradient: every pixel its row's colour, `row(y)`
  /// at the row's centre. Its pixels are written only where a shape reaches (a block of 8 x 8 at
  /// a time) or when all are asked for; `Take` makes the rest's bytes from their row's colour.
  Raster(int width, int height, const std::function<Color(float y)>& row);
  int width() const { return w_; }
  int height() const { return h_; }

  void Clear(Color c);
  /// Fills the shape `d` within the box lo..hi (pixels) with `c` (or `paint`). `d` must change
  /// no faster than the point moves (true distances, and their min, max and offsets are): far
  /// from the edge it is asked once per block of pixels. See `SetSteepDistances`.
  void Shape(Distance d, Vec2 lo, Vec2 hi, Color c);
  void Shape(Distance d, Vec2 lo, Vec2 hi, Paint paint);
  /// For shapes whose distance changes faster than the point moves (a gear's teeth, made by
  /// bending the radius with the angle): every pixel asks it.
  void SetSteepDistances(bool steep) { steep_ = steep; }
  /// The same shape's rim: a band `width` pixels wide centred on its edge.
  void Stroke(Distance d, Vec2 lo, Vec2 hi, float width, Color c);

  void Circle(Vec2 c, float r, Color col);
  void Ring(Vec2 c, float r, float width, Color col);
  void Ellipse(Vec2 c, Vec2 radii, Color col, float rotationDeg = 0);
  void RoundRect(Vec2 lo, Vec2 hi, float radius, Color col);
  /// A thick line with round ends.
  void Line(Vec2 a, Vec2 b, float width, Color col);
  /// A line through several points.
  void Polyline(const std::vector<Vec2>& pts, float width, Color col);
  void Polygon(const std::vector<Vec2>& pts, Color col);
  /// Five-pointed star (or `points`) with outer radius `r`, inner `r * inner`.
  void Star(Vec2 c, float r, float inner, Color col, int points = 5, float rotationDeg = 0);
  void Heart(Vec2 c, float size, Color col);

  // Distance functions, for composing shapes.
  static float DCircle(Vec2 p, Vec2 c, float r) {
    const Vec2 q = p - c;
    return std::sqrt(q.x * q.x + q.y * q.y) - r;
  }
  static float DEllipse(Vec2 p, Vec2 c, Vec2 radii, float rotationDeg);
  static float DRoundRect(Vec2 p, Vec2 lo, Vec2 hi, float radius);
  static float DSegment(Vec2 p, Vec2 a, Vec2 b);
  static float DPolygon(Vec2 p, const std::vector<Vec2>& pts);
  static std::vector<Vec2> StarPoints(Vec2 c, float r, float inner, int points, float rotDeg);
  static std::vector<Vec2> HeartPoints(Vec2 c, float size);

  /// `DPolygon` of one polygon, to the bit, asked many times: a polygon of many points (a
  /// heart's 96) keeps, for each square of 8 x 8 pixels around it, the few edges that can be
  /// nearest there, so a point near it walks those instead of every edge. Made on first use,
  /// square by square; copies the points.
  class PolygonDistance {
   public:
    explicit PolygonDistance(std::vector<Vec2> pts);
    float operator()(Vec2 p) const;

   private:
    struct Edge {
      Vec2 a, e;     // from point i (a) towards point i - 1 (e is their difference)
      float ee;      // e . e, never below 1e-9
      float toY;     // point i - 1's y
      float y0, y1;  // the edge's lowest and highest y
    };
    float Walk(Vec2 p, const uint16_t* near, size_t nearCount, const uint16_t* across,
               size_t acrossCount) const;
    const std::vector<uint16_t>& Cell(int cx, int cy) const;
    std::vector<Vec2> pts_;
    std::vector<Edge> edges_;
    // The squares (none for a polygon of few points), each square's nearest edges once asked,
    // and each row of squares' edges that reach into its rows of pixels.
    Vec2 origin_;
    int cols_ = 0, rows_ = 0;
    mutable std::vector<std::vector<uint16_t>> near_;
    mutable std::vector<char> built_;
    std::vector<std::vector<uint16_t>> across_;
  };

  /// Turns the picture to grey (luminance), lifted towards white by `lighten` 0..1.
  void Greyscale(float lighten);
  /// The finished picture.
  engine::Bitmap Take();
  /// Every pixel, straight RGBA 0..1, rows top-down.
  const FloatPixels& pixels() const;

 private:
  template <class P>
  void Fill(Distance d, Vec2 lo, Vec2 hi, const P& paint);
  // A gradient's picture: writes its row colours into the blocks of pixels x0..x1, y0..y1 that
  // have none yet.
  void Write(int x0, int y0, int x1, int y1) const;
  // Blends `c` over the pixel at `p` with coverage `cov` (0..1]. A full cover of an opaque colour
  // is the colour itself, as the blend's sums come out for it, without them.
  static void Blend(float* p, Color c, float cov) {
    if (cov >= 1 && c.a >= 1) {
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 1;
      return;
    }
    const float a = engine::Clamp01(c.a * cov);
    if (a <= 0) return;
    const float outA = a + p[3] * (1 - a);
    if (outA <= 1e-6f) return;
    p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / outA;
    p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / outA;
    p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / outA;
    p[3] = outA;
  }
  int w_, h_;
  bool steep_ = false;
  // Straight RGBA, 0..1; a gradient's picture keeps its row colours and which blocks of 8 x 8
  // pixels hold theirs (the others' floats are not written yet).
  mutable FloatPixels px_;
  std::vector<Color> rows_;
  mutable std::vector<uint8_t> written_;
  int blocksAcross_ = 0;
};

/// Colour helpers shared by the art.
engine::Color Shade(engine::Color c, float k);  // k < 1 darker, > 1 lighter (towards white)
engine::Color WithAlpha(engine::Color c, float a);
engine::Color Hex(unsigned rgb);
