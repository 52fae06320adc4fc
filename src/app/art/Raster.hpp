// A small anti-aliased painter into an RGBA bitmap: the game's pictures are drawn with it.
#pragma once

#include <functional>
#include <vector>

#include "platform/Renderer.hpp"

/// Shapes are given by signed distance (pixels, negative inside) and blended "over" what is
/// there, with one pixel of soft edge. Coordinates are pixels, origin top-left, y down.
class Raster {
 public:
  using Vec2 = engine::Vec2;
  using Color = engine::Color;
  /// Distance from a point to the shape's edge in pixels, negative inside.
  using Distance = std::function<float(Vec2)>;
  /// Colour at a point (gradients).
  using Paint = std::function<Color(Vec2)>;

  Raster(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }

  void Clear(Color c);
  /// Replaces every pixel with its row's colour, `row(y)` at the row's centre (a vertical
  /// gradient as a first layer, a row at a time).
  void FillRows(const std::function<Color(float y)>& row);
  /// Fills the shape `d` within the box lo..hi (pixels) with `c` (or `paint`). `d` must change
  /// no faster than the point moves (true distances, and their min, max and offsets are): far
  /// from the edge it is asked once per block of pixels. See `SetSteepDistances`.
  void Shape(const Distance& d, Vec2 lo, Vec2 hi, Color c);
  void Shape(const Distance& d, Vec2 lo, Vec2 hi, const Paint& paint);
  /// For shapes whose distance changes faster than the point moves (a gear's teeth, made by
  /// bending the radius with the angle): every pixel asks it.
  void SetSteepDistances(bool steep) { steep_ = steep; }
  /// The same shape's rim: a band `width` pixels wide centred on its edge.
  void Stroke(const Distance& d, Vec2 lo, Vec2 hi, float width, Color c);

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
  static float DCircle(Vec2 p, Vec2 c, float r);
  static float DEllipse(Vec2 p, Vec2 c, Vec2 radii, float rotationDeg);
  static float DRoundRect(Vec2 p, Vec2 lo, Vec2 hi, float radius);
  static float DSegment(Vec2 p, Vec2 a, Vec2 b);
  static float DPolygon(Vec2 p, const std::vector<Vec2>& pts);
  static std::vector<Vec2> StarPoints(Vec2 c, float r, float inner, int points, float rotDeg);
  static std::vector<Vec2> HeartPoints(Vec2 c, float size);

  /// Turns the picture to grey (luminance), lifted towards white by `lighten` 0..1.
  void Greyscale(float lighten);
  /// The finished picture.
  engine::Bitmap Take();
  const std::vector<float>& pixels() const { return px_; }

 private:
  void Blend(int x, int y, Color c, float coverage);
  int w_, h_;
  bool steep_ = false;
  std::vector<float> px_;  // straight RGBA, 0..1
};

/// Colour helpers shared by the art.
engine::Color Shade(engine::Color c, float k);  // k < 1 darker, > 1 lighter (towards white)
engine::Color WithAlpha(engine::Color c, float a);
engine::Color Hex(unsigned rgb);
