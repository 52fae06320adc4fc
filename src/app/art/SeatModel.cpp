/*
 * Builds one seat from primitives that all sit on a single root object. SeatHeight gives the
 * sitting height for a model, and BuildSeatModel derives its leg lengths, seat and back positions
 * from that one number, so changing it there moves the whole seat together. Sizes are fixed world
 * units with no scale, unlike the scenery's. Each build is wrapped in one BeginBuild/EndBuild
 * pair.
 */
#include "app/art/SeatModel.hpp"

#include "app/art/Raster.hpp"
#include "platform/MeshRenderer.hpp"

using engine::Color;
using engine::MeshRenderer;
using engine::MeshShape;
using engine::SceneObject;
using engine::Vec3;

namespace {
// `at` is the shape's centre relative to the root, so a part that stands on the floor is given
// half its height as y.
MeshRenderer* Add(SceneObject* o, MeshShape s, Vec3 size, Color c, Vec3 at, float corner = 0.03f) {
  auto* m = o->AddComponent<MeshRenderer>(s, size, c);
  m->offset = at;
  m->cornerRadius = corner;
  return m;
}
}  // namespace

// Chair and bench have no line of their own and share the last value with unknown names.
float SeatHeight(const std::string& model) {
  if (model == "cushion") return 0.14f;
  if (model == "armchair") return 0.42f;
  if (model == "stool") return 0.5f;
  return 0.45f;
}

SceneObject* BuildSeatModel(engine::Engine& e, engine::Transform* parent, const std::string& model,
                            Color c) {
  e.BeginBuild();
  // Unknown names become "chair" before anything uses them, so the root's name, the height and the
  // branch taken agree. A new model must be added to this test too, or its branch is never
  // reached.
  const std::string kind =
      model == "stool" || model == "bench" || model == "armchair" || model == "cushion" ? model
                                                                                        : "chair";
  SceneObject* root = e.CreateObject(kind, parent);
  const Color dark = Shade(c, 0.72f), light = Shade(c, 1.18f);
  const float h = SeatHeight(kind);
  if (kind == "chair") {
    // The slab is 0.07 thick and centred 0.035 below h, which puts its top exactly at h. The legs
    // fill the rest: 0.38 long for h 0.45.
    Add(root, MeshShape::kRoundedBox, {0.5f, 0.07f, 0.5f}, c, {0, h - 0.035f, 0}, 0.025f);
    for (float x : {-0.21f, 0.21f})
      for (float z : {-0.21f, 0.21f})
        Add(root, MeshShape::kCylinder, {0.05f, h - 0.07f, 0.05f}, dark, {x, (h - 0.07f) / 2, z});
    Add(root, MeshShape::kRoundedBox, {0.5f, 0.36f, 0.06f}, c, {0, h + 0.3f, -0.22f}, 0.025f);
    // The posts run from h - 0.04 to h + 0.16, joining the slab to the backrest, which starts at h
    // + 0.12.
    for (float x : {-0.21f, 0.21f})
      Add(root, MeshShape::kCylinder, {0.05f, 0.2f, 0.05f}, dark, {x, h + 0.06f, -0.22f});
  } else if (kind == "stool") {
    Add(root, MeshShape::kCylinder, {0.44f, 0.07f, 0.44f}, c, {0, h - 0.035f, 0});
    Add(root, MeshShape::kCylinder, {0.36f, 0.02f, 0.36f}, light, {0, h, 0});
    // Three legs, 120 degrees apart on a circle of radius 0.14. The disc below, of radius 0.15,
    // ties them together as a footrest.
    for (int i = 0; i < 3; ++i) {
      float a = i * 2 * engine::kPi / 3;
      Add(root, MeshShape::kCylinder, {0.05f, h - 0.07f, 0.05f}, dark,
          {std::cos(a) * 0.14f, (h - 0.07f) / 2, std::sin(a) * 0.14f});
    }
    Add(root, MeshShape::kCylinder, {0.3f, 0.025f, 0.3f}, dark, {0, 0.16f, 0});
  } else if (kind == "bench") {
    Add(root, MeshShape::kRoundedBox, {1.1f, 0.07f, 0.44f}, c, {0, h - 0.035f, 0}, 0.025f);
    for (float x : {-0.45f, 0.45f})
      Add(root, MeshShape::kRoundedBox, {0.07f, h - 0.07f, 0.38f}, dark, {x, (h - 0.07f) / 2, 0});
    // The slats leave a gap of 0.07 between them, and the uprights reach from the seat to just
    // past the upper one.
    for (float y : {0.2f, 0.36f})
      Add(root, MeshShape::kRoundedBox, {1.1f, 0.09f, 0.05f}, c, {0, h + y, -0.2f}, 0.02f);
    for (float x : {-0.45f, 0.45f})
      Add(root, MeshShape::kRoundedBox, {0.06f, 0.42f, 0.05f}, dark, {x, h + 0.2f, -0.2f}, 0.015f);
  } else if (kind == "armchair") {
    // The body stops 0.08 short of h because the cushion makes up the rest: it spans h - 0.1 to h,
    // sinking 0.02 into the body.
    Add(root, MeshShape::kRoundedBox, {0.72f, h - 0.08f, 0.66f}, c, {0, (h - 0.08f) / 2, 0}, 0.08f);
    Add(root, MeshShape::kRoundedBox, {0.5f, 0.1f, 0.5f}, light, {0, h - 0.05f, 0.04f}, 0.05f);
    Add(root, MeshShape::kRoundedBox, {0.72f, 0.5f, 0.16f}, c, {0, h + 0.2f, -0.26f}, 0.07f);
    for (float x : {-0.31f, 0.31f})
      Add(root, MeshShape::kRoundedBox, {0.12f, 0.24f, 0.66f}, dark, {x, h + 0.04f, 0}, 0.05f);
  } else {  // cushion
    // The block itself is h tall, so it rests on the floor; the button is half sunk into its top.
    Add(root, MeshShape::kRoundedBox, {0.52f, h, 0.52f}, c, {0, h / 2, 0}, 0.06f);
    Add(root, MeshShape::kSphere, {0.06f, 0.03f, 0.06f}, dark, {0, h, 0});
  }
  e.EndBuild();
  return root;
}
