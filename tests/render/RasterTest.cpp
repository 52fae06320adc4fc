// The rasterizer's shapes, drawn a block of pixels at a time where the distance allows it, come
// out exactly as they do with the distance asked at every pixel; its short cuts (a polygon's
// nearby edges, an ellipse's turn worked out once, an opaque cover, the bytes of a run of equal
// pixels) give the same bits as the plain sums they stand for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/art/Raster.hpp"

namespace {

using engine::Color;
using engine::Vec2;

// The draw functions may hold references to colours in the test's body, so a case must not outlive
// the test that builds it.
struct ShapeCase {
  const char* name;
  int width, height;
  std::function<void(Raster&)> draw;
};

std::vector<float> Drawn(const ShapeCase& c, bool steep) {
  Raster r(c.width, c.height);
  r.Clear(Color{0.1f, 0.2f, 0.3f, 0.5f});
  // Set before drawing, as it decides how the shapes that follow are worked out: true asks the
  // distance at every pixel, false allows whole blocks to be settled at once.
  r.SetSteepDistances(steep);
  c.draw(r);
  const auto& px = r.pixels();
  // Copied out, because the pixels belong to the Raster, which ends with this function.
  return {px.begin(), px.end()};
}

// The painter as plainly as it can be written: one distance at every pixel's centre, and "over"
// blended with a division for every pixel.
struct PlainPainter {
  // This is the reference the rasterizer is measured against, so it should stay free of short
  // cuts. Pixels are four floats each, row by row, so pixel (x, y) starts at (y * w + x) * 4.
  int w, h;
  std::vector<float> px;
  PlainPainter(int width, int height, Color clear) : w(width), h(height) {
    px.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = clear.r;
      px[i + 1] = clear.g;
      px[i + 2] = clear.b;
      px[i + 3] = clear.a;
    }
  }
  void Shape(const std::function<float(Vec2)>& d, Color c) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Coverage fades over one pixel around the outline: a centre half a pixel or more inside
        // gives 1, one on the outline 0.5, and one half a pixel or more outside 0.
        const float cov = engine::Clamp01(0.5f - d({x + 0.5f, y + 0.5f}));
        const float a = engine::Clamp01(c.a * cov);
        // An uncovered pixel must keep its exact bits. Blending it with a = 0 would multiply and
        // divide by its own alpha, which can change the last bit.
        if (a <= 0) continue;
        float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        // Paint of alpha 0.5 over a pixel of alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
        const float outA = a + p[3] * (1 - a);
        if (outA <= 1e-6f) continue;
        // The results are compared bit for bit, so the order of these operations matters: an
        // equivalent formula may round differently.
        p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / outA;
        p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / outA;
        p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / outA;
        // Written last, since the three colour sums above still need the old alpha.
        p[3] = outA;
      }
  }
};

template <class A, class B>
size_t BitsThatDiffer(const A& a, const B& b) {
  // The larger size is never zero when the sizes differ, so a mismatch cannot pass as "no
  // difference".
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t n = 0;
  // Counts values, not single bits. Comparing the bytes tells 0.0 from -0.0, which == would take
  // as equal; it needs both containers to hold floats.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) ++n;
  return n;
}

