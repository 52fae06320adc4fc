/*
 * Draws the game's pictures in code and hands them out by name. Draw picks a source from the shape
 * of the name: a .png file under the data folder, a portrait, an icon, a pack scene or, failing
 * those, an interface piece; a name it can't resolve gives null. Portraits need their character
 * registered first, through one of the methods that fill characters_, the table Draw looks ids up
 * in. The drawing helpers paint back to front on a Raster whose y grows downwards, and Finish
 * turns the result into a shared bitmap. Shapes are distance functions, negative inside, so
 * std::min joins two shapes, std::max keeps their overlap, and subtracting a number grows a shape.
 */
#include "app/art/PictureArt.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/art/Palette.hpp"
#include "app/art/Raster.hpp"
#include "platform/FileText.hpp"

using engine::Bitmap;
using engine::Color;
using engine::Vec2;

namespace {

// ---- shared drawing habits: a cocoa outline under a filled shape, and a soft top highlight ----

void Outlined(Raster& r, Raster::Distance d, Vec2 lo, Vec2 hi, Color fill, float ink = 6,
              Color inkColor = Palette::kInk) {
  // The ink goes down first as the same shape grown by `ink`, and the fill then covers its middle,
  // which leaves a rim. The bounds grow by the same amount, or the rim would be cut off at the
  // box.
  r.Shape([&](Vec2 p) { return d(p) - ink; }, lo - Vec2{ink, ink}, hi + Vec2{ink, ink}, inkColor);
  r.Shape(d, lo, hi, fill);
}

// The band depends on `lo` and `hi` as well as on the shape: it is inset by 8% of the box height
// and ends 42% of the way down. For a box from y 12 to 116 that is an inset of 8.3 pixels and a
// lower edge at about y 55.7, so a loose box moves the highlight.
void Gloss(Raster& r, Raster::Distance d, Vec2 lo, Vec2 hi, float strength = 0.35f) {
  // A lighter band on the upper part of the shape.
  float top = lo.y, h = hi.y - lo.y;
  r.Shape([&](Vec2 p) { return std::max(d(p) + h * 0.08f, p.y - (top + h * 0.42f)); }, lo, hi,
          Color{1, 1, 1, strength});
}

// Takes the bitmap out of the raster, so call it once, after the last drawing step. The same
// border value goes to every side.
std::shared_ptr<Bitmap> Finish(Raster& r, float border = 0) {
  auto b = std::make_shared<Bitmap>(r.Take());
  for (float& v : b->border)
    v = border;
  return b;
}

// FNV-1a over the bytes. Unsigned arithmetic wraps by definition, and a text gives the same number
// on every run, which std::hash doesn't promise; colours picked from it therefore stay put.
unsigned Hash(const std::string& s) {
  unsigned h = 2166136261u;
  for (unsigned char c : s)
    h = (h ^ c) * 16777619u;
  // An empty text skips the loop and returns the starting value, which is still a valid input for
  // a modulo pick.
  return h;
}

// ---- portraits ----

void BackHair(Raster& r, const Appearance& a) {
  // This layer is painted before the head, so what lies behind the face gets covered and the hair
  // shows around it. Styles with no branch here, such as "short" or "spiky", add nothing at the
  // back.
  const Color hc = a.hair;
  const std::string& s = a.hairStyle;
  if (s == "long") {
    r.RoundRect({60, 62}, {196, 236}, 64, hc);
  } else if (s == "bob") {
    r.Shape(
        [](Vec2 p) {
          return Raster::DRoundRect(p, {58, 52}, {198, 190}, 62);
        },
        {58, 52}, {198, 190}, hc);
  } else if (s == "afro") {
    // Fourteen puffs on an oval make the bumpy edge, and the large disc after the loop fills the
    // middle they leave open.
    for (int i = 0; i < 14; ++i) {
      float ang = i * 2 * engine::kPi / 14;
      r.Circle({128 + std::cos(ang) * 74, 108 + std::sin(ang) * 70}, 34, hc);
    }
    r.Circle({128, 108}, 84, hc);
  } else if (s == "curly") {
    // The angle runs from 0.9 pi to 2.1 pi. With y growing downwards that passes over the top of
    // the head, from about (65, 140) on the left to (191, 140) on the right.
    for (int i = 0; i < 12; ++i) {
      float ang = engine::kPi * (0.9f + 1.2f * i / 11);
      r.Circle({128 + std::cos(ang) * 66, 118 + std::sin(ang) * 70}, 22, hc);
    }
    // These puffs carry the curls on down both sides, below where the arc ends.
    for (float y : {130.f, 150.f, 170.f}) {
      r.Circle({64, y}, 18, hc);
      r.Circle({192, y}, 18, hc);
    }
  } else if (s == "ponytail") {
    r.Ellipse({196, 150}, {22, 46}, hc, -20);
    // The hair tie takes its colour from the shirt, slightly darkened, to stand apart from the
    // hair.
    r.Circle({184, 96}, 14, Shade(a.shirt, 0.9f));
  } else if (s == "bun") {
    r.Circle({128, 40}, 30, hc);
  }
}

// Painted over the head but before the brows and eyes, so a low fringe can't hide the face. A
// style name that matches no branch gets the plain cap at the end.
void FrontHair(Raster& r, const Appearance& a) {
  const Color hc = a.hair;
  const std::string& s = a.hairStyle;
  const Vec2 lo{60, 40}, hi{196, 120};
  if (s == "bald") {
    r.Ellipse({72, 112}, {8, 18}, hc);
    r.Ellipse({184, 112}, {8, 18}, hc);
    return;
  }
  if (s == "spiky") {
    // Nine points zigzag from x 66 to 190. Odd ones are valleys at y 62; even ones are tips,
    // highest in the middle: y 30 at i = 4, 42 at i = 2 and 54 at i = 0.
    std::vector<Vec2> pts{{66, 110}};
    for (int i = 0; i <= 8; ++i) {
      float x = 66 + i * 15.5f;
      pts.push_back({x, i % 2 ? 62.f : 30.f + std::fabs(i - 4.0f) * 6});
    }
    pts.push_back({190, 110});
    // The outline returns along y 84, inside the half ellipse drawn next, so spikes and scalp
    // merge without a gap.
    pts.push_back({178, 84});
    pts.push_back({80, 84});
    r.Polygon(pts, hc);
    r.Shape(
        [](Vec2 p) {
          return std::max(Raster::DEllipse(p, {128, 96}, {64, 46}, 0), p.y - 96);
        },
        lo, hi, hc);
    return;
  }
  if (s == "mohawk") {
    r.Shape(
        [](Vec2 p) {
          return Raster::DEllipse(p, {128, 62}, {16, 46}, 0);
        },
        {100, 10}, {156, 110}, hc);
    // Thin darker patches at the temples stand for the shaved sides.
    r.Ellipse({74, 114}, {6, 14}, Shade(hc, 0.9f));
    r.Ellipse({182, 114}, {6, 14}, Shade(hc, 0.9f));
    return;
  }
  if (s == "afro" || s == "curly") {
    for (int i = 0; i < 6; ++i)
      r.Circle({84 + i * 17.6f, 70 + (i % 2) * 6.0f}, 18, hc);
    return;
  }
  // short, bob, long, ponytail, bun: a cap over the forehead with a side parting.
  float depth = s == "short" ? 92 : 98;
  // `depth` is the y where the cap is cut off, so "short" stops 6 pixels higher than the others.
  // The tilted ellipse left of centre is joined on by std::min and makes the parting.
  r.Shape(
      [depth](Vec2 p) {
        float cap = std::max(Raster::DEllipse(p, {128, 100}, {63, 50}, 0), p.y - depth);
        float fringe = Raster::DEllipse(p, {104, 88}, {42, 22}, 18);
        return std::min(cap, fringe);
      },
      lo, hi, hc);
  // Locks beside the face, in front of the ears; the hair from BackHair lies behind the head and
  // can't cover them. They end at y 176 for "bob" and y 210 for "long".
  if (s == "bob" || s == "long")
    for (float x : {68.f, 188.f})
      r.RoundRect({x - 10, 90}, {x + 10, s == "bob" ? 176.f : 210.f}, 10, hc);
}

// Gives one appearance the same colour on every call, so the hat, scarf and headphones of a
// portrait match without the colour being stored.
Color HatColor(const Appearance& a) {
  static const Color options[] = {Palette::kBlue, Palette::kRed, Palette::kPurple, Palette::kGreen,
                                  Palette::kOrange};
  // With any red in the hair colour the pick depends on hair style and accessory, so changing the
  // hat keeps its colour; otherwise the hat's name decides. The three channel differences to the
  // shirt are then added up: kBlue against a shirt of (0.3, 0.6, 0.9) gives 0.01 + 0.04 + 0.03 =
  // 0.08, under 0.3, so gold is used.
  Color c = options[Hash(a.hair.r > 0 ? a.hairStyle + a.accessory : a.hat) % 5];
  // Never the shirt's own colour, so the hat stands out.
  if (std::fabs(c.r - a.shirt.r) + std::fabs(c.g - a.shirt.g) + std::fabs(c.b - a.shirt.b) < 0.3f)
    c = Palette::kGold;
  return c;
}

// A hat name that matches no branch draws nothing. The crown has fixed colours, and the top hat
// uses the picked colour for its band.
void Hat(Raster& r, const Appearance& a) {
  const std::string& h = a.hat;
  const Color c = HatColor(a);
  if (h == "cap") {
    // The dome is an ellipse cut off at y 80. The peak is centred at x 160 rather than 128, which
    // turns the cap to one side.
    r.Shape(
        [](Vec2 p) {
          return std::max(Raster::DEllipse(p, {128, 82}, {66, 50}, 0), p.y - 80);
        },
        {60, 28}, {196, 82}, c);
    r.Ellipse({160, 80}, {62, 11}, Shade(c, 0.8f));
    r.Circle({128, 33}, 6, Shade(c, 0.7f));
  } else if (h == "beanie") {
    r.Shape(
        [](Vec2 p) {
          return std::max(Raster::DEllipse(p, {128, 92}, {66, 62}, 0), p.y - 90);
        },
        {60, 26}, {196, 92}, c);
    r.RoundRect({58, 76}, {198, 98}, 10, Shade(c, 0.8f));
    r.Circle({128, 24}, 14, Palette::kCream);
  } else if (h == "tophat") {
    r.RoundRect({86, 2}, {170, 72}, 6, Palette::kInk);
    r.RoundRect({86, 52}, {170, 64}, 2, c);
    r.Ellipse({128, 74}, {74, 10}, Palette::kInk);
  } else if (h == "bow") {
    Vec2 k{170, 56};
    r.Polygon({k, {k.x - 34, k.y - 22}, {k.x - 34, k.y + 22}}, c);
    r.Polygon({k, {k.x + 34, k.y - 22}, {k.x + 34, k.y + 22}}, c);
    r.Circle(k, 10, Shade(c, 0.8f));
  } else if (h == "crown") {
    // The points run along the zigzag and close straight across the bottom at y 72; the darker
    // band then covers that lower edge.
    std::vector<Vec2> pts{{84, 72},  {84, 30},  {106, 50}, {128, 20},
                          {150, 50}, {172, 30}, {172, 72}};
    r.Polygon(pts, Palette::kGold);
    r.RoundRect({84, 62}, {172, 74}, 3, Palette::kGoldDark);
    r.Circle({128, 66}, 5, Palette::kRed);
    r.Circle({128, 20}, 5, Palette::kGold);
  } else if (h == "flower") {
    Vec2 f{172, 62};
    for (int i = 0; i < 6; ++i) {
      float ang = i * engine::kPi / 3;
      // Six petals overlap around the centre, and the gold disc comes last to hide where they
      // meet.
      r.Circle({f.x + std::cos(ang) * 14, f.y + std::sin(ang) * 14}, 11, Shade(c, 1.35f));
    }
    r.Circle(f, 9, Palette::kGold);
  } else if (h == "beret") {
    r.Ellipse({118, 60}, {70, 26}, c, -8);
    r.Line({118, 36}, {122, 26}, 6, Shade(c, 0.7f));
  }
}

void Accessory(Raster& r, const Appearance& a) {
  const std::string& x = a.accessory;
  // These are the eye centres that Portrait uses too. Move them in both places, or the glasses
  // slip off the eyes.
  const Vec2 eyeL{106, 124}, eyeR{150, 124};
  if (x == "glasses") {
    r.Ring(eyeL, 16, 4.5f, Palette::kInk);
    r.Ring(eyeR, 16, 4.5f, Palette::kInk);
    r.Line({122, 122}, {134, 122}, 4, Palette::kInk);
  } else if (x == "sunglasses") {
    r.RoundRect({86, 112}, {124, 136}, 9, Palette::kInk);
    r.RoundRect({132, 112}, {170, 136}, 9, Palette::kInk);
    r.Line({120, 118}, {136, 118}, 4, Palette::kInk);
    r.Line({92, 118}, {102, 118}, 3, Color{1, 1, 1, 0.5f});
    r.Line({138, 118}, {148, 118}, 3, Color{1, 1, 1, 0.5f});
  } else if (x == "bowtie") {
    Vec2 k{128, 214};
    r.Polygon({k, {k.x - 34, k.y - 20}, {k.x - 34, k.y + 20}}, Palette::kRed);
    r.Polygon({k, {k.x + 34, k.y - 20}, {k.x + 34, k.y + 20}}, Palette::kRed);
    r.Circle(k, 9, Shade(Palette::kRed, 0.75f));
  } else if (x == "scarf") {
    Color c = Shade(HatColor(a), 1.0f);
    r.RoundRect({84, 192}, {172, 220}, 14, c);
    // The hanging end is darker than the wrap and drawn after it, so it reads as lying on top.
    r.RoundRect({140, 204}, {162, 250}, 8, Shade(c, 0.85f));
  } else if (x == "earrings") {
    // Drops big enough to read on a card.
    for (float x : {68.f, 188.f}) {
      r.Circle({x, 146}, 5, Palette::kGoldDark);
      r.Circle({x, 160}, 9, Palette::kGold);
    }
  } else if (x == "necklace") {
    for (int i = 0; i <= 8; ++i) {
      // The beads hang on an arc from 0.15 pi to 0.85 pi, left to right. The middle one, i = 4,
      // falls at pi / 2, so the red pendant sits at the lowest point, (128, 218).
      float t = engine::kPi * (0.15f + 0.7f * i / 8);
      r.Circle({128 - std::cos(t) * 34, 200 + std::sin(t) * 18}, 4.5f,
               i == 4 ? Palette::kRed : Palette::kCream);
    }
  } else if (x == "headphones") {
    // Taking the absolute distance and subtracting 6 turns the disc into a ring 12 pixels wide,
    // and the cut at y 122 keeps the upper arc. The cups come afterwards because they hide the two
    // cut ends.
    r.Shape(
        [](Vec2 p) {
          return std::max(std::fabs(Raster::DCircle(p, {128, 120}, 72)) - 6, p.y - 122);
        },
        {50, 40}, {206, 124}, Palette::kInk);
    r.RoundRect({52, 104}, {76, 150}, 10, Shade(HatColor(a), 0.9f));
    r.RoundRect({180, 104}, {204, 150}, 10, Shade(HatColor(a), 0.9f));
  } else if (x == "mustache") {
    r.Ellipse({116, 146}, {14, 6}, a.hair, 12);
    r.Ellipse({140, 146}, {14, 6}, a.hair, -12);
  } else if (x == "beard") {
    // The beard is the lower part of an ellipse a little larger than the face, from y 138 down, so
    // it follows the jaw and sticks out slightly.
    r.Shape(
        [](Vec2 p) {
          float jaw = Raster::DEllipse(p, {128, 124}, {62, 70}, 0);
          return std::max(jaw, 138 - p.y);
        },
        {60, 136}, {196, 196}, a.hair);
    // Portrait has already drawn the mouth when the beard goes over it, so this patch in a skin
    // tone opens the beard at that place.
    r.Ellipse({128, 156}, {14, 7}, Shade(a.skin, 0.92f));
  }
}

// The calls run strictly from back to front, and each layer relies on covering the one before.
// Accessories come after the face so that glasses lie over the eyes, and the hat comes after those
// so that it covers the headphones' band.
std::shared_ptr<Bitmap> Portrait(const Appearance& a) {
  Raster r(256, 256);
  // Round backdrop in a light tint of the shirt, so cards tell characters apart at a glance.
  r.Circle({128, 128}, 126, Shade(a.shirt, 1.55f));
  BackHair(r, a);
  // Shoulders and shirt.
  r.Shape(
      [](Vec2 p) {
        return Raster::DEllipse(p, {128, 262}, {104, 70}, 0);
      },
      {20, 190}, {236, 256}, a.shirt);
  r.Polygon({{108, 196}, {148, 196}, {128, 222}}, Shade(a.skin, 0.92f));
  // The neck reaches up behind the head and down over the shirt; the head drawn later hides its
  // upper end.
  r.RoundRect({110, 160}, {146, 204}, 12, Shade(a.skin, 0.88f));
  // Head.
  r.Circle({68, 126}, 14, Shade(a.skin, 0.95f));
  r.Circle({188, 126}, 14, Shade(a.skin, 0.95f));
  r.Ellipse({128, 120}, {60, 64}, a.skin);
  FrontHair(r, a);
  // Face.
  Color brow = Shade(a.hair, 0.9f);
  r.Line({96, 104}, {114, 101}, 5, brow);
  r.Line({142, 101}, {160, 104}, 5, brow);
  for (Vec2 e : {Vec2{106, 124}, Vec2{150, 124}}) {
    r.Ellipse(e, {7, 9}, Palette::kInk);
    // The glint is offset up and to the left by the same amount in both eyes, which makes them
    // look in one direction.
    r.Circle(e + Vec2{-2, -3}, 2.6f, Color{1, 1, 1, 0.95f});
  }
  r.Circle({92, 146}, 11, Color{1, 0.45f, 0.45f, 0.28f});
  r.Circle({164, 146}, 11, Color{1, 0.45f, 0.45f, 0.28f});
  r.Ellipse({128, 139}, {6, 4}, Shade(a.skin, 0.82f));
  r.Polyline({{112, 154}, {120, 161}, {128, 163}, {136, 161}, {144, 154}}, 4.5f,
             Shade(Palette::kRed, 0.7f));
  Accessory(r, a);
  Hat(r, a);
  // A thin ink rim keeps the round portrait crisp on any card colour.
  r.Ring({128, 128}, 124, 4, WithAlpha(Palette::kInk, 0.25f));
  return Finish(r);
}

// ---- icons (128 x 128) ----

// An icon: its name and what draws it. A table written out whole in the program, so the first icon
// asked for builds no map of names first.
struct Icon {
  std::string_view name;
  void (*draw)(Raster&);
};

// Turns a right-pointing arrow about the picture's centre, (64, 64). As y grows downwards,
// positive angles turn it clockwise: at -90 the tip (108, 64) moves to (64, 20), so the arrow
// points up.
void Arrow(Raster& r, float rotDeg, Color c) {
  float a = rotDeg * engine::kDeg2Rad;
  auto rot = [&](Vec2 p) {
    Vec2 q = p - Vec2{64, 64};
    return Vec2{64 + q.x * std::cos(a) - q.y * std::sin(a),
                64 + q.x * std::sin(a) + q.y * std::cos(a)};
  };
  std::vector<Vec2> pts{{24, 52}, {70, 52}, {70, 28}, {108, 64}, {70, 100}, {70, 76}, {24, 76}};
  for (Vec2& p : pts)
    p = rot(p);
  // The lambda holds `pts` by reference, so the turning must be finished before this call.
  // Subtracting 3 rounds the corners.
  Outlined(
      r, [&](Vec2 p) { return Raster::DPolygon(p, pts) - 3; }, {20, 20}, {108, 108}, c, 6);
}

// A settings switch: its outlined track in `c`, the knob at `knobX` (right on, left off).
void Switch(Raster& r, Color c, float knobX) {
  Outlined(
      r,
      [](Vec2 p) {
        return Raster::DRoundRect(p, {8, 36}, {120, 92}, 28);
      },
      {8, 36}, {120, 92}, c);
  // The knob is meant to sit at the centre of a track end: 8 + 28 = 36 on the left, 120 - 28 = 92
  // on the right. Its radius of 22 then leaves 6 pixels of track around it.
  r.Circle({knobX, 64}, 22, Palette::kCream);
}

// Two outlined strokes crossing: the close button's mark, and a wrong answer's.
void Cross(Raster& r, Color c) {
  // Both strokes form one distance, so the outline runs around the whole cross instead of cutting
  // through it where they meet. Subtracting 11 makes each stroke 22 pixels wide with round ends.
  auto d = [](Vec2 p) {
    return std::min(Raster::DSegment(p, {34, 34}, {94, 94}),
                    Raster::DSegment(p, {94, 34}, {34, 94})) -
           11;
  };
  Outlined(r, d, {22, 22}, {106, 106}, c);
}

// Eyes and mouth are chosen separately. Moods 2 and 3 have their own eyes and any other value gets
// plain ovals; mood 0 alone gets the frown, and all the rest share the open mouth.
void Face(Raster& r, Color c, int mood) {
  Outlined(
      r,
      [](Vec2 p) {
        return Raster::DCircle(p, {64, 64}, 52);
      },
      {12, 12}, {116, 116}, c, 5);
  Gloss(
      r,
      [](Vec2 p) {
        return Raster::DCircle(p, {64, 64}, 52);
      },
      {12, 12}, {116, 116}, 0.25f);
  if (mood == 2) {  // laughing, eyes closed
    r.Polyline({{38, 54}, {46, 46}, {54, 54}}, 5, Palette::kInk);
    r.Polyline({{74, 54}, {82, 46}, {90, 54}}, 5, Palette::kInk);
  } else if (mood == 3) {  // heart eyes
    r.Heart({46, 52}, 26, Palette::kRed);
    r.Heart({82, 52}, 26, Palette::kRed);
  } else {
    r.Ellipse({46, 52}, {6, 9}, Palette::kInk);
    r.Ellipse({82, 52}, {6, 9}, Palette::kInk);
  }
  if (mood == 0) {  // sad
    r.Polyline({{42, 92}, {54, 84}, {74, 84}, {86, 92}}, 5, Palette::kInk);
  } else {
    // The mouth is a disc with everything above y 72 cut away, which leaves a flat upper lip and a
    // round lower one.
    r.Shape(
        [](Vec2 p) {
          return std::max(Raster::DCircle(p, {64, 70}, 28), 72 - p.y);
        },
        {36, 70}, {92, 100}, Palette::kInk);
    r.Shape(
        [](Vec2 p) {
          return std::max(Raster::DCircle(p, {64, 92}, 12), 80 - p.y);
        },
        {52, 80}, {76, 100}, Palette::kRed);
  }
}

// The lambdas capture nothing, which is what lets them become plain function pointers in a
// constant table; a capture would not compile here. A lookup returns the first match, so keep
// names unique. Coordinates assume the 128 x 128 raster that Draw sets up.
constexpr Icon kIcons[] = {
    {"heart",
     [](Raster& r) {
       // Built once from the heart's points and used for both the outlined shape and its
       // highlight, so the two can't drift apart.
       const Raster::PolygonDistance heart(Raster::HeartPoints({64, 66}, 100));
       Outlined(r, heart, {10, 12}, {118, 116}, Palette::kRed);
       Gloss(r, heart, {10, 12}, {118, 116});
     }},
    {"heart_empty",
     [](Raster& r) {
       const Raster::PolygonDistance heart(Raster::HeartPoints({64, 66}, 100));
       Outlined(r, heart, {10, 12}, {118, 116}, Color{0.86f, 0.82f, 0.80f, 1});
     }},
    {"star",
     [](Raster& r) {
       auto pts = Raster::StarPoints({64, 68}, 56, 0.48f, 5, 0);
       auto d = [&](Vec2 p) { return Raster::DPolygon(p, pts) - 3; };
       Outlined(r, d, {6, 8}, {122, 122}, Palette::kGold);
       Gloss(r, d, {6, 8}, {122, 122});
     }},
    {"star_empty",
     [](Raster& r) {
       auto pts = Raster::StarPoints({64, 68}, 56, 0.48f, 5, 0);
       Outlined(
           r, [&](Vec2 p) { return Raster::DPolygon(p, pts) - 3; }, {6, 8}, {122, 122},
           Palette::kGrey);
     }},
    {"coin",
     [](Raster& r) {
       auto d = [](Vec2 p) { return Raster::DCircle(p, {64, 64}, 52); };
       Outlined(r, d, {12, 12}, {116, 116}, Palette::kGoldDark);
       // The face is centred 4 pixels above the rim's centre, so the dark rim shows 2 pixels at
       // the top and 10 at the bottom, which gives the coin some thickness.
       r.Circle({64, 60}, 46, Palette::kGold);
       r.Ring({64, 60}, 34, 5, Palette::kGoldDark);
       r.Star({64, 60}, 20, 0.5f, Shade(Palette::kGold, 1.3f));
     }},
    {"lens",
     [](Raster& r) {
       // The handle goes first so that the lens ring covers its upper end.
       r.Line({78, 78}, {112, 112}, 22, Palette::kInk);
       r.Line({80, 80}, {110, 110}, 12, Palette::kWood);
       Outlined(
           r,
           [](Vec2 p) {
             return std::fabs(Raster::DCircle(p, {54, 54}, 34)) - 8;
           },
           {12, 12}, {96, 96}, Color{0.85f, 0.87f, 0.9f, 1});
       // The ring's inner edge is at 34 - 8 = 26, so a glass radius of 27 overlaps it by a pixel
       // and leaves no gap.
       r.Circle({54, 54}, 27, Color{0.7f, 0.9f, 1, 0.6f});
       r.Circle({44, 44}, 8, Color{1, 1, 1, 0.8f});
     }},
    {"compass",
     [](Raster& r) {
       auto d = [](Vec2 p) { return Raster::DCircle(p, {64, 64}, 50); };
       Outlined(r, d, {14, 14}, {114, 114}, Palette::kCream);
       r.Ring({64, 64}, 42, 4, Palette::kGoldDark);
       r.Polygon({{64, 22}, {76, 64}, {52, 64}}, Palette::kRed);
       r.Polygon({{64, 106}, {76, 64}, {52, 64}}, Palette::kBlue);
       r.Circle({64, 64}, 7, Palette::kInk);
     }},
    {"zoom_out",
     [](Raster& r) {
       // Four corners pulled outwards: the whole scene back in the frame.
       for (float sx : {-1.0f, 1.0f})
         for (float sy : {-1.0f, 1.0f}) {
           Vec2 c{64 + sx * 40, 64 + sy * 40};
           Vec2 h{c.x - sx * 26, c.y};
           Vec2 v{c.x, c.y - sy * 26};
           // Both ink arms are laid before either blue one; otherwise the second arm's ink would
           // cut across the first one's blue at the corner.
           r.Line(c, h, 20, Palette::kInk);
           r.Line(c, v, 20, Palette::kInk);
           r.Line(c, h, 10, Palette::kBlue);
           r.Line(c, v, 10, Palette::kBlue);
         }
       r.RoundRect({44, 48}, {84, 80}, 6, Palette::kInk);
       r.RoundRect({48, 52}, {80, 76}, 4, Palette::kGreen);
     }},
    {"lock",
     [](Raster& r) {
       // The shackle is drawn as a ring, and the body that follows hides its lower part, so the
       // order matters.
       Outlined(
           r,
           [](Vec2 p) {
             return std::fabs(Raster::DCircle(p, {64, 52}, 26)) - 7;
           },
           {30, 20}, {98, 64}, Palette::kGrey);
       auto d = [](Vec2 p) { return Raster::DRoundRect(p, {26, 56}, {102, 116}, 14); };
       Outlined(r, d, {26, 56}, {102, 116}, Palette::kGold);
       r.Circle({64, 80}, 9, Palette::kInk);
       r.RoundRect({60, 82}, {68, 100}, 3, Palette::kInk);
     }},
    {"bullet",
     [](Raster& r) {
       Outlined(
           r,
           [](Vec2 p) {
             return Raster::DCircle(p, {64, 64}, 36);
           },
           {28, 28}, {100, 100}, Palette::kCream, 8);
     }},
    {"bullet_solved",
     [](Raster& r) {
       Outlined(
           r,
           [](Vec2 p) {
             return Raster::DCircle(p, {64, 64}, 36);
           },
           {28, 28}, {100, 100}, Palette::kGreen, 8);
       r.Polyline({{46, 64}, {60, 78}, {84, 50}}, 10, Palette::kCream);
     }},
    {"hand",
     [](Raster& r) {
       // Palm, fingers and thumb are joined into one distance, so a single outline runs around the
       // hand and none appears between the fingers.
       auto d = [](Vec2 p) {
         float palm = Raster::DRoundRect(p, {34, 60}, {98, 118}, 22);
         float finger = Raster::DSegment(p, {50, 18}, {50, 70}) - 11;
         float k1 = Raster::DSegment(p, {68, 56}, {68, 72}) - 10;
         float k2 = Raster::DSegment(p, {84, 60}, {84, 74}) - 9;
         float thumb = Raster::DSegment(p, {30, 84}, {40, 96}) - 10;
         return std::min({palm, finger, k1, k2, thumb});
       };
       Outlined(r, d, {18, 6}, {110, 122}, Color{1, 0.88f, 0.76f, 1}, 6);
       r.RoundRect({36, 106}, {96, 120}, 6, Palette::kBlue);
     }},
    {"gear",
     [](Raster& r) {
       auto d = [](Vec2 p) {
         Vec2 q = p - Vec2{64, 64};
         float a = std::atan2(q.y, q.x);
         // The outer radius swings between 36 and 52 eight times around. Multiplying the cosine by
         // 3 before clamping flattens the tips and the gaps and makes the sides of the teeth
         // steep.
         float teeth = 44 + 8 * engine::Clamp(std::cos(a * 8) * 3, -1.0f, 1.0f);
         float outer = std::sqrt(q.x * q.x + q.y * q.y) - teeth;
         float hole = 16 - std::sqrt(q.x * q.x + q.y * q.y);
         return std::max(outer, hole);
       };
       // On a tooth's side the value can change by 8 * 3 * 8 = 192 per radian, over 4 per pixel at
       // radius 44, where a true distance changes by 1. The raster has to be told before the shape
       // is drawn.
       r.SetSteepDistances(true);
       Outlined(r, d, {6, 6}, {122, 122}, Palette::kGrey, 5);
     }},
    {"switch_on", [](Raster& r) { Switch(r, Palette::kGreen, 92); }},
    {"switch_off", [](Raster& r) { Switch(r, Palette::kGrey, 36); }},
    {"arrow", [](Raster& r) { Arrow(r, -90, Palette::kOrange); }},
    {"arrow_right", [](Raster& r) { Arrow(r, 0, Palette::kOrange); }},
    {"arrow_left", [](Raster& r) { Arrow(r, 180, Palette::kOrange); }},
    {"home",
     [](Raster& r) {
       auto d = [](Vec2 p) {
         float roof = Raster::DPolygon(p, {{64, 14}, {116, 62}, {12, 62}});
         float body = Raster::DRoundRect(p, {28, 56}, {100, 112}, 6);
         return std::min(roof, body) - 2;
       };
       Outlined(r, d, {12, 14}, {116, 112}, Palette::kCream);
       r.RoundRect({54, 78}, {74, 112}, 4, Palette::kWood);
     }},
    {"retry",
     [](Raster& r) {
       Outlined(
           r,
           [](Vec2 p) {
             float ring = std::fabs(Raster::DCircle(p, {64, 66}, 36)) - 9;
             float gap = Raster::DPolygon(p, {{64, 66}, {118, 20}, {118, 66}});
             // Taking the maximum with the negated triangle cuts that wedge out of the ring at the
             // upper right, and the arrowhead drawn next fills the opening.
             return std::max(ring, -gap);
           },
           {16, 18}, {112, 114}, Palette::kCream);
       Outlined(
           r,
           [](Vec2 p) {
             return Raster::DPolygon(p, {{80, 20}, {114, 36}, {88, 56}}) - 2;
           },
           {78, 18}, {116, 58}, Palette::kCream);
     }},
    {"play",
     [](Raster& r) {
       Outlined(
           r,
           [](Vec2 p) {
             return Raster::DPolygon(p, {{38, 22}, {106, 64}, {38, 106}}) - 6;
           },
           {30, 14}, {112, 114}, Palette::kCream);
     }},
    {"close", [](Raster& r) { Cross(r, Palette::kCream); }},
    {"check",
     [](Raster& r) {
       auto d = [](Vec2 p) {
         return std::min(Raster::DSegment(p, {26, 66}, {52, 92}),
                         Raster::DSegment(p, {52, 92}, {102, 36})) -
                11;
       };
       Outlined(r, d, {14, 24}, {114, 104}, Palette::kGreen);
     }},
    {"cross", [](Raster& r) { Cross(r, Palette::kRed); }},
    {"happy", [](Raster& r) { Face(r, Palette::kGold, 1); }},
    {"happy2", [](Raster& r) { Face(r, Palette::kGold, 2); }},
    {"happy3", [](Raster& r) { Face(r, Palette::kGold, 3); }},
    {"fail",
     [](Raster& r) {
       Outlined(
           r,
           [](Vec2 p) {
             return Raster::DCircle(p, {64, 64}, 52);
           },
           {12, 12}, {116, 116}, Palette::kRed);
       r.Line({42, 42}, {86, 86}, 14, Palette::kCream);
       r.Line({86, 42}, {42, 86}, 14, Palette::kCream);
     }},
    {"smoke",
     [](Raster& r) {
       Color c{0.85f, 0.85f, 0.88f, 0.9f};
       for (Vec2 p : {Vec2{44, 76}, Vec2{70, 60}, Vec2{88, 80}, Vec2{60, 88}, Vec2{54, 52}})
         r.Circle(p, 24, c);
     }},
    {"dizzy",
     [](Raster& r) {
       r.Ring({64, 64}, 44, 5, WithAlpha(Palette::kInk, 0.5f));
       for (int i = 0; i < 3; ++i) {
         float a = i * 2 * engine::kPi / 3;
         // Since 20 * 2.2 is 44, the stars lie on the ring drawn above, a third of a turn apart.
         Vec2 c{64 + std::cos(a) * 44, 64 + std::sin(a) * 20 * 2.2f};
         const std::vector<Vec2> star = Raster::StarPoints(c, 18, 0.45f, 5, 0);
         Outlined(
             r, [&](Vec2 p) { return Raster::DPolygon(p, star) - 1; }, c - Vec2{20, 20},
             c + Vec2{20, 20}, Palette::kGold, 3);
       }
     }},
    {"confetti",
     [](Raster& r) {
       const Color cs[] = {Palette::kRed, Palette::kGold, Palette::kBlue, Palette::kGreen,
                           Palette::kPurple};
       for (int i = 0; i < 9; ++i) {
         // The remainders scatter the pieces without a random source, so the picture is the same
         // every time. For i = 3 the centre is (20 + 21, 18 + 67) = (41, 85).
         Vec2 c{20.0f + (i * 37) % 90, 18.0f + (i * 53) % 92};
         r.Ellipse(c, {10, 5}, cs[i % 5], i * 40.0f);
       }
     }},
    {"sparkle",
     [](Raster& r) {
       r.Star({64, 64}, 60, 0.18f, Color{1, 1, 0.9f, 1}, 4);
       r.Circle({64, 64}, 12, Color{1, 1, 1, 1});
     }},
};

// ---- pack pictures (512 x 320) ----

void PackScene(Raster& r, int pack) {
  // Packs share four scenes in turn, so pack 5 looks like pack 1. `pack` must be at least 1: zero
  // would give -1 and land in the last branch.
  const int theme = (pack - 1) % 4;
  // Sky.
  Color skyTop = theme == 1 ? Hex(0xf7d9b5) : Hex(0x8fd3f5);
  Color skyLow = theme == 1 ? Hex(0xfcefdc) : Hex(0xd8f1fb);
  // A constant distance of -1000 counts as inside everywhere, so the whole box is painted and the
  // second function alone decides the colour. Later scenes use the same trick for walls and
  // floors.
  r.Shape([](Vec2) { return -1000.0f; }, {0, 0}, {512, 320},
          [&](Vec2 p) { return engine::Lerp(skyTop, skyLow, p.y / 320); });
  if (theme == 0) {  // garden party
    r.Circle({430, 70}, 36, Palette::kGold);
    // The centre lies below the picture's lower edge, so only the top of the ellipse shows, as a
    // low hill.
    r.Ellipse({256, 330}, {380, 120}, Palette::kGrass);
    r.Ellipse({90, 300}, {200, 80}, Shade(Palette::kGrass, 0.9f));
    r.RoundRect({66, 120}, {82, 250}, 6, Hex(0x8a5a3b));
    r.Circle({74, 110}, 52, Hex(0x4fa64a));
    r.Circle({110, 140}, 36, Hex(0x5cb857));
    r.RoundRect({200, 200}, {360, 214}, 6, Palette::kCream);
    r.RoundRect({214, 214}, {224, 262}, 3, Palette::kWood);
    r.RoundRect({336, 214}, {346, 262}, 3, Palette::kWood);
    r.Polygon({{190, 150}, {280, 100}, {370, 150}}, Palette::kRed);
    r.Line({280, 100}, {280, 200}, 6, Palette::kInk);
    for (int i = 0; i < 7; ++i) {
      Vec2 f{40.0f + i * 70, 292.0f - (i % 2) * 12};
      r.Circle(f, 10, i % 2 ? Palette::kGold : Hex(0xff8fb1));
    }
  } else if (theme == 1) {  // cafe
    r.Shape([](Vec2) { return -1000.0f; }, {0, 230}, {512, 320},
            [](Vec2) { return Hex(0xb07a4f); });
    r.RoundRect({40, 40}, {200, 170}, 10, Palette::kCream);
    r.RoundRect({52, 52}, {188, 158}, 6, Hex(0xa8d8f0));
    r.Line({120, 52}, {120, 158}, 6, Palette::kCream);
    r.RoundRect({250, 60}, {470, 90}, 8, Palette::kRed);
    for (int i = 0; i < 5; ++i)
      r.Polygon({{250.0f + i * 44, 90}, {272.0f + i * 44, 90}, {261.0f + i * 44, 104}},
                Palette::kRed);
    r.Ellipse({330, 210}, {90, 18}, Palette::kWood);
    r.RoundRect({322, 210}, {338, 290}, 4, Shade(Palette::kWood, 0.7f));
    r.RoundRect({300, 182}, {324, 206}, 6, Palette::kCream);
    r.RoundRect({344, 186}, {364, 206}, 6, Palette::kBlue);
  } else if (theme == 2) {  // library: shelves of coloured books, a reading lamp
    r.Shape([](Vec2) { return -1000.0f; }, {0, 0}, {512, 320}, [](Vec2) { return Hex(0xefe2c8); });
    r.Shape([](Vec2) { return -1000.0f; }, {0, 240}, {512, 320},
            [](Vec2) { return Hex(0xa8744a); });
    const Color books[] = {Palette::kRed,   Palette::kBlue,   Palette::kGold,
                           Palette::kGreen, Palette::kPurple, Palette::kOrange};
    for (float sx : {30.f, 282.f}) {
      r.RoundRect({sx, 30}, {sx + 200, 236}, 6, Hex(0x7a5234));
      for (int row = 0; row < 3; ++row) {
        float y = 96.0f + row * 66;
        r.RoundRect({sx + 8, y - 4}, {sx + 192, y + 4}, 2, Hex(0x5b3b28));
        for (int k = 0; k < 9; ++k) {
          // Heights vary from 44 to 57. The tallest book ends 61 pixels above its shelf line and
          // the board above ends at 62, so books never touch it; raise the 14 or the 44 only
          // together with the row spacing of 66.
          float h = 44 + (k * 7 + row * 5) % 14;
          // Shifting the colour by two for each row keeps books of one colour from standing in
          // columns.
          r.RoundRect({sx + 12 + k * 20.0f, y - 4 - h}, {sx + 28 + k * 20.0f, y - 4}, 3,
                      books[(k + row * 2) % 6]);
        }
      }
    }
    r.Line({256, 300}, {256, 180}, 6, Palette::kInk);
    r.Polygon({{226, 184}, {286, 184}, {272, 150}, {240, 150}}, Palette::kGreen);
    r.Ellipse({256, 300}, {30, 8}, Palette::kInk);
  } else {  // birthday: bunting, balloons and a cake
    r.Shape([](Vec2) { return -1000.0f; }, {0, 0}, {512, 320},
            [](Vec2 p) { return engine::Lerp(Hex(0xffd6e5), Hex(0xfff1d6), p.y / 320); });
    r.Shape([](Vec2) { return -1000.0f; }, {0, 250}, {512, 320},
            [](Vec2) { return Hex(0xf4c7a1); });
    const Color flags[] = {Palette::kRed, Palette::kGold, Palette::kBlue, Palette::kGreen,
                           Palette::kPurple};
    r.Polyline({{0, 30}, {128, 56}, {256, 40}, {384, 56}, {512, 30}}, 3, Palette::kInk);
    for (int i = 0; i < 12; ++i) {
      float x = 20.0f + i * 42, y = 34 + 18 * std::sin(i * 0.8f + 0.3f);
      r.Polygon({{x - 14, y}, {x + 14, y}, {x, y + 30}}, flags[i % 5]);
    }
    for (int i = 0; i < 4; ++i) {
      Vec2 c{60.0f + i * 36, 120.0f + (i % 2) * 24};
      // The string goes down before its balloon and starts 30 below the centre, just under the
      // balloon's radius of 28.
      r.Line(c + Vec2{0, 30}, c + Vec2{6, 150}, 2, Palette::kInk);
      r.Ellipse(c, {22, 28}, flags[(i + 2) % 5]);
      r.Ellipse(c + Vec2{-7, -10}, {5, 8}, Color{1, 1, 1, 0.5f});
    }
    r.RoundRect({300, 230}, {480, 250}, 6, Palette::kCream);
    // Each tier is a body followed by icing over its top edge. The lower tier comes first, so the
    // upper one overlaps its icing by 2 pixels.
    r.RoundRect({330, 170}, {450, 232}, 10, Hex(0xf7d0a6));
    r.RoundRect({330, 170}, {450, 186}, 8, Hex(0xff8fb1));
    r.RoundRect({350, 128}, {430, 172}, 8, Hex(0xf7d0a6));
    r.RoundRect({350, 128}, {430, 140}, 6, Hex(0xff8fb1));
    for (float x : {370.f, 390.f, 410.f}) {
      r.RoundRect({x - 3, 104}, {x + 3, 128}, 2, Palette::kCream);
      r.Ellipse({x, 98}, {4, 7}, Palette::kGold);
    }
  }
}

// ---- interface pieces ----

std::shared_ptr<Bitmap> Piece(const std::string& name) {
  if (name == "white") {
    Raster r(4, 4);
    r.Clear(Color::White());
    return Finish(r);
  }
  if (name == "circle") {
    Raster r(128, 128);
    r.Circle({64, 64}, 62, Color::White());
    return Finish(r);
  }
  if (name == "glow") {
    Raster r(256, 256);
    r.Shape(
        [](Vec2 p) {
          return Raster::DCircle(p, {128, 128}, 126);
        },
        {0, 0}, {256, 256},
        [](Vec2 p) {
          float d = std::sqrt((p.x - 128) * (p.x - 128) + (p.y - 128) * (p.y - 128)) / 126;
          // Squaring makes the light fall off softly: halfway out the alpha is 0.25 instead of
          // 0.5, and it reaches 0 at the rim.
          float a = engine::Clamp01(1 - d);
          return Color{1, 1, 1, a * a};
        });
    return Finish(r);
  }
  if (name == "curtain") {
    // The scene transition's cover: the game's purple, falling confetti and stars.
    Raster r(360, 640, [](float y) { return engine::Lerp(Hex(0x7b5fc9), Hex(0xb36fc0), y / 640); });
    const Color bits[] = {Palette::kGold, Palette::kCream, Palette::kOrange, Hex(0xff8fb1)};
    // The fixed start value makes the scatter identical on each call, and the unsigned overflow in
    // the loop is well defined.
    unsigned h = 12345;
    for (int i = 0; i < 70; ++i) {
      h = h * 1103515245u + 12345u;
      // x uses the remainder by 360 and y the quotient, so the two coordinates come from different
      // parts of the number and the pieces don't line up.
      Vec2 c{static_cast<float>(h % 360), static_cast<float>((h / 360) % 640)};
      Color col = WithAlpha(bits[i % 4], 0.55f);
      if (i % 5 == 0)
        r.Star(c, 10, 0.45f, col, 5, static_cast<float>(h % 72));
      else
        r.Ellipse(c, {6, 3}, col, static_cast<float>(h % 180));
    }
    return Finish(r);
  }
  if (name == "ring") {
    Raster r(256, 256);
    r.Ring({128, 128}, 110, 24, Color::White());
    return Finish(r);
  }
  if (name == "panel" || name == "panel_dark" || name == "card") {
    Raster r(128, 128);
    Color fill = name == "panel"  ? Palette::kCream
                 : name == "card" ? Palette::kPaper
                                  : Hex(0x5a4346);
    auto d = [](Vec2 p) { return Raster::DRoundRect(p, {6, 6}, {122, 122}, 36); };
    r.Shape(d, {0, 0}, {128, 128}, Palette::kInk);
    // The inner rectangle is 6 pixels smaller on each side and its corner radius is 6 less as
    // well, which keeps the ink rim equally thick around the corners.
    r.Shape(
        [](Vec2 p) {
          return Raster::DRoundRect(p, {12, 12}, {116, 116}, 30);
        },
        {0, 0}, {128, 128}, fill);
    // The corners end 6 + 36 = 42 pixels in, so a border of 48 contains them whole. Change the
    // inset or the radius and this has to follow.
    return Finish(r, 48);
  }
  if (name == "button" || name == "button_green" || name == "button_red") {
    Color c = name == "button"         ? Palette::kOrange
              : name == "button_green" ? Palette::kGreen
                                       : Palette::kRed;
    Raster r(128, 128);
    r.Shape(
        [](Vec2 p) {
          return Raster::DRoundRect(p, {4, 8}, {124, 124}, 40);
        },
        {0, 0}, {128, 128}, Palette::kInk);
    r.Shape(
        [](Vec2 p) {
          return Raster::DRoundRect(p, {10, 14}, {118, 116}, 34);
        },
        {0, 0}, {128, 128}, Shade(c, 0.78f));
    // The face ends at y 104 and the darker body under it at 116, so a 12 pixel lip shows below
    // and the button looks raised.
    r.Shape(
        [](Vec2 p) {
          return Raster::DRoundRect(p, {10, 10}, {118, 104}, 34);
        },
        {0, 0}, {128, 128}, c);
    r.Shape(
        [](Vec2 p) {
          return Raster::DRoundRect(p, {24, 18}, {104, 40}, 11);
        },
        {0, 0}, {128, 128}, Color{1, 1, 1, 0.3f});
    return Finish(r, 48);
  }
  if (name == "bar" || name == "bar_fill") {
    Raster r(128, 48);
    if (name == "bar") {
      r.RoundRect({2, 2}, {126, 46}, 22, Palette::kInk);
      r.RoundRect({7, 7}, {121, 41}, 17, Hex(0x8a7476));
    } else {
      r.RoundRect({2, 2}, {126, 46}, 22, Palette::kGold);
      r.RoundRect({10, 8}, {118, 18}, 5, Color{1, 1, 1, 0.45f});
    }
    return Finish(r, 22);
  }
  if (name == "ribbon") {
    Raster r(512, 128);
    Color c = Palette::kPurple;
    // The notched tails come first, in a darker shade, so that the band covers their inner ends
    // and seems to lie in front.
    r.Polygon({{0, 40}, {70, 40}, {70, 120}, {0, 120}, {26, 80}}, Shade(c, 0.7f));
    r.Polygon({{512, 40}, {442, 40}, {442, 120}, {512, 120}, {486, 80}}, Shade(c, 0.7f));
    r.RoundRect({40, 10}, {472, 100}, 14, Palette::kInk);
    r.RoundRect({46, 16}, {466, 94}, 10, c);
    r.RoundRect({60, 22}, {452, 38}, 6, Color{1, 1, 1, 0.25f});
    return Finish(r);
  }
  return nullptr;
}

// Accepts relative names that don't climb out of their folder. A leading slash matters because
// joining paths with / drops the left side when the right one is absolute, and a colon can name a
// drive on Windows.
bool SafeRelative(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.find(':') != std::string::npos) return false;
  std::filesystem::path p(name);
  // Whole path parts are compared, so "a..b.png" passes while "x/../y.png" is refused even though
  // it would end up inside the folder.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

// Keeps the folder's path and reads nothing yet; files are opened when characters are loaded or a
// .png is asked for.
PictureArt::PictureArt(std::string dataDir) : dataDir_(std::move(dataDir)) {}

// An id that is already present gets the new look, and later portraits use it.
void PictureArt::AddCharacter(const std::string& id, const Appearance& look) {
  characters_[id] = look;
}

// Returns false if the file can't be read, isn't valid JSON or has no "characters" array, and
// leaves the table as it was. Otherwise it returns true, even if every entry was skipped.
bool PictureArt::LoadCharacters() {
  std::string text;
  if (!engine::ReadWholeFile((std::filesystem::path(dataDir_) / "characters.json").string(), text))
    return false;
  // The last argument turns exceptions off, so bad text comes back as a discarded value, which has
  // to be tested before any lookup.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.contains("characters") || !j["characters"].is_array()) return false;
  for (const auto& c : j["characters"]) {
    // An entry without a text id is passed over and doesn't stop the rest from loading.
    if (!c.is_object() || !c.contains("id") || !c["id"].is_string()) continue;
    Appearance a;
    if (c.contains("appearance") && c["appearance"].is_object()) {
      const auto& ap = c["appearance"];
      auto str = [&](const char* k, const std::string& def) {
        // Falls back to the default if the key is missing or holds another type. Without the type
        // test, get would throw on a number, for example.
        return ap.contains(k) && ap[k].is_string() ? ap[k].get<std::string>() : def;
      };
      a.skin = Appearance::ParseColor(str("skin", ""), a.skin);
      a.hair = Appearance::ParseColor(str("hair", ""), a.hair);
      a.shirt = Appearance::ParseColor(str("shirt", ""), a.shirt);
      a.hairStyle = str("hairStyle", a.hairStyle);
      a.accessory = str("accessory", a.accessory);
      a.hat = str("hat", a.hat);
    }
    // An entry without an "appearance" is still stored, with the default look, so its portrait can
    // be drawn. If an id occurs twice, the later entry wins.
    characters_[c["id"].get<std::string>()] = a;
  }
  return true;
}

// Every pointer in `cast` must be set, as each is dereferenced without a test. Looks are worked
// out here, so later changes to an NpcInfo need another call.
void PictureArt::AddCharacters(const std::vector<std::unique_ptr<NpcInfo>>& cast) {
  for (const auto& npc : cast)
    characters_[npc->id] = Appearance::Of(*npc);
}

const std::vector<std::string>& PictureArt::IconNames() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. The copy is sorted while kIcons keeps its own order.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Icon& icon : kIcons)
      n.emplace_back(icon.name);
    std::sort(n.begin(), n.end());
    return n;
  }();
  return names;
}

