// The primitive shapes are built at their real size, closed and with sane normals.
#include <gtest/gtest.h>

#include "platform/PrimitiveMesh.hpp"

using engine::MeshDetail;
using engine::MeshShape;
using engine::PrimitiveMesh;
using engine::Vec3;

namespace {
// The finest cut, the one the window uses for middling sizes on screen and its coarsest.
const MeshDetail kDetails[] = {{16, 3}, {8, 2}, {4, 1}};

struct ShapeCase {
  const char* name;
  MeshShape shape;
  Vec3 size;
  float radius;
  Vec3 expectLo, expectHi;
};
}  // namespace

TEST(PrimitiveMesh, EveryShapeFillsExactlyItsSize) {
  const ShapeCase cases[] = {
      {"box", MeshShape::kBox, {2, 1, 0.5f}, 0, {-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}},
      {"rounded box",
       MeshShape::kRoundedBox,
       {2, 1, 0.5f},
       0.1f,
       {-1, -0.5f, -0.25f},
       {1, 0.5f, 0.25f}},
      {"rounded box, radius too big",
       MeshShape::kRoundedBox,
       {1, 1, 1},
       5,
       {-0.5f, -0.5f, -0.5f},
       {0.5f, 0.5f, 0.5f}},
      {"cylinder", MeshShape::kCylinder, {1, 2, 1}, 0, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"sphere", MeshShape::kSphere, {1, 1, 1}, 0, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"ellipsoid", MeshShape::kSphere, {2, 1, 0.5f}, 0, {-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}},
      {"capsule", MeshShape::kCapsule, {0.4f, 2, 0.4f}, 0, {-0.2f, -1, -0.2f}, {0.2f, 1, 0.2f}},
      {"squat capsule",
       MeshShape::kCapsule,
       {1, 0.4f, 1},
       0,
       {-0.5f, -0.2f, -0.5f},
       {0.5f, 0.2f, 0.5f}},
      {"plane", MeshShape::kPlane, {3, 0, 2}, 0, {-1.5f, 0, -1}, {1.5f, 0, 1}},
      {"cone", MeshShape::kCone, {1, 1, 1}, 0, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
  };
  for (const ShapeCase& c : cases)
    for (const MeshDetail& detail : kDetails) {
      SCOPED_TRACE(testing::Message() << "detail " << detail.round << "/" << detail.corner);
      PrimitiveMesh m = PrimitiveMesh::Build(c.shape, c.size, c.radius, detail);
      ASSERT_FALSE(m.vertices.empty()) << c.name;
      ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
      Vec3 lo, hi;
      m.Bounds(lo, hi);
      const float tol = 0.02f;
      EXPECT_NEAR(lo.x, c.expectLo.x, tol) << c.name;
      EXPECT_NEAR(lo.y, c.expectLo.y, tol) << c.name;
      EXPECT_NEAR(lo.z, c.expectLo.z, tol) << c.name;
      EXPECT_NEAR(hi.x, c.expectHi.x, tol) << c.name;
      EXPECT_NEAR(hi.y, c.expectHi.y, tol) << c.name;
      EXPECT_NEAR(hi.z, c.expectHi.z, tol) << c.name;
      for (uint32_t i : m.indices)
        ASSERT_LT(i, m.vertices.size()) << c.name;
      for (const engine::MeshVertex& v : m.vertices) {
        ASSERT_NEAR(v.normal.Length(), 1.0f, 1e-3f) << c.name;
        // Outlines push every vertex away from the centre; a zero direction would leave a gap.
        if (v.position.SqrLength() > 1e-6f) {
          ASSERT_NEAR(v.outward.Length(), 1.0f, 1e-3f) << c.name;
        }
      }
    }
}

TEST(PrimitiveMesh, NormalsPointOutOfTheShape) {
  for (MeshShape s : {MeshShape::kBox, MeshShape::kRoundedBox, MeshShape::kSphere,
                      MeshShape::kCapsule, MeshShape::kCylinder}) {
    PrimitiveMesh m = PrimitiveMesh::Build(s, {1, 1.5f, 1}, 0.2f);
    int inward = 0;
    for (const engine::MeshVertex& v : m.vertices)
      if (engine::Dot(v.normal, v.position) < -1e-4f) ++inward;
    EXPECT_EQ(inward, 0) << static_cast<int>(s);
  }
}

TEST(PrimitiveMesh, ARoundedBoxActuallyRoundsItsCorners) {
  PrimitiveMesh sharp = PrimitiveMesh::Build(MeshShape::kBox, {1, 1, 1}, 0);
  PrimitiveMesh round = PrimitiveMesh::Build(MeshShape::kRoundedBox, {1, 1, 1}, 0.25f);
  auto farthest = [](const PrimitiveMesh& m) {
    float d = 0;
    for (const engine::MeshVertex& v : m.vertices)
      d = std::max(d, v.position.Length());
    return d;
  };
  EXPECT_NEAR(farthest(sharp), std::sqrt(0.75f), 1e-4f);
  EXPECT_LT(farthest(round), std::sqrt(0.75f) - 0.1f);
}

TEST(PrimitiveMesh, ShapesWithoutSizeAreEmpty) {
  EXPECT_TRUE(PrimitiveMesh::Build(MeshShape::kBox, {0, 1, 1}, 0).vertices.empty());
  EXPECT_TRUE(PrimitiveMesh::Build(MeshShape::kSphere, {1, -1, 1}, 0).vertices.empty());
  EXPECT_TRUE(PrimitiveMesh::Build(MeshShape::kPlane, {1, 0, 0}, 0).vertices.empty());
  EXPECT_FALSE(PrimitiveMesh::Build(MeshShape::kPlane, {1, 0, 1}, 0).vertices.empty());
}

// The window skips triangles turned away from the eye, so one wound the wrong way is a hole in
// the shape; and a flat-shaded triangle takes its face normal from its last corner, so a corner
// carrying another normal would shade it as some other face.
TEST(PrimitiveMesh, TrianglesTurnOutwardAndFacetedOnesEndInTheirFaceNormal) {
  struct Case {
    const char* name;
    MeshShape shape;
    Vec3 size;
    float radius;
  };
  const Case cases[] = {
      {"box", MeshShape::kBox, {2, 1, 0.5f}, 0},
      {"rounded box", MeshShape::kRoundedBox, {2, 1, 0.5f}, 0.1f},
      {"rounded cube, round to the middle", MeshShape::kRoundedBox, {1, 1, 1}, 0.5f},
      {"cylinder", MeshShape::kCylinder, {1, 2, 1}, 0},
      {"flat cylinder", MeshShape::kCylinder, {2, 0.1f, 1.5f}, 0},
      {"sphere", MeshShape::kSphere, {1, 1, 1}, 0},
      {"ellipsoid", MeshShape::kSphere, {2, 1, 0.5f}, 0},
      {"capsule", MeshShape::kCapsule, {0.4f, 2, 0.4f}, 0},
      {"squat capsule", MeshShape::kCapsule, {1, 0.4f, 1}, 0},
      {"cone", MeshShape::kCone, {1, 1, 1}, 0},
      {"plane", MeshShape::kPlane, {3, 0, 2}, 0},
  };
  for (const Case& c : cases)
    for (const MeshDetail& detail : kDetails) {
      SCOPED_TRACE(testing::Message() << "detail " << detail.round << "/" << detail.corner);
      const PrimitiveMesh smooth = PrimitiveMesh::Build(c.shape, c.size, c.radius, detail);
      const PrimitiveMesh faceted = smooth.Faceted();
      ASSERT_EQ(faceted.indices.size(), smooth.indices.size()) << c.name;
      for (const PrimitiveMesh* m : {&smooth, &faceted}) {
        const char* kind = m == &smooth ? " (smooth)" : " (faceted)";
        int inward = 0, wrongNormal = 0;
        for (size_t t = 0; t + 2 < m->indices.size(); t += 3) {
          const Vec3 a = m->vertices[m->indices[t]].position;
          const Vec3 b = m->vertices[m->indices[t + 1]].position;
          const Vec3 last = m->vertices[m->indices[t + 2]].position;
          // Counter-clockwise seen from outside, in the game's left-handed world.
          const Vec3 n = engine::Cross(last - a, b - a);
          if (n.SqrLength() < 1e-14f) continue;  // no area: at a pole, never seen
          // Every shape is convex about its centre (a plane: faces up).
          const Vec3 centroid = (a + b + last) * (1.0f / 3);
          const Vec3 out = c.shape == MeshShape::kPlane ? Vec3{0, 1, 0} : centroid;
          if (engine::Dot(n, out) <= 0) ++inward;
          if (m == &faceted &&
              engine::Dot(m->vertices[m->indices[t + 2]].normal, n.Normalized()) < 0.9999f)
            ++wrongNormal;
        }
        EXPECT_EQ(inward, 0) << c.name << kind;
        EXPECT_EQ(wrongNormal, 0) << c.name << kind;
      }
      // The faceted copy covers the same surface: the same corners, at most a few copied.
      EXPECT_LE(faceted.vertices.size(), smooth.vertices.size() * 2) << c.name;
    }
}

// Round shapes are cut by their size on screen: a chair leg a pixel or two wide needs no sixteen
// sides, a table top across a fifth of the screen keeps them, and a rounded corner of a few
// pixels needs two facets where a large one keeps six.
TEST(PrimitiveMesh, DetailFollowsTheSizeOnScreen) {
  struct Case {
    float roundPixels, cornerPixels;
    MeshDetail expect;
  };
  const Case cases[] = {
      {0.5f, 0.5f, {4, 1}}, {2, 2, {8, 1}},    {5, 8, {12, 2}},  {40, 40, {16, 3}},
      {1000, 0, {16, 1}},   {0, 1000, {4, 3}}, {-1, -1, {4, 1}},
  };
  for (const Case& c : cases) {
    const MeshDetail d = PrimitiveMesh::DetailFor(c.roundPixels, c.cornerPixels);
    EXPECT_EQ(d.round, c.expect.round) << c.roundPixels << " px";
    EXPECT_EQ(d.corner, c.expect.corner) << c.cornerPixels << " px";
  }
  // Each step coarser is fewer triangles for every round kind.
  for (MeshShape s : {MeshShape::kRoundedBox, MeshShape::kCylinder, MeshShape::kSphere,
                      MeshShape::kCapsule, MeshShape::kCone}) {
    size_t before = SIZE_MAX;
    for (const MeshDetail& detail : kDetails) {
      const size_t n = PrimitiveMesh::Build(s, {1, 1.5f, 1}, 0.2f, detail).indices.size();
      EXPECT_LT(n, before) << static_cast<int>(s) << " at " << detail.round;
      before = n;
    }
  }
}
