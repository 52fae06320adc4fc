/*
 * Turns a scenery kind or a pack's name into a tree of scene objects made of coloured primitives.
 * BuildScenery picks a branch by the kind string and adds shapes through a Builder, which carries
 * the engine, the item's root and its scale. BuildThemeGround lays floor planes and a backdrop
 * under one "Ground" root, calling BuildScenery for its walls and fence, so the
 * BeginBuild/EndBuild pairs nest. ThemeSkyColor tests the same pack names, and both treat an
 * unknown name as the garden. Fronts face -Z, and heights are measured from the floor at y 0.
 */
#include "app/art/Scenery.hpp"

#include <cmath>

#include "app/art/Palette.hpp"
#include "app/art/Raster.hpp"
#include "platform/MeshRenderer.hpp"

using engine::Color;
using engine::MeshRenderer;
using engine::MeshShape;
using engine::SceneObject;
using engine::Vec3;

namespace {

/// Adds shapes to one item, scaling the natural layout by the item's multipliers.
struct Builder {
  // The scale multiplies sizes and offsets here and is not set on the root's transform, so a
  // caller can move or turn the returned root without touching the proportions. The corner radius
  // is passed on unscaled.
  engine::Engine& e;
  SceneObject* root;
  Vec3 s;
  MeshRenderer* Add(MeshShape shape, Vec3 size, Color c, Vec3 at, float corner = 0.04f) {
    auto* m = root->AddComponent<MeshRenderer>(shape, engine::Scale(size, s), c);
    m->offset = engine::Scale(at, s);
    m->cornerRadius = corner;
    return m;
  }
  /// A shape that keeps its size whatever the scale (legs, posts), only placed by it.
  MeshRenderer* Fixed(MeshShape shape, Vec3 size, Color c, Vec3 at, float corner = 0.02f) {
    // Only the offset is scaled, so a post that has to reach a scaled top multiplies its own
    // height by s.y. A table leg at s.y 2 is 1.36 long, centred at 0.68, and still spans from the
    // floor to the underside of the top.
    auto* m = root->AddComponent<MeshRenderer>(shape, size, c);
    m->offset = engine::Scale(at, s);
    m->cornerRadius = corner;
    return m;
  }
  // The angles (degrees) go on a child object's transform, so the root's other shapes stay
  // upright. The size is scaled before the turn, along the part's own axes: a part turned by 90
  // degrees about Z stretches sideways when s.y grows.
  MeshRenderer* Turned(MeshShape shape, Vec3 size, Color c, Vec3 at, Vec3 euler) {
    SceneObject* o = e.CreateObject("Part", root->transform());
    o->transform()->SetLocalPosition(engine::Scale(at, s));
    o->transform()->SetLocalEulerAngles(euler);
    return o->AddComponent<MeshRenderer>(shape, engine::Scale(size, s), c);
  }
};

// The trunk ends at 1.2 and the big sphere starts at 1.0, so the crown hides the trunk's end; both
// heights grow with s.y, which keeps that overlap at other scales.
void Tree(Builder& b, Color c) {
  b.Fixed(MeshShape::kCylinder, {0.22f, 1.2f * b.s.y, 0.22f}, Hex(0x8a5a3b), {0, 0.6f, 0});
  b.Add(MeshShape::kSphere, {1.2f, 1.1f, 1.2f}, c, {0, 1.55f, 0});
  b.Add(MeshShape::kSphere, {0.8f, 0.75f, 0.8f}, Shade(c, 1.12f), {0.3f, 1.95f, -0.1f});
}

// `at` is the foot of the stem in unscaled item coordinates, since Fixed scales the sum. Scaling
// the item therefore spreads its flowers apart without enlarging them. The gold centre tops out
// 0.015 above the petals (0.295 against 0.28), which is what keeps it visible.
void Flower(Builder& b, Vec3 at, Color c) {
  b.Fixed(MeshShape::kCylinder, {0.03f, 0.22f, 0.03f}, Hex(0x4f9a45), at + Vec3{0, 0.11f, 0});
  b.Fixed(MeshShape::kSphere, {0.12f, 0.08f, 0.12f}, c, at + Vec3{0, 0.24f, 0});
  b.Fixed(MeshShape::kSphere, {0.05f, 0.05f, 0.05f}, Palette::kGold, at + Vec3{0, 0.27f, 0});
}

}  // namespace