// Nothing is cached: each call draws or reads the picture again, so a caller that needs one often
// should keep it. It reads characters_ without a lock, so don't add characters on another thread
// meanwhile.
std::shared_ptr<const Bitmap> PictureArt::Draw(const std::string& name) const {
  // The suffix is tested before the prefixes, so any longer name ending in .png is treated as a
  // file. The bare text ".png" is too short and falls through to Piece.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
    if (!SafeRelative(name)) return nullptr;
    Bitmap b = engine::ReadPng((std::filesystem::path(dataDir_) / name).string());
    if (b.empty()) return nullptr;
    return std::make_shared<Bitmap>(std::move(b));
  }
  if (name.rfind("portrait:", 0) == 0) {
    auto it = characters_.find(name.substr(9));
    if (it == characters_.end()) return nullptr;
    return Portrait(it->second);
  }
  if (name.rfind("icon:", 0) == 0) {
    // A view into `name`, so the search makes no copy of the text.
    const std::string_view wanted = std::string_view(name).substr(5);
    const auto it = std::find_if(std::begin(kIcons), std::end(kIcons),
                                 [&](const Icon& icon) { return icon.name == wanted; });
    if (it == std::end(kIcons)) return nullptr;
    Raster r(128, 128);
    it->draw(r);
    return Finish(r);
  }
  if (name.rfind("pack:", 0) == 0) {
    std::string rest = name.substr(5);
    bool grey = false;
    // The suffix is removed only if something stands before it. A bare ":grey" stays whole and
    // fails the digit test below.
    if (rest.size() > 5 && rest.compare(rest.size() - 5, 5, ":grey") == 0) {
      grey = true;
      rest = rest.substr(0, rest.size() - 5);
    }
    int n = 0;
    for (char ch : rest) {
      if (ch < '0' || ch > '9') return nullptr;
      n = n * 10 + (ch - '0');
      // Checked after every digit, so a long number can't overflow: `n` is at most 1000 before a
      // step and 10009 after it.
      if (n > 1000) return nullptr;
    }
    // Zero is refused because PackScene counts from 1, and a name with no number at all is refused
    // with it.
    if (rest.empty() || n < 1) return nullptr;
    Raster r(512, 320);
    PackScene(r, n);
    // A rounded frame, transparent outside, so the picture sits on a card.
    Raster framed(512, 320);
    framed.Shape(
        [](Vec2 p) {
          return Raster::DRoundRect(p, {0, 0}, {512, 320}, 36);
        },
        {0, 0}, {512, 320},
        [&](Vec2 p) {
          // Clamped because a point on the right or lower edge would otherwise index one past the
          // last column or row. Pixels are four floats each, row by row: point (10.5, 2.5) reads
          // from (2 * 512 + 10) * 4 = 4136.
          int x = std::min(511, static_cast<int>(p.x)), y = std::min(319, static_cast<int>(p.y));
          const float* px = &r.pixels()[(static_cast<size_t>(y) * 512 + x) * 4];
          return Color{px[0], px[1], px[2], 1};
        });
    if (grey) framed.Greyscale(0.25f);
    return Finish(framed);
  }
  return Piece(name);
}

engine::PictureProvider PictureArt::MakeProvider(std::shared_ptr<PictureArt> art) {
  // The lambda holds its own share of `art`, so the provider keeps the object alive, and
  // characters added later show up in what it draws. `art` must not be null, as it is used without
  // a test.
  return [art](const std::string& name) { return art->Draw(name); };
}
