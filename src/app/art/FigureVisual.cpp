/*
 * Assembles a character from simple shapes as a tree of objects: the root holds a shadow and the
 * hips, the hips hold the legs and torso, the torso holds the arms and head, and hair, hat and
 * accessory hang on the head or torso. BuildFigureVisual creates the tree and passes the look to
 * the helpers, which pick shapes by style word. Places are local to the parent, so moving or
 * turning one joint carries what hangs on it. PoseFigureSeated relies on this, and on the names
 * given here to find the joints.
 */
#include "app/art/FigureVisual.hpp"

#include "app/art/Palette.hpp"
#include "app/art/Raster.hpp"
#include "platform/MeshRenderer.hpp"

using engine::Color;
using engine::MeshRenderer;
using engine::MeshShape;
using engine::SceneObject;
using engine::Vec3;

namespace {

SceneObject* Part(engine::Engine& e, SceneObject* parent, const char* name, Vec3 at) {
  SceneObject* o = e.CreateObject(name, parent ? parent->transform() : nullptr);
  o->transform()->SetLocalPosition(at);
  return o;
}

// The offset moves the shape and leaves the object where it is, so the object stays the joint: a
// leg hangs below its hip and swings from there.
MeshRenderer* Shape(SceneObject* o, MeshShape s, Vec3 size, Color c, Vec3 offset = {}) {
  auto* m = o->AddComponent<MeshRenderer>(s, size, c);
  m->offset = offset;
  return m;
}

/// A shape on its own child, for the parts that need their own place or turn.
MeshRenderer* Piece(engine::Engine& e, SceneObject* parent, const char* name, MeshShape s, Vec3 at,
                    Vec3 size, Color c, Vec3 euler = {}) {
  SceneObject* o = Part(e, parent, name, at);
  o->transform()->SetLocalEulerAngles(euler);
  return Shape(o, s, size, c);
}

Color Trousers(const Appearance& a) {
  // Dark, calm trousers that never match the shirt.
  float l = 0.3f * a.shirt.r + 0.59f * a.shirt.g + 0.11f * a.shirt.b;
  // Bright shirts get the blue pair, others the brown. The default shirt comes to 0.267 + 0.201 +
  // 0.020 = 0.488, so it gets the brown.
  return l > 0.5f ? Hex(0x3d4a6b) : Hex(0x5b4a3f);
}

// The look has no field for a hat's colour, so it is derived from the hair style and accessory
// words: the same look gets the same colour in each run. Scarf and headphones use it too, and so
// match the hat.
Color HatColor(const Appearance& a) {
  static const Color options[] = {Palette::kBlue, Palette::kRed, Palette::kPurple, Palette::kGreen,
                                  Palette::kOrange};
  // An FNV-1a hash; unsigned overflow wraps by definition and is part of it. Changing the words,
  // the order of the options or their count recolours existing characters.
  unsigned h = 2166136261u;
  for (unsigned char ch : a.hairStyle + a.accessory)
    h = (h ^ ch) * 16777619u;
  Color c = options[h % 5];
  // Too near the shirt's colour, the hat would merge with it. Differences of 0.1, 0.05 and 0.1 add
  // up to 0.25 and give gold.
  if (std::fabs(c.r - a.shirt.r) + std::fabs(c.g - a.shirt.g) + std::fabs(c.b - a.shirt.b) < 0.3f)
    c = Palette::kGold;
  return c;
}

void Hair(engine::Engine& e, SceneObject* head, const Appearance& a) {
  SceneObject* hair = Part(e, head, "Hair", {0, 0, 0});
  const Color c = a.hair;
  const std::string& s = a.hairStyle;
  const Vec3 top{0, 0.25f, 0.04f};
  // Bald, afro and mohawk return before the common cap of hair is added. "short" and unknown words
  // match no branch below and so get the cap alone.
  if (s == "bald") {
    Piece(e, hair, "Side", MeshShape::kSphere, {0.17f, 0.15f, 0.03f}, {0.06f, 0.1f, 0.12f}, c);
    Piece(e, hair, "Side", MeshShape::kSphere, {-0.17f, 0.15f, 0.03f}, {0.06f, 0.1f, 0.12f}, c);
    return;
  }
  if (s == "afro") {
    // Behind and above the face, so the face stays in view.
    Shape(hair, MeshShape::kSphere, {0.54f, 0.48f, 0.44f}, c, {0, 0.27f, 0.11f});
    return;
  }
  if (s == "mohawk") {
    Shape(hair, MeshShape::kRoundedBox, {0.07f, 0.14f, 0.36f}, c, {0, 0.36f, 0.02f});
    return;
  }
  // A cap of hair over the top of the head.
  Shape(hair, MeshShape::kSphere, {0.39f, 0.27f, 0.37f}, c, top);
  if (s == "spiky") {
    for (int i = 0; i < 5; ++i)
      Piece(e, hair, "Spike", MeshShape::kCone, {-0.12f + i * 0.06f, 0.36f, 0.02f},
            {0.08f, 0.12f, 0.08f}, c, {(i % 2) * 12.0f - 6, 0, (i - 2) * -14.0f});
  } else if (s == "bob") {
    Shape(hair, MeshShape::kRoundedBox, {0.41f, 0.26f, 0.3f}, c, {0, 0.1f, 0.06f})->cornerRadius =
        0.1f;
  } else if (s == "long") {
    Shape(hair, MeshShape::kRoundedBox, {0.4f, 0.44f, 0.2f}, c, {0, 0.02f, 0.1f})->cornerRadius =
        0.08f;
  } else if (s == "curly") {
    for (int i = 0; i < 8; ++i) {
      // Eight curls on a tilted ring: the sine drives height and depth together, so it is lowest
      // at the face side (y 0.18, z -0.11) and highest at the back (y 0.34, z 0.17).
      float ang = i * 2 * engine::kPi / 8;
      Piece(e, hair, "Curl", MeshShape::kSphere,
            {std::cos(ang) * 0.18f, 0.2f + std::sin(ang) * 0.08f + 0.06f,
             std::sin(ang) * 0.14f + 0.03f},
            {0.13f, 0.13f, 0.13f}, c);
    }
  } else if (s == "bun") {
    Piece(e, hair, "Bun", MeshShape::kSphere, {0, 0.38f, 0.07f}, {0.16f, 0.16f, 0.16f}, c);
  } else if (s == "ponytail") {
    Piece(e, hair, "Tail", MeshShape::kCapsule, {0, 0.16f, 0.21f}, {0.1f, 0.3f, 0.1f}, c,
          {-25, 0, 0});
  }
}

void HatOn(engine::Engine& e, SceneObject* head, const Appearance& a) {
  if (a.hat == "none" || a.hat.empty()) return;
  // The hat's origin sits just below the top of the head, which is at 0.34. An unknown word leaves
  // this object without shapes.
  SceneObject* hat = Part(e, head, "Hat", {0, 0.33f, 0.015f});
  const Color c = HatColor(a);
  const std::string& h = a.hat;
  if (h == "cap") {
    Shape(hat, MeshShape::kSphere, {0.4f, 0.2f, 0.4f}, c, {0, 0.0f, 0});
    Shape(hat, MeshShape::kRoundedBox, {0.3f, 0.03f, 0.18f}, Shade(c, 0.8f), {0, -0.03f, -0.22f})
        ->cornerRadius = 0.012f;
  } else if (h == "beanie") {
    Shape(hat, MeshShape::kSphere, {0.42f, 0.3f, 0.42f}, c, {0, 0.01f, 0});
    Shape(hat, MeshShape::kCylinder, {0.42f, 0.07f, 0.42f}, Shade(c, 0.8f), {0, -0.05f, 0});
    Shape(hat, MeshShape::kSphere, {0.1f, 0.1f, 0.1f}, Palette::kCream, {0, 0.17f, 0});
  } else if (h == "tophat") {
    Shape(hat, MeshShape::kCylinder, {0.46f, 0.03f, 0.46f}, Palette::kInk, {0, -0.02f, 0});
    Shape(hat, MeshShape::kCylinder, {0.28f, 0.3f, 0.28f}, Palette::kInk, {0, 0.14f, 0});
    Shape(hat, MeshShape::kCylinder, {0.29f, 0.05f, 0.29f}, c, {0, 0.03f, 0});
  } else if (h == "bow") {
    Shape(hat, MeshShape::kCone, {0.1f, 0.12f, 0.06f}, c, {0.12f, 0.0f, 0.0f});
    Piece(e, hat, "Loop", MeshShape::kCone, {0.12f, 0.0f, 0}, {0.1f, 0.12f, 0.06f}, c, {0, 0, 90});
    Piece(e, hat, "Loop", MeshShape::kCone, {0.12f, 0.0f, 0}, {0.1f, 0.12f, 0.06f}, c, {0, 0, -90});
    Shape(hat, MeshShape::kSphere, {0.06f, 0.06f, 0.06f}, Shade(c, 0.8f), {0.12f, 0, 0});
  } else if (h == "crown") {
    Shape(hat, MeshShape::kCylinder, {0.3f, 0.1f, 0.3f}, Palette::kGold, {0, 0.02f, 0});
    for (int i = 0; i < 5; ++i) {
      float ang = i * 2 * engine::kPi / 5;
      Piece(e, hat, "Point", MeshShape::kCone, {std::cos(ang) * 0.12f, 0.1f, std::sin(ang) * 0.12f},
            {0.07f, 0.08f, 0.07f}, Palette::kGold);
    }
  } else if (h == "flower") {
    SceneObject* f = Part(e, hat, "Flower", {0.13f, -0.02f, -0.08f});
    for (int i = 0; i < 5; ++i) {
      float ang = i * 2 * engine::kPi / 5;
      Piece(e, f, "Petal", MeshShape::kSphere, {std::cos(ang) * 0.04f, std::sin(ang) * 0.04f, 0},
            {0.05f, 0.05f, 0.03f}, Shade(c, 1.3f));
    }
    Shape(f, MeshShape::kSphere, {0.04f, 0.04f, 0.04f}, Palette::kGold);
  } else if (h == "beret") {
    Piece(e, hat, "Beret", MeshShape::kCylinder, {0.03f, 0.0f, 0}, {0.44f, 0.07f, 0.42f}, c,
          {0, 0, -10});
  }
}

void AccessoryOn(engine::Engine& e, SceneObject* head, SceneObject* torso, const Appearance& a) {
  const std::string& x = a.accessory;
  if (x == "none" || x.empty()) return;
  // Neck pieces hang on the torso and the rest on the head, so each follows the part it is worn
  // on. On the head the origin is the middle of the skull, which puts `front` just under the skin:
  // 0.165 of a 0.17 radius.
  const bool atNeck = x == "bowtie" || x == "scarf" || x == "necklace";
  SceneObject* acc =
      Part(e, atNeck ? torso : head, "Accessory", atNeck ? Vec3{0, 0.34f, 0} : Vec3{0, 0.16f, 0});
  const float front = -0.165f;
  if (x == "glasses" || x == "sunglasses") {
    Color c = x == "glasses" ? Palette::kInk : Hex(0x222222);
    for (float sx : {-0.07f, 0.07f})
      Piece(e, acc, "Lens", MeshShape::kCylinder, {sx, 0.02f, front - 0.01f},
            x == "glasses" ? Vec3{0.09f, 0.012f, 0.09f} : Vec3{0.1f, 0.02f, 0.08f}, c, {90, 0, 0});
    Shape(acc, MeshShape::kBox, {0.06f, 0.012f, 0.012f}, c, {0, 0.03f, front - 0.01f});
    // The pane is smaller than the frame disc, which leaves a rim, and its front at depth 0.1855
    // lies just ahead of the disc's 0.181, so it is not hidden inside.
    if (x == "glasses")
      for (float sx : {-0.07f, 0.07f})
        Piece(e, acc, "Glass", MeshShape::kCylinder, {sx, 0.02f, front - 0.018f},
              {0.07f, 0.005f, 0.07f}, Color{0.85f, 0.95f, 1, 0.5f}, {90, 0, 0});
  } else if (x == "bowtie") {
    Piece(e, acc, "Wing", MeshShape::kCone, {-0.05f, 0, -0.14f}, {0.07f, 0.09f, 0.04f},
          Palette::kRed, {0, 0, -90});
    Piece(e, acc, "Wing", MeshShape::kCone, {0.05f, 0, -0.14f}, {0.07f, 0.09f, 0.04f},
          Palette::kRed, {0, 0, 90});
  } else if (x == "scarf") {
    Color c = HatColor(a);
    Shape(acc, MeshShape::kCylinder, {0.34f, 0.08f, 0.3f}, c, {0, 0.02f, 0});
    Shape(acc, MeshShape::kRoundedBox, {0.08f, 0.2f, 0.03f}, Shade(c, 0.85f),
          {0.08f, -0.1f, -0.15f})
        ->cornerRadius = 0.012f;
  } else if (x == "necklace") {
    Shape(acc, MeshShape::kCylinder, {0.26f, 0.02f, 0.24f}, Palette::kCream, {0, -0.02f, -0.01f});
    Shape(acc, MeshShape::kSphere, {0.04f, 0.04f, 0.04f}, Palette::kRed, {0, -0.05f, -0.13f});
  } else if (x == "earrings") {
    for (float sx : {-0.18f, 0.18f})
      Piece(e, acc, "Earring", MeshShape::kSphere, {sx, -0.06f, 0}, {0.04f, 0.04f, 0.04f},
            Palette::kGold);
  } else if (x == "headphones") {
    Shape(acc, MeshShape::kRoundedBox, {0.44f, 0.04f, 0.06f}, Palette::kInk, {0, 0.2f, 0})
        ->cornerRadius = 0.015f;
    for (float sx : {-0.2f, 0.2f})
      Piece(e, acc, "Cup", MeshShape::kCylinder, {sx, 0.0f, 0}, {0.1f, 0.06f, 0.1f}, HatColor(a),
            {0, 0, 90});
  } else if (x == "mustache") {
    Piece(e, acc, "Tuft", MeshShape::kCapsule, {-0.03f, -0.04f, front}, {0.04f, 0.08f, 0.03f},
          a.hair, {0, 0, 70});
    Piece(e, acc, "Tuft", MeshShape::kCapsule, {0.03f, -0.04f, front}, {0.04f, 0.08f, 0.03f},
          a.hair, {0, 0, -70});
  } else if (x == "beard") {
    Shape(acc, MeshShape::kSphere, {0.3f, 0.2f, 0.22f}, a.hair, {0, -0.1f, -0.07f});
  }
}

}  // namespace