// The kind is matched exactly and is case sensitive; an empty one names the root "item" and falls
// to the plain box at the end. The root is left at its parent's origin for the caller to place.
SceneObject* BuildScenery(engine::Engine& e, engine::Transform* parent, const SceneryItem& item) {
  e.BeginBuild();
  SceneObject* root = e.CreateObject(item.kind.empty() ? "item" : item.kind, parent);
  Builder b{e, root, item.scale};
  const Color c = item.color, dark = Shade(item.color, 0.72f), light = Shade(item.color, 1.2f);
  const std::string& k = item.kind;
  if (k == "table") {
    // The top spans 0.67 to 0.75 and the legs end at 0.68, so they run 0.01 into it and no gap
    // shows.
    b.Add(MeshShape::kRoundedBox, {1, 0.08f, 1}, c, {0, 0.71f, 0}, 0.03f);
    for (float x : {-0.42f, 0.42f})
      for (float z : {-0.42f, 0.42f})
        b.Fixed(MeshShape::kCylinder, {0.07f, 0.68f * b.s.y, 0.07f}, dark, {x, 0.34f, z});
  } else if (k == "roundtable") {
    // The light disc rises 0.015 above the top (0.765 against 0.75) and is narrower, leaving a rim
    // of the main colour around it.
    b.Add(MeshShape::kCylinder, {1, 0.07f, 1}, c, {0, 0.715f, 0});
    b.Add(MeshShape::kCylinder, {0.92f, 0.02f, 0.92f}, light, {0, 0.755f, 0});
    b.Fixed(MeshShape::kCylinder, {0.1f, 0.68f * b.s.y, 0.1f}, dark, {0, 0.34f, 0});
    b.Add(MeshShape::kCylinder, {0.5f, 0.04f, 0.5f}, dark, {0, 0.02f, 0});
  } else if (k == "bench") {
    // Benches, counters and sofas are one unit long: the level's scale is their length in world
    // units, as for tables, so that they end just past their outer seats.
    b.Add(MeshShape::kRoundedBox, {1, 0.07f, 0.44f}, c, {0, 0.42f, 0}, 0.025f);
    // The legs go through Add, unlike a table's, so they widen with the bench's length. They end
    // at 0.4, inside the seat, which starts at 0.385.
    for (float x : {-0.43f, 0.43f})
      b.Add(MeshShape::kRoundedBox, {0.07f, 0.4f, 0.38f}, dark, {x, 0.2f, 0}, 0.02f);
  } else if (k == "counter") {
    // The body's front is at z -0.3, and the dark panel centred there is 0.02 thick, so half of it
    // stands out. Putting it flush would leave two surfaces in one plane.
    b.Add(MeshShape::kRoundedBox, {1, 1, 0.6f}, c, {0, 0.5f, 0}, 0.05f);
    b.Add(MeshShape::kRoundedBox, {1.05f, 0.08f, 0.7f}, light, {0, 1.04f, 0}, 0.03f);
    b.Add(MeshShape::kRoundedBox, {0.9f, 0.5f, 0.02f}, dark, {0, 0.5f, -0.3f}, 0.01f);
  } else if (k == "sofa") {
    // The back stands at +Z, so a sofa opens towards -Z, the opposite way to the seats of
    // BuildSeatModel.
    b.Add(MeshShape::kRoundedBox, {1, 0.42f, 0.8f}, c, {0, 0.21f, 0}, 0.1f);
    b.Add(MeshShape::kRoundedBox, {1, 0.55f, 0.22f}, dark, {0, 0.6f, 0.3f}, 0.1f);
    for (float x : {-0.47f, 0.47f})
      b.Add(MeshShape::kRoundedBox, {0.11f, 0.6f, 0.8f}, dark, {x, 0.3f, 0}, 0.08f);
    // One cushion for each seat, evenly between the arms, so that no seat sits on a seam.
    const int cushions = item.seats > 0 ? item.seats : 2;
    // The arms' inner faces are at x -0.415 and 0.415, so 0.82 just fits between them. Three seats
    // give a width of 0.273 and centres at -0.273, 0 and 0.273, each cushion 0.02 narrower than
    // its share to leave a seam. A seat count of zero or less gives two, at -0.205 and 0.205.
    const float inner = 0.82f, width = inner / cushions;
    for (int i = 0; i < cushions; ++i)
      b.Add(MeshShape::kRoundedBox, {width - 0.02f, 0.12f, 0.6f}, light,
            {-inner / 2 + width * (i + 0.5f), 0.46f, -0.06f}, 0.05f);
  } else if (k == "lamp") {
    b.Add(MeshShape::kCylinder, {0.36f, 0.05f, 0.36f}, Palette::kInk, {0, 0.025f, 0});
    b.Fixed(MeshShape::kCylinder, {0.05f, 1.5f * b.s.y, 0.05f}, Palette::kInk, {0, 0.75f, 0});
    b.Add(MeshShape::kCone, {0.5f, 0.36f, 0.5f}, c, {0, 1.6f, 0});
    // The bulb reaches down to 1.38 while the shade starts at 1.42, so a little of it shows below
    // the rim. Being unlit, it keeps its full colour whatever the scene's light.
    auto* glow =
        b.Add(MeshShape::kSphere, {0.2f, 0.2f, 0.2f}, Color{1, 0.95f, 0.7f, 1}, {0, 1.48f, 0});
    glow->unlit = true;
  } else if (k == "window") {
    // Frame, glass and bars are 0.1, 0.11 and 0.12 deep around the same centre. Each layer thus
    // stands 0.005 in front of the one before on both faces; equal depths would make them flicker
    // against each other.
    b.Add(MeshShape::kRoundedBox, {1.4f, 1.2f, 0.1f}, Palette::kCream, {0, 1.5f, 0}, 0.03f);
    auto* glass = b.Add(MeshShape::kBox, {1.2f, 1.0f, 0.11f}, Hex(0xa8d8f0), {0, 1.5f, 0});
    glass->unlit = true;
    b.Add(MeshShape::kBox, {0.06f, 1.0f, 0.12f}, Palette::kCream, {0, 1.5f, 0});
    b.Add(MeshShape::kBox, {1.2f, 0.06f, 0.12f}, Palette::kCream, {0, 1.5f, 0});
    b.Add(MeshShape::kRoundedBox, {1.5f, 0.06f, 0.2f}, c, {0, 0.88f, -0.05f}, 0.02f);
  } else if (k == "plant") {
    b.Add(MeshShape::kCylinder, {0.36f, 0.34f, 0.36f}, c, {0, 0.17f, 0});
    b.Add(MeshShape::kCylinder, {0.4f, 0.06f, 0.4f}, dark, {0, 0.34f, 0});
    for (int i = 0; i < 5; ++i) {
      // Five leaves, 72 degrees apart. The two tilt angles follow the leaf's direction so that it
      // leans outwards by about 25 degrees: at a = 0 the leaf sits at x 0.1 and turns -25 about Z,
      // which tips its top towards +X.
      float a = i * 2 * engine::kPi / 5;
      b.Turned(MeshShape::kSphere, {0.16f, 0.5f, 0.08f}, Hex(0x4fa64a),
               {std::cos(a) * 0.1f, 0.55f, std::sin(a) * 0.1f},
               {std::sin(a) * 25, 0, -std::cos(a) * 25});
    }
  } else if (k == "tree") {
    Tree(b, c);
  } else if (k == "rug") {
    // The inner panel tops out at 0.023, over the border's 0.02, so it wins where they overlap.
    auto* r = b.Add(MeshShape::kRoundedBox, {2, 0.02f, 1.4f}, c, {0, 0.01f, 0}, 0.01f);
    r->outlined = false;
    b.Add(MeshShape::kRoundedBox, {1.6f, 0.022f, 1.0f}, light, {0, 0.012f, 0}, 0.01f)->outlined =
        false;
  } else if (k == "wall") {
    // The skirting is slightly longer and deeper than the wall, so it shows on both faces and at
    // the ends.
    b.Add(MeshShape::kBox, {4, 2.5f, 0.2f}, c, {0, 1.25f, 0});
    b.Add(MeshShape::kBox, {4.02f, 0.16f, 0.24f}, dark, {0, 0.08f, 0});
  } else if (k == "fence") {
    // Seven posts from x -1.2 to 1.2. They are Fixed, so a longer fence gets wider gaps, not
    // thicker posts: at s.x 4 they stand 1.6 apart. The rails do stretch, and run past the outer
    // posts.
    for (int i = 0; i < 7; ++i)
      b.Fixed(MeshShape::kRoundedBox, {0.12f, 0.8f * b.s.y, 0.06f}, c, {-1.2f + i * 0.4f, 0.4f, 0});
    for (float y : {0.25f, 0.6f})
      b.Add(MeshShape::kBox, {2.6f, 0.08f, 0.04f}, dark, {0, y, 0.05f});
  } else if (k == "shelf") {
    b.Add(MeshShape::kBox, {1.2f, 1.8f, 0.4f}, dark, {0, 0.9f, 0.02f});
    for (int i = 0; i < 4; ++i) {
      // Boards at 0.15, 0.6, 1.05 and 1.5, inside the cabinet's 1.8.
      float y = 0.15f + i * 0.45f;
      b.Add(MeshShape::kBox, {1.1f, 0.04f, 0.38f}, c, {0, y, -0.02f});
      // The colour index is row plus column, so each row starts one colour later and no book
      // stands directly above one of its own colour.
      for (int j = 0; j < 5; ++j) {
        static const Color books[] = {Palette::kRed, Palette::kBlue, Palette::kGold,
                                      Palette::kGreen, Palette::kPurple};
        // Spines stand a little proud of the cabinet's front (z -0.18) so that they show.
        b.Add(MeshShape::kBox, {0.12f, 0.3f - (j % 2) * 0.05f, 0.26f}, books[(i + j) % 5],
              {-0.4f + j * 0.18f, y + 0.17f, -0.1f});
      }
    }
  } else if (k == "umbrella") {
    // The pole ends at 2.1, inside the canopy, which spans 1.95 to 2.45; the knob covers the tip.
    b.Fixed(MeshShape::kCylinder, {0.05f, 2.1f * b.s.y, 0.05f}, Palette::kCream, {0, 1.05f, 0});
    // Narrow enough that the canopy over one seat leaves the camera's view of its neighbours.
    b.Add(MeshShape::kCone, {1.7f, 0.5f, 1.7f}, c, {0, 2.2f, 0});
    b.Add(MeshShape::kSphere, {0.1f, 0.1f, 0.1f}, Palette::kCream, {0, 2.47f, 0});
  } else if (k == "flowerbed") {
    b.Add(MeshShape::kRoundedBox, {1.6f, 0.22f, 0.6f}, Hex(0x8a5a3b), {0, 0.11f, 0}, 0.04f);
    b.Add(MeshShape::kBox, {1.5f, 0.04f, 0.5f}, Hex(0x5b3b28), {0, 0.23f, 0});
    static const Color petals[] = {Hex(0xff8fb1), Palette::kGold, Palette::kCream, Palette::kRed};
    // Flowers run from x -0.6 to 0.6 and alternate between z -0.08 and 0.08, which makes a zigzag
    // of two rows. They start at 0.22, just under the soil's surface at 0.25.
    for (int i = 0; i < 6; ++i)
      Flower(b, {-0.6f + i * 0.24f, 0.22f, (i % 2) * 0.16f - 0.08f}, petals[i % 4]);
  } else if (k == "fountain") {
    b.Add(MeshShape::kCylinder, {1.8f, 0.4f, 1.8f}, Palette::kGrey, {0, 0.2f, 0});
    // The water's surface is at 0.405, barely above the basin's 0.4, or the solid cylinder would
    // hide it. Its smaller diameter leaves a stone rim 0.1 wide.
    auto* water = b.Add(MeshShape::kCylinder, {1.6f, 0.05f, 1.6f}, Hex(0x6fc3ea), {0, 0.38f, 0});
    water->unlit = true;
    b.Add(MeshShape::kCylinder, {0.3f, 0.8f, 0.3f}, Palette::kGrey, {0, 0.6f, 0});
    b.Add(MeshShape::kCylinder, {0.8f, 0.12f, 0.8f}, Palette::kGrey, {0, 1.0f, 0});
    b.Add(MeshShape::kSphere, {0.3f, 0.4f, 0.3f}, Color{0.75f, 0.9f, 1, 0.7f}, {0, 1.22f, 0});
  } else if (k == "board") {
    b.Add(MeshShape::kRoundedBox, {2.4f, 1.4f, 0.1f}, Hex(0x7a5234), {0, 1.6f, 0}, 0.03f);
    auto* slate = b.Add(MeshShape::kBox, {2.2f, 1.2f, 0.11f}, c, {0, 1.6f, 0});
    slate->unlit = false;
    b.Add(MeshShape::kBox, {2.3f, 0.06f, 0.16f}, Hex(0x7a5234), {0, 0.92f, -0.05f});
  } else if (k == "stage") {
    // The pillars span 0.4 to 3.4, so they stand on the platform, and the beam at 3.3 covers their
    // tops. Both are at z 0.8, leaving the front open.
    b.Add(MeshShape::kRoundedBox, {4, 0.4f, 2}, c, {0, 0.2f, 0}, 0.04f);
    b.Add(MeshShape::kBox, {4.02f, 0.06f, 2.02f}, light, {0, 0.41f, 0});
    for (float x : {-1.9f, 1.9f})
      b.Add(MeshShape::kRoundedBox, {0.3f, 3, 0.3f}, Palette::kRed, {x, 1.9f, 0.8f}, 0.05f);
    b.Add(MeshShape::kRoundedBox, {4.1f, 0.4f, 0.3f}, Palette::kRed, {0, 3.3f, 0.8f}, 0.05f);
  } else if (k == "arch") {
    for (float x : {-1.0f, 1.0f})
      b.Add(MeshShape::kRoundedBox, {0.3f, 2.2f, 0.3f}, c, {x, 1.1f, 0}, 0.05f);
    for (int i = 0; i <= 8; ++i) {
      // Nine blocks, 22.5 degrees apart, follow a half ellipse 1.0 wide and 0.8 high from the
      // pillars' tops; block 4 is the crown, at (0, 3.0). Each turns by its own angle to stay in
      // line with the curve. Even blocks take the main colour, so both ends match the pillars.
      float a = engine::kPi * i / 8;
      b.Turned(MeshShape::kRoundedBox, {0.34f, 0.3f, 0.32f}, i % 2 ? light : c,
               {std::cos(a) * 1.0f, 2.2f + std::sin(a) * 0.8f, 0}, {0, 0, a * engine::kRad2Deg});
    }
    // Flowers climb the pillars, alternating left and right, at z -0.18, just in front of the
    // pillars' face at -0.15.
    for (int i = 0; i < 6; ++i)
      Flower(b, {-1.0f + (i % 2) * 2.0f, 0.4f + i * 0.3f, -0.18f}, Hex(0xff8fb1));
  } else if (k == "cake") {
    b.Add(MeshShape::kCylinder, {0.6f, 0.25f, 0.6f}, Hex(0xf7d0a6), {0, 0.125f, 0});
    b.Add(MeshShape::kCylinder, {0.62f, 0.06f, 0.62f}, c, {0, 0.26f, 0});
    b.Add(MeshShape::kCylinder, {0.42f, 0.2f, 0.42f}, Hex(0xf7d0a6), {0, 0.38f, 0});
    b.Add(MeshShape::kCylinder, {0.44f, 0.05f, 0.44f}, c, {0, 0.49f, 0});
    for (int i = 0; i < 3; ++i) {
      float a = i * 2 * engine::kPi / 3;
      // Candles start at 0.5, inside the icing that ends at 0.515, and each flame sits just above
      // its candle.
      Vec3 at{std::cos(a) * 0.1f, 0.56f, std::sin(a) * 0.1f};
      b.Fixed(MeshShape::kCylinder, {0.025f, 0.12f, 0.025f}, Palette::kCream, at);
      b.Fixed(MeshShape::kSphere, {0.03f, 0.05f, 0.03f}, Palette::kGold, at + Vec3{0, 0.09f, 0})
          ->unlit = true;
    }
  } else {
    b.Add(MeshShape::kRoundedBox, {1, 1, 1}, c, {0, 0.5f, 0}, 0.06f);
  }
  // The branches all fall through to here. A return inside one of them would skip EndBuild and
  // leave the pair open.
  e.EndBuild();
  return root;
}

