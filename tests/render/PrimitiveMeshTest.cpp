// The primitive shapes are built at their real size, closed and with sane normals.
#include <gtest/gtest.h>

#include "platform/PrimitiveMesh.hpp"

using engine::MeshShape;
using engine::PrimitiveMesh;
using engine::Vec3;

namespace {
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
  for (const ShapeCase& c : cases) {
    PrimitiveMesh m = PrimitiveMesh::Build(c.shape, c.size, c.radius);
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
