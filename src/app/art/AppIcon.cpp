/*
 * Paints the icon back to front on a 512 pixel canvas and then scales it to the size asked for.
 * Shapes are signed distance functions, negative inside, handed to the raster with a box and a
 * colour. The layers that belong to the card go through CardFrame, so they tilt together, while
 * the backdrop and the star use plain canvas coordinates. Reduce comes last because the layout
 * numbers hold just for the 512 pixel design.
 */
#include "app/art/AppIcon.hpp"

#include <algorithm>
#include <cmath>

#include "app/art/Palette.hpp"
#include "app/art/Raster.hpp"

using engine::Bitmap;
using engine::Color;
using engine::Vec2;

namespace {

// Everything is laid out on a 512 pixel square and then scaled to the size asked for.
constexpr int kDesign = 512;
constexpr Vec2 kCardCentre{256, 262};
// The card spans 138 to 374 across and 114 to 410 down before its tilt. With the 8 pixel rim its
// rounded corners reach at most about 191 pixels from the icon's middle, within the 204.8 of a
// mask's 40 % circle, so there is little room for a larger card.
constexpr Vec2 kCardHalf{118, 148};
constexpr float kCardTiltDeg = -6;

// A point of the icon in the card's own upright frame.
Vec2 CardFrame(Vec2 p) {
  // The inverse of the tilt: a canvas point is turned back by 6 degrees so that callers can test
  // it against an upright card.
  const float a = -kCardTiltDeg * engine::kDeg2Rad;
  const Vec2 d = p - kCardCentre;
  return kCardCentre +
         Vec2{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
}

float DCard(Vec2 p, float grow) {
  // The corner radius grows with the box, 30 to 38 for the rim, which keeps the rim's width even
  // round the corners.
  return Raster::DRoundRect(CardFrame(p), kCardCentre - kCardHalf - Vec2{grow, grow},
                            kCardCentre + kCardHalf + Vec2{grow, grow}, 30 + grow);
}

// Bilinear sample of straight-alpha RGBA.
Color Sample(const Bitmap& b, Vec2 uv) {
  const float x = std::clamp(uv.x * b.width - 0.5f, 0.0f, b.width - 1.0f);
  const float y = std::clamp(uv.y * b.height - 0.5f, 0.0f, b.height - 1.0f);
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, b.width - 1), y1 = std::min(y0 + 1, b.height - 1);
  const float fx = x - x0, fy = y - y0;
  float sum[4] = {0, 0, 0, 0};
  const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
  const float wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const uint8_t* px = &b.rgba[(static_cast<size_t>(ys[j]) * b.width + xs[i]) * 4];
      // Colours are summed weighted by alpha and divided by it again at the end, so a transparent
      // neighbour does not darken the face's edge.
      const float w = wx[i] * wy[j], a = px[3] / 255.0f;
      for (int c = 0; c < 3; ++c)
        sum[c] += w * a * px[c] / 255.0f;
      sum[3] += w * a;
    }
  if (sum[3] <= 1e-6f) return Color::Clear();
  return {sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], sum[3]};
}

// Area-weighted reduction (premultiplied), so thin outlines stay even at small sizes.
Bitmap Reduce(const Bitmap& src, int size) {
  if (size == src.width) return src;
  Bitmap out;
  out.width = out.height = size;
  out.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  // One step serves both axes, so the source has to be square. At size 180 it is 2.84: the first
  // output pixel takes source columns 0 and 1 whole and 0.84 of column 2.
  const double step = static_cast<double>(src.width) / size;
  for (int oy = 0; oy < size; ++oy)
    for (int ox = 0; ox < size; ++ox) {
      const double x0 = ox * step, x1 = x0 + step, y0 = oy * step, y1 = y0 + step;
      double sum[4] = {0, 0, 0, 0}, area = 0;
      for (int sy = static_cast<int>(y0); sy < std::min<int>(src.height, std::ceil(y1)); ++sy) {
        const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        for (int sx = static_cast<int>(x0); sx < std::min<int>(src.width, std::ceil(x1)); ++sx) {
          const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
          if (w <= 0) continue;
          const uint8_t* px = &src.rgba[(static_cast<size_t>(sy) * src.width + sx) * 4];
          const double a = px[3] / 255.0;
          for (int c = 0; c < 3; ++c)
            sum[c] += w * a * px[c];
          sum[3] += w * a;
          area += w;
        }
      }
      uint8_t* o = &out.rgba[(static_cast<size_t>(oy) * size + ox) * 4];
      if (area <= 0 || sum[3] <= 1e-9) continue;
      for (int c = 0; c < 3; ++c)
        o[c] = static_cast<uint8_t>(std::lround(std::clamp(sum[c] / sum[3], 0.0, 255.0)));
      o[3] = static_cast<uint8_t>(std::lround(std::clamp(sum[3] / area * 255.0, 0.0, 255.0)));
    }
  return out;
}

}  // namespace