// A polygon of `n` points around a wobbly circle (many short edges, some of them turning back).
std::vector<Vec2> Wobbly(Vec2 c, float r, int n) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) {
    const float t = 2 * engine::kPi * i / n;
    // Seven waves around the circle move the radius between 0.8 and 1.2 times r: for r = 40,
    // between 32 and 48.
    const float rr = r * (1 + 0.2f * std::sin(7 * t));
    pts.push_back({c.x + std::cos(t) * rr, c.y + std::sin(t) * rr});
  }
  return pts;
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
         // The rectangle runs from -5 to 41 across a picture 37 wide and from 3 to 33 down one 29
         // high, so it is cut on the left, the right and at the bottom.
         r.Shape(
             [](Vec2 p) {
               return Raster::DRoundRect(p, {-5, 3}, {41, 33}, 9);
             },
             {-5, 3}, {41, 33}, red);
       }},
      {"a stroked ring, see-through", 90, 70,
       [&](Raster& r) {
         // The box is that of the circle itself, 15 to 75 across, while half of the stroke's
         // width, 1.75 pixels, lies outside the circle.
         r.Stroke(
             [](Vec2 p) {
               return Raster::DCircle(p, {45, 35}, 30);
             },
             {15, 5}, {75, 65}, 3.5f, ink);
       }},
      {"a shape in a box wider than itself, not a block's multiple", 77, 53,
       [&](Raster& r) {
         // The larger of two distances is the overlap of two shapes, here the half of the circle
         // with y above 26. It still changes no faster than the point moves, which settling whole
         // blocks from one distance depends on.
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
      // The alpha starts at 0.5 and both paints raise it, red to 1 and ink at full cover to 0.9,
      // so a changed alpha marks a painted pixel.
      if (i % 4 == 3 && everyPixel[i] != 0.5f) ++painted;
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_GT(painted, 0u) << "the case draws nothing";
  }
}