// A new pack needs its name here and in BuildThemeGround; added to one only, it would mix its own
// look with the garden's.
engine::Color ThemeSkyColor(const std::string& worldType) {
  if (worldType == "pack_2") return Hex(0xf6dcc0);
  if (worldType == "pack_3") return Hex(0xe9dcc4);
  if (worldType == "pack_4") return Hex(0xffd6e5);
  return Hex(0xa7dcf3);
}

SceneObject* BuildThemeGround(engine::Engine& e, engine::Transform* parent,
                              const std::string& worldType) {
  e.BeginBuild();
  SceneObject* root = e.CreateObject("Ground", parent);
  // Floor pieces share the root and are told apart by offset. Stripes laid over the base plane are
  // raised by 0.002, since two planes at one height would flicker.
  auto plane = [&](Vec3 size, Color c, Vec3 at) {
    auto* m = root->AddComponent<MeshRenderer>(MeshShape::kPlane, size, c);
    m->offset = at;
    m->outlined = false;
    return m;
  };
  // The position and yaw go on the item's own root after it is built. The scale goes through
  // SceneryItem instead, so posts and corners keep their thickness.
  auto item = [&](const char* kind, Color c, Vec3 at, float yaw = 0, Vec3 scale = {1, 1, 1}) {
    SceneObject* o = BuildScenery(e, root->transform(), SceneryItem{kind, c, scale});
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalEulerAngles({0, yaw, 0});
  };
  // The backdrop never shows a kind the hints point at (a tree, a window, a shelf, a cake...):
  // "the tree" must be the one by the seat. It dresses the walls and the lawn with things no hint
  // names: framed pictures, a clock, hedges, presents.
  auto shape = [&](const char* name, MeshShape kind, Vec3 size, Color c, Vec3 at) {
    SceneObject* o = e.CreateObject(name, root->transform());
    o->transform()->SetLocalPosition(at);
    return o->AddComponent<MeshRenderer>(kind, size, c);
  };
  // The picture is 0.01 deeper than its frame and shifted 0.01 towards the viewer, so its face
  // stands 0.015 in front. The frame shows 0.06 on each side. `size.z` is not used.
  auto picture = [&](Vec3 at, Vec3 size, Color c) {
    shape("Frame", MeshShape::kRoundedBox, {size.x + 0.12f, size.y + 0.12f, 0.06f}, Palette::kWood,
          at);
    shape("Picture", MeshShape::kBox, {size.x, size.y, 0.07f}, c, at + Vec3{0, 0, -0.01f});
  };
  if (worldType == "pack_2") {  // cafe: a wooden floor, walls with windows
    plane({60, 0, 60}, Hex(0xc99a6b), {0, 0, 0});
    for (int i = -6; i <= 6; ++i)
      plane({0.06f, 0, 60}, Hex(0xb5865a), {i * 1.2f, 0.002f, 0});
    // Scaling the 4 x 2.5 wall gives 20 x 3.5. Its front face is at z 6.9, so whatever hangs on it
    // is placed at 6.86; moving the wall means moving those too.
    item("wall", Hex(0xf3e1c7), {0, 0, 7}, 0, {5, 1.4f, 1});
    picture({-3, 2.1f, 6.86f}, {1.1f, 0.8f, 0}, Hex(0xe8a87c));
    picture({3, 2.1f, 6.86f}, {0.8f, 1.0f, 0}, Hex(0x85c1a8));
    auto* clock = shape("Clock", MeshShape::kCylinder, {0.7f, 0.06f, 0.7f}, Palette::kCream,
                        {0, 2.5f, 6.86f});
    // A cylinder's axis is upright, so it is tipped by 90 degrees to turn its round face to the
    // room.
    clock->transform()->SetLocalEulerAngles({90, 0, 0});
  } else if (worldType == "pack_3") {  // library: shelves along the walls, a rug, lamps
    plane({60, 0, 60}, Hex(0xb07a4f), {0, 0, 0});
    for (int i = -6; i <= 6; ++i)
      plane({0.05f, 0, 60}, Hex(0x9b6b43), {i * 1.0f, 0.002f, 0});
    item("wall", Hex(0xefe2c8), {0, 0, 7.2f}, 0, {5, 1.4f, 1});
    shape("Panelling", MeshShape::kBox, {20, 0.9f, 0.05f}, Hex(0x9b6b43), {0, 0.45f, 7.08f});
    for (float x : {-4.0f, 0.0f, 4.0f})
      picture({x, 2.0f, 7.06f}, {1.2f, 0.8f, 0}, Hex(0x9fb8c9));
  } else if (worldType == "pack_4") {  // birthday: bunting, balloons, a cake and presents
    plane({60, 0, 60}, Hex(0xf4c7a1), {0, 0, 0});
    for (int i = -5; i <= 5; ++i)
      plane({0.5f, 0, 60}, Hex(0xf7d5b5), {i * 1.4f, 0.002f, 0});
    item("wall", Hex(0xffe3ee), {0, 0, 7.2f}, 0, {5, 1.4f, 1});
    const Color party[] = {Palette::kRed, Palette::kGold, Palette::kBlue, Palette::kGreen,
                           Palette::kPurple};
    // Bunting along the wall.
    for (int i = 0; i < 17; ++i) {
      SceneObject* flag = e.CreateObject("Flag", root->transform());
      // Seventeen flags from x -8 to 8, with heights waving between about 2.65 and 3.15. The half
      // turn about Z points the cones downwards.
      flag->transform()->SetLocalPosition(
          {-8.0f + i * 1.0f, 2.9f - 0.25f * std::sin(i * 0.7f), 7.0f});
      flag->transform()->SetLocalEulerAngles({0, 0, 180});
      flag->AddComponent<MeshRenderer>(MeshShape::kCone, Vec3{0.45f, 0.55f, 0.06f}, party[i % 5]);
    }
    // Presents piled by the wall at both sides.
    for (int i = 0; i < 6; ++i) {
      SceneObject* gift = e.CreateObject("Present", root->transform());
      gift->transform()->SetLocalPosition({(i < 3 ? -5.0f : 3.6f) + (i % 3) * 0.7f, 0, 6.2f});
      gift->transform()->SetLocalEulerAngles({0, i * 20.0f, 0});
      // Sizes within each pile of three are 0.45, 0.37 and 0.29. The offset of half the size rests
      // the box on the floor, and the ribbon, 0.01 larger, shows 0.005 beyond it on each side.
      float s = 0.45f - (i % 3) * 0.08f;
      gift->AddComponent<MeshRenderer>(MeshShape::kRoundedBox, Vec3{s, s, s}, party[(i + 1) % 5])
          ->offset = {0, s / 2, 0};
      gift->AddComponent<MeshRenderer>(MeshShape::kBox, Vec3{s + 0.01f, s + 0.01f, 0.08f},
                                       Palette::kCream)
          ->offset = {0, s / 2, 0};
    }
  } else {  // garden party: grass, trees and flowers
    plane({60, 0, 60}, Palette::kGrass, {0, 0, 0});
    plane({6, 0, 60}, Hex(0xe9d8b4), {0, 0.002f, 0})->color = Hex(0xbfe09a);
    item("fence", Palette::kCream, {0, 0, 8.5f}, 0, {4, 1, 1});
    // Hedges beyond the fence: green, but nothing like the trees and flowerbeds by the seats.
    for (float x : {-6.0f, -2.0f, 2.0f, 6.0f})
      shape("Hedge", MeshShape::kRoundedBox, {3.6f, 0.9f, 0.8f}, Hex(0x3f8f45), {x, 0.45f, 9.4f})
          ->cornerRadius = 0.3f;
  }
  e.EndBuild();
  return root;
}
