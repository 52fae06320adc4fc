// The rasterizer's shapes, drawn a block of pixels at a time where the distance allows it, come
// out exactly as they do with the distance asked at every pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/art/Raster.hpp"

namespace {

using engine::Color;
using engine::Vec2;

struct ShapeCase {
  const char* name;
  int width, height;
  std::function<void(Raster&)> draw;
};

std::vector<float> Drawn(const ShapeCase& c, bool steep) {
  Raster r(c.width, c.height);
  r.Clear(Color{0.1f, 0.2f, 0.3f, 0.5f});
  r.SetSteepDistances(steep);
  c.draw(r);
  return r.pixels();
}

}  // namespace

TEST(Raster, BlocksDrawThePixelsEveryPixelWouldDraw) {
  const Color red{0.9f, 0.1f, 0.1f, 1}, ink{0.1f, 0.1f, 0.1f, 0.8f};
  const std::vector<ShapeCase> cases = {
      {"a circle much larger than a block", 128, 128,
       [&](Raster& r) {
         r.Shape(
             [](Vec2 p) {
               return Raster::DCircle(p, {64, 64}, 50);
             },
             {14, 14}, {114, 114}, red);
       }},
      {"a circle smaller than a block", 32, 32,
       [&](Raster& r) {
         r.Shape(
             [](Vec2 p) {
               return Raster::DCircle(p, {13.3f, 17.8f}, 2.2f);
             },
             {11, 15}, {16, 20}, red);
       }},
      {"a long thin rotated ellipse", 100, 60,
       [&](Raster& r) {
         r.Shape(
             [](Vec2 p) {
               return Raster::DEllipse(p, {50, 30}, {40, 3}, 23);
             },
             {0, 0}, {100, 60}, red);
       }},
      {"a heart of many edges, with a gradient", 128, 128,
       [&](Raster& r) {
         auto pts = Raster::HeartPoints({64, 66}, 100);
         r.Shape([&](Vec2 p) { return Raster::DPolygon(p, pts); }, {10, 12}, {118, 116},
                 [](Vec2 p) {
                   return Color{p.x / 128, p.y / 128, 0.5f, 1};
                 });
       }},
      {"a round rectangle cut by the picture's edges", 37, 29,
       [&](Raster& r) {
         r.Shape(
             [](Vec2 p) {
               return Raster::DRoundRect(p, {-5, 3}, {41, 33}, 9);
             },
             {-5, 3}, {41, 33}, red);
       }},
      {"a stroked ring, see-through", 90, 70,
       [&](Raster& r) {
         r.Stroke(
             [](Vec2 p) {
               return Raster::DCircle(p, {45, 35}, 30);
             },
             {15, 5}, {75, 65}, 3.5f, ink);
       }},
      {"a shape in a box wider than itself, not a block's multiple", 77, 53,
       [&](Raster& r) {
         r.Shape(
             [](Vec2 p) {
               return std::max(Raster::DCircle(p, {40, 26}, 20), 26 - p.y);
             },
             {0, 0}, {77, 53}, red);
       }},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> everyPixel = Drawn(c, true);
    const std::vector<float> blocks = Drawn(c, false);
    ASSERT_EQ(blocks.size(), everyPixel.size());
    size_t differ = 0, painted = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (blocks[i] != everyPixel[i]) ++differ;
      if (i % 4 == 3 && everyPixel[i] != 0.5f) ++painted;
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_GT(painted, 0u) << "the case draws nothing";
  }
}