TEST(Raster, APolygonsNearbyEdgesGiveTheDistanceOfEveryEdge) {
  struct Case {
    const char* name;
    std::vector<Vec2> pts;
  };
  std::vector<Vec2> repeated = Raster::HeartPoints({40, 40}, 50);
  repeated.insert(repeated.begin() + 10, repeated[10]);  // an edge of no length
  // Three more copies of one point make three edges without length in a row. Projecting onto such
  // an edge would divide by zero unless it is handled.
  repeated.insert(repeated.begin() + 30, 3, repeated[30]);
  const std::vector<Case> cases = {
      {"a heart of 96 points", Raster::HeartPoints({64, 66}, 100)},
      {"a small heart, its squares wider than its edges", Raster::HeartPoints({20, 20}, 26)},
      {"a star of 10 points", Raster::StarPoints({30, 30}, 20, 0.45f, 5, 13)},
      {"a tiny star, smaller than a square", Raster::StarPoints({10.3f, 9.7f}, 4, 0.4f, 5, 31)},
      {"a wobbly circle of 120 points", Wobbly({60, 50}, 40, 120)},
      {"a heart with repeated points", repeated},
      {"a triangle (few points: every edge)", {{5, 5}, {50, 12}, {20, 40}}},
      {"a star through itself", {{30, 2}, {48, 56}, {2, 22}, {58, 22}, {12, 56}}},
      {"points on the squares' own lines",
       {{0, 0}, {8, 0}, {16, 8}, {16, 16}, {8, 24}, {0, 16}, {-8, 8}, {-8, 0}, {-4, -8}, {4, -8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built once for each polygon and then asked at every point, so whatever it prepares has to
    // hold for points near and far alike.
    const Raster::PolygonDistance fast(c.pts);
    // The bounds start from the first point, so a case needs at least one.
    Vec2 lo = c.pts[0], hi = c.pts[0];
    for (Vec2 p : c.pts) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Points half a pixel apart from well outside the squares (which reach 24 pixels out)
    // to the middle, the polygon's own points among them.
    size_t differ = 0, asked = 0, inside = 0;
    // A margin of 30 goes 6 pixels beyond the reach of the squares, so the answers out there are
    // compared as well.
    for (float y = lo.y - 30; y <= hi.y + 30; y += 0.5f)
      for (float x = lo.x - 30; x <= hi.x + 30; x += 0.5f) {
        const float want = Raster::DPolygon({x, y}, c.pts), got = fast({x, y});
        if (std::memcmp(&want, &got, sizeof want) != 0) ++differ;
        ++asked;
        // The distance is negative inside the outline. Without such points a case would only test
        // the outside.
        if (want < 0) ++inside;
      }
    // The half-pixel grid may miss the corners, where two edges are equally near, so each corner
    // is asked exactly.
    for (Vec2 p : c.pts) {
      const float want = Raster::DPolygon(p, c.pts), got = fast(p);
      EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << p.x << ", " << p.y;
    }
    EXPECT_EQ(differ, 0u) << "of " << asked;
    EXPECT_GT(inside, 0u) << "the case has no inside";
  }
}

TEST(Raster, ShapesDrawTheBitsOfThePlainSums) {
  // The members draw and plain must describe the same shapes in the same order, as painting one
  // see-through colour over another depends on which comes first.
  struct Case {
    const char* name;
    int width, height;
    Color clear;
    std::function<void(Raster&)> draw;
    std::function<void(PlainPainter&)> plain;
  };
  const Color red{0.9f, 0.1f, 0.15f, 1}, glass{0.2f, 0.7f, 0.9f, 0.55f};
  const Color cleared{0.1f, 0.2f, 0.3f, 0.5f}, none{0, 0, 0, 0}, opaque{0.4f, 0.3f, 0.7f, 1};
  // These outlines serve the plain side only; their centre, size and turn have to match the Heart
  // and Star calls in the cases below.
  const auto heart = Raster::HeartPoints({40, 42}, 64);
  const auto star = Raster::StarPoints({30, 30}, 22, 0.45f, 5, 17);
  const std::vector<Case> cases = {
      {"an opaque heart over see-through", 80, 80, cleared,
       [&](Raster& r) {
         r.Heart({40, 42}, 64, red);
       },
       [&](PlainPainter& p) { p.Shape([&](Vec2 q) { return Raster::DPolygon(q, heart); }, red); }},
      {"a see-through star over an opaque picture", 60, 60, opaque,
       [&](Raster& r) {
         r.Star({30, 30}, 22, 0.45f, glass, 5, 17);
       },
       [&](PlainPainter& p) { p.Shape([&](Vec2 q) { return Raster::DPolygon(q, star); }, glass); }},
      {"an opaque star on nothing", 60, 60, none,
       [&](Raster& r) {
         r.Star({30, 30}, 22, 0.45f, red, 5, 17);
       },
       [&](PlainPainter& p) { p.Shape([&](Vec2 q) { return Raster::DPolygon(q, star); }, red); }},
      {"turned ellipses, thin and round", 70, 50, cleared,
       [&](Raster& r) {
         r.Ellipse({35, 25}, {30, 4}, red, 37);
         r.Ellipse({20, 20}, {6, 3}, glass, 151);
         // Equal radii make this a circle that no turn can change, yet the turned sums must still
         // come out with the same bits.
         r.Ellipse({50, 30}, {9, 9}, glass, -80);
       },
       [&](PlainPainter& p) {
         p.Shape([](Vec2 q) { return Raster::DEllipse(q, {35, 25}, {30, 4}, 37); }, red);
         p.Shape([](Vec2 q) { return Raster::DEllipse(q, {20, 20}, {6, 3}, 151); }, glass);
         p.Shape([](Vec2 q) { return Raster::DEllipse(q, {50, 30}, {9, 9}, -80); }, glass);
       }},
      {"a thick line and a ring over each other", 64, 64, none,
       [&](Raster& r) {
         r.Line({8, 10}, {55, 50}, 9, red);
         r.Ring({32, 32}, 20, 5, glass);
       },
       [&](PlainPainter& p) {
         // A line of width 9 is everything within 4.5 of the segment.
         p.Shape([](Vec2 q) { return Raster::DSegment(q, {8, 10}, {55, 50}) - 4.5f; }, red);
         // A ring of radius 20 and width 5 covers the distances from 17.5 to 22.5 from its centre.
         p.Shape([](Vec2 q) { return std::fabs(Raster::DCircle(q, {32, 32}, 20)) - 2.5f; }, glass);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Raster r(c.width, c.height);
    r.Clear(c.clear);
    c.draw(r);
    PlainPainter plain(c.width, c.height, c.clear);
    c.plain(plain);
    EXPECT_EQ(BitsThatDiffer(r.pixels(), plain.px), 0u);
    // Compared with a painter that only cleared its picture, to prove that the case paints
    // something; two untouched pictures would agree as well.
    EXPECT_GT(BitsThatDiffer(plain.px, PlainPainter(c.width, c.height, c.clear).px), 0u)
        << "the case draws nothing";
  }
}

TEST(Raster, TheBytesAreTheChannelsRoundedHalfAwayFromZero) {
  // Values on either side of each byte's halfway point, the ends and beyond them; pixels in runs
  // of equal ones, and pixels that differ from the one before in one channel only.
  std::vector<float> values = {0.0f, 1.0f, -0.3f, 1.7f, 0.5f / 255, 254.5f / 255};
  // There are 255 halfway points between the 256 byte values. Each adds four entries, which with
  // the six above makes 1026 values and a picture 4104 pixels wide.
  for (int k = 0; k < 255; ++k) {
    const float half = (k + 0.5f) / 255;
    values.push_back(half);
    // For k = 127 the halfway value is exactly 0.5, and 0.5 * 255 = 127.5 rounds up to 128, while
    // the next float below it must give 127.
    values.push_back(std::nextafter(half, 0.0f));
    values.push_back(std::nextafter(half, 1.0f));
    values.push_back(k / 255.0f);
  }
  const int n = static_cast<int>(values.size());
  const int w = 4 * n;
  Raster r(w, 1);
  r.Clear(Color{0.25f, 0.5f, 0.75f, 1});
  r.SetSteepDistances(true);  // each pixel's own test below is no true distance
  std::vector<float> want(static_cast<size_t>(w) * 4);
  for (int x = 0; x < w; ++x) {
    // Every fourth pixel the table's value in one channel, the rest of the run as cleared.
    const int i = x / 4, channel = i % 3;
    Color c{0.25f, 0.5f, 0.75f, 1};
    // For x = 7 the table index is 1 and the channel green, so that pixel gets values[1] = 1.0,
    // while pixels 4 to 6 keep the cleared colour and form the run before it.
    if (x % 4 == 3) (channel == 0 ? c.r : channel == 1 ? c.g : c.b) = values[i];
    // The answer jumps from -10 at this pixel's centre to 10 at any other, so the pixel is covered
    // fully and its neighbours not at all.
    r.Shape([x](Vec2 p) { return std::fabs(p.x - (x + 0.5f)) < 0.25f ? -10.0f : 10.0f; },
            {static_cast<float>(x), 0}, {x + 1.0f, 1}, c);
    // Opaque paint at full cover replaces the colour, so the expected floats are the paint itself.
    // Values such as -0.3 and 1.7 stay unclamped here and are only limited when bytes are made.
    want[x * 4] = c.r;
    want[x * 4 + 1] = c.g;
    want[x * 4 + 2] = c.b;
    want[x * 4 + 3] = 1;
  }
  ASSERT_EQ(BitsThatDiffer(r.pixels(), want), 0u) << "the table's pixels are not as set";
  const engine::Bitmap b = r.Take();
  ASSERT_EQ(b.rgba.size(), want.size());
  size_t differ = 0;
  // The standard lround rounds halves away from zero, so it serves as the plain rule that the byte
  // conversion has to match.
  for (size_t i = 0; i < want.size(); ++i)
    if (b.rgba[i] != std::lround(engine::Clamp01(want[i]) * 255)) ++differ;
  EXPECT_EQ(differ, 0u);
}

TEST(Raster, AGradientsPixelsAndBytesAreItsRowsUnderItsShapes) {
  // Rows of see-through and opaque colours, shapes that meet the picture's edges and each
  // other, and blocks no shape reaches (their bytes come from the row's colour alone).
  const auto row = [](float y) {
    // The rows grow from alpha 0.25625 at y = 0.5 to 0.61875 at y = 29.5 and are opaque from row
    // 30 on, so shapes meet both kinds of ground.
    return Color{y / 70, 1 - y / 70, 0.5f, y < 30 ? 0.25f + y / 80 : 1.0f};
  };
  const Color red{0.9f, 0.1f, 0.15f, 1}, glass{0.2f, 0.7f, 0.9f, 0.55f};
  const auto draw = [&](Raster& r) {
    r.Ellipse({10, 12}, {9, 4}, glass, 30);
    r.Star({40, 40}, 12, 0.45f, red, 5, 10);
    r.Circle({44, 46}, 6, glass);
    // Centred outside the picture: only the part up to x = 3 shows, and the circle also passes the
    // bottom edge at 70.
    r.Circle({-2, 68}, 5, red);
  };
  // Must list the same shapes in the same order as draw above, because they overlap.
  const auto plainDraw = [&](PlainPainter& p) {
    const auto star = Raster::StarPoints({40, 40}, 12, 0.45f, 5, 10);
    p.Shape([](Vec2 q) { return Raster::DEllipse(q, {10, 12}, {9, 4}, 30); }, glass);
    p.Shape([&](Vec2 q) { return Raster::DPolygon(q, star); }, red);
    p.Shape([](Vec2 q) { return Raster::DCircle(q, {44, 46}, 6); }, glass);
    p.Shape([](Vec2 q) { return Raster::DCircle(q, {-2, 68}, 5); }, red);
  };
  const int w = 61, h = 70;  // not a whole number of blocks either way
  PlainPainter plain(w, h, Color{});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The colour is asked at the middle of the row, y + 0.5, the same point at which shapes are
      // measured.
      const Color c = row(y + 0.5f);
      float* p = &plain.px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  // Copied before the shapes are painted, to show afterwards that they changed something.
  const std::vector<float> rowsOnly = plain.px;
  plainDraw(plain);
  ASSERT_GT(BitsThatDiffer(plain.px, rowsOnly), 0u) << "the shapes draw nothing";

  Raster taken(w, h, row);
  draw(taken);
  // Taken without asking for pixels() first, so the bytes must come out right even where the
  // gradient's floats were never requested.
  const engine::Bitmap b = taken.Take();
  ASSERT_EQ(b.rgba.size(), plain.px.size());
  size_t bytesDiffer = 0;
  for (size_t i = 0; i < b.rgba.size(); ++i)
    if (b.rgba[i] != std::lround(engine::Clamp01(plain.px[i]) * 255)) ++bytesDiffer;
  EXPECT_EQ(bytesDiffer, 0u);

  // A fresh raster with the same drawing, so that this check of the floats does not depend on what
  // Take() did to the first one.
  Raster asked(w, h, row);
  draw(asked);
  EXPECT_EQ(BitsThatDiffer(asked.pixels(), plain.px), 0u);
  // Grey, from a gradient whose pixels were never all asked for.
  Raster grey(w, h, row);
  draw(grey);
  grey.Greyscale(0.25f);
  for (size_t i = 0; i < plain.px.size(); i += 4) {
    float l = 0.3f * plain.px[i] + 0.59f * plain.px[i + 1] + 0.11f * plain.px[i + 2];
    // Lifts the grey a quarter of the way to white: 0.4 becomes 0.4 + 0.6 * 0.25 = 0.55, and white
    // stays 1.
    l = l + (1 - l) * 0.25f;
    // Overwrites the reference in place and leaves alpha alone, so this has to come after the
    // comparisons that need the coloured picture.
    plain.px[i] = plain.px[i + 1] = plain.px[i + 2] = l;
  }
  EXPECT_EQ(BitsThatDiffer(grey.pixels(), plain.px), 0u);
}