Bitmap AppIcon::Draw(const PictureArt& art, int size, Shape shape) {
  size = std::clamp(size, 16, 1024);
  Raster r(kDesign, kDesign);
  const Color dusk = Hex(kDusk);
  const Color glow = Shade(Palette::kPurple, 0.62f);
  // The backdrop: dusk, lighter towards the top, as the page is behind the game.
  const auto backdrop = [&](Vec2 p) {
    return Lerp(glow, dusk, std::clamp(p.y / kDesign, 0.f, 1.f));
  };
  if (shape == Shape::FullBleed) {
    // A constant distance far below zero puts the whole canvas inside the shape.
    r.Shape([](Vec2) { return -1000.0f; }, {0, 0}, {kDesign, kDesign}, backdrop);
  } else {
    r.Shape(
        [](Vec2 p) {
          return Raster::DRoundRect(p, {8, 8}, {504, 504}, 104);
        },
        {0, 0}, {kDesign, kDesign}, backdrop);
  }

  const Vec2 lo = kCardCentre - Vec2{200, 200}, hi = kCardCentre + Vec2{200, 200};
  // A soft shadow under the card, then the card itself with the game's ink rim.
  r.Shape([](Vec2 p) { return DCard(p - Vec2{6, 12}, 2) / 6; }, lo, hi, Color{0, 0, 0, 0.28f});
  r.Shape([](Vec2 p) { return DCard(p, 8); }, lo, hi, Palette::kInk);
  r.Shape([](Vec2 p) { return DCard(p, 0); }, lo, hi, Palette::kPaper);

  // The face in the card's upper part, tilted with it.
  const Vec2 faceCentre{256, 222};
  const float faceRadius = 92;
  // Without a portrait the card stays blank there. Sampling goes through CardFrame too, so the
  // picture tilts with its circle: q.x from -92 to 92 maps to 0 to 1 across the portrait.
  if (auto face = art.Draw(std::string("portrait:") + kCharacter)) {
    r.Shape([&](Vec2 p) { return Raster::DCircle(CardFrame(p), faceCentre, faceRadius); }, lo, hi,
            [&](Vec2 p) {
              const Vec2 q = CardFrame(p) - faceCentre;
              return Sample(*face, {0.5f + q.x / (2 * faceRadius), 0.5f + q.y / (2 * faceRadius)});
            });
  }
  // The name line under the face.
  r.Shape(
      [](Vec2 p) {
        return Raster::DRoundRect(CardFrame(p), {176, 338}, {336, 364}, 13);
      },
      lo, hi, WithAlpha(Palette::kInk, 0.78f));
  r.Shape(
      [](Vec2 p) {
        return Raster::DRoundRect(CardFrame(p), {200, 378}, {312, 394}, 8);
      },
      lo, hi, WithAlpha(Palette::kInk, 0.3f));

  // A gold star on the card's corner: the reward for a level solved.
  const std::vector<Vec2> star = Raster::StarPoints({340, 146}, 44, 0.48f, 5, -10);
  // Subtracting 7 from the distance grows the star by 7 pixels for the ink rim, and the gold star
  // is painted over it.
  r.Shape([&](Vec2 p) { return Raster::DPolygon(p, star) - 7; }, {280, 86}, {400, 206},
          Palette::kInk);
  r.Polygon(star, Palette::kGold);
  return Reduce(r.Take(), size);
}