SceneObject* BuildFigureVisual(engine::Engine& e, engine::Transform* parent, const Appearance& a) {
  // Paired with EndBuild at the end; a return added in between must not skip it.
  e.BeginBuild();
  // The root's own angles hold the half turn, so a caller that sets them replaces it and does not
  // add to it.
  SceneObject* root = e.CreateObject("Figure", parent);
  // The parts below are laid out with the face on their -Z side; the root turns them about so
  // that the figure looks along +Z, the engine's forward, the way a seat faces.
  root->transform()->SetLocalEulerAngles({0, 180, 0});
  // A soft shadow on the ground keeps the figure standing on something.
  SceneObject* shadow = Part(e, root, "Shadow", {0, 0.005f, 0});
  auto* sh = Shape(shadow, MeshShape::kCylinder, {0.46f, 0.004f, 0.4f}, Color{0, 0, 0, 0.18f});
  sh->unlit = true;
  sh->outlined = false;

  const Color pants = Trousers(a);
  const Color shoes = Shade(Palette::kInk, 1.15f);
  // Hip height follows from the legs: 0.42 - 0.02 - 0.36 - 0.04 puts the soles at 0. Changing leg
  // length or shoes means changing this too.
  SceneObject* hips = Part(e, root, "Hips", {0, 0.42f, 0});
  Shape(hips, MeshShape::kRoundedBox, {0.32f, 0.14f, 0.22f}, pants)->cornerRadius = 0.06f;
  for (int side = 0; side < 2; ++side) {
    float sx = side ? 0.085f : -0.085f;
    // PoseFigureSeated looks for these two names directly under Hips.
    SceneObject* leg = Part(e, hips, side ? "LegR" : "LegL", {sx, -0.02f, 0});
    Shape(leg, MeshShape::kCapsule, {0.13f, 0.4f, 0.13f}, pants, {0, -0.18f, 0});
    Shape(leg, MeshShape::kRoundedBox, {0.13f, 0.08f, 0.2f}, shoes, {0, -0.36f, -0.03f})
        ->cornerRadius = 0.035f;
  }
  SceneObject* torso = Part(e, hips, "Torso", {0, 0.05f, 0});
  Shape(torso, MeshShape::kRoundedBox, {0.38f, 0.36f, 0.25f}, a.shirt, {0, 0.17f, 0})
      ->cornerRadius = 0.09f;
  for (int side = 0; side < 2; ++side) {
    float sx = side ? 0.235f : -0.235f;
    SceneObject* arm = Part(e, torso, side ? "ArmR" : "ArmL", {sx, 0.3f, 0});
    // Tilts the arms 8 degrees away from the body; the hand, 0.3 below the shoulder, moves out by
    // about 0.04.
    arm->transform()->SetLocalEulerAngles({0, 0, side ? 8.0f : -8.0f});
    Shape(arm, MeshShape::kCapsule, {0.1f, 0.32f, 0.1f}, a.shirt, {0, -0.13f, 0});
    Shape(arm, MeshShape::kSphere, {0.1f, 0.1f, 0.1f}, a.skin, {0, -0.3f, 0});
  }
  Shape(torso, MeshShape::kCylinder, {0.1f, 0.06f, 0.1f}, Shade(a.skin, 0.9f), {0, 0.37f, 0});
  SceneObject* head = Part(e, torso, "Head", {0, 0.4f, 0});
  Shape(head, MeshShape::kSphere, {0.36f, 0.36f, 0.34f}, a.skin, {0, 0.16f, 0})->flatShading =
      false;
  // Face: eyes, cheeks and a nose, on the -Z side.
  for (float sx : {-0.065f, 0.065f}) {
    auto* eye = Piece(e, head, "Eye", MeshShape::kSphere, {sx, 0.18f, -0.163f},
                      {0.05f, 0.065f, 0.04f}, Palette::kInk);
    eye->unlit = true;
    auto* cheek = Piece(e, head, "Cheek", MeshShape::kSphere, {sx * 1.6f, 0.11f, -0.14f},
                        {0.05f, 0.03f, 0.02f}, Color{1, 0.55f, 0.55f, 0.7f});
    cheek->unlit = true;
  }
  Piece(e, head, "Nose", MeshShape::kSphere, {0, 0.13f, -0.17f}, {0.04f, 0.035f, 0.035f},
        Shade(a.skin, 0.9f));
  Piece(e, head, "Mouth", MeshShape::kCapsule, {0, 0.075f, -0.158f}, {0.02f, 0.07f, 0.015f},
        Shade(Palette::kRed, 0.6f), {0, 0, 90})
      ->unlit = true;
  // The extras come last because they hang on the head and torso made above.
  Hair(e, head, a);
  HatOn(e, head, a);
  AccessoryOn(e, head, torso, a);
  e.EndBuild();
  return root;
}

// Expects a figure from BuildFigureVisual whose origin is placed at seat height; null is ignored.
// It sets fixed places and angles, so a second call changes nothing, and it has no way back to
// standing. The torso, arms and head follow the hips as children, while the shadow stays at the
// origin.
void PoseFigureSeated(SceneObject* figure) {
  if (!figure) return;
  engine::Transform* t = figure->transform();
  for (engine::Transform* c : t->children()) {
    if (c->gameObject()->name() != "Hips") continue;
    // The hips box is 0.14 high, so at 0.06 its underside is at -0.01, resting on the seat.
    c->SetLocalPosition({0, 0.06f, 0.02f});
    for (engine::Transform* leg : c->children()) {
      const std::string& n = leg->gameObject()->name();
      // A quarter turn about X swings the hanging legs towards -Z, the face side.
      if (n == "LegL" || n == "LegR") leg->SetLocalEulerAngles({90, 0, 0});
    }
  }
}
