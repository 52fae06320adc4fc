// Triangle meshes of the primitive shapes, built on the CPU at their real size, so that rounded
// corners and caps keep their shape whatever the proportions.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.hpp"
#include "platform/MeshRenderer.hpp"

namespace engine {

/// One vertex: position and smooth normal in the shape's local space (world units), and the
/// direction an outline pushes it out along (points away from the centre, so a convex shape's
/// outline has no gaps at its edges).
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec3 outward;
};

/// How finely round surfaces are cut: `round` segments around a cylinder, cone, sphere or capsule
/// (4, 8, 12 or 16), `corner` steps across each half of a rounded box's rounded edge (1 to 3: 2 to
/// 6 facets a quarter turn). The defaults are the finest.
struct MeshDetail {
  int round = 16;
  int corner = 3;
  bool operator==(const MeshDetail&) const = default;
};

/// Indexed triangles, counter-clockwise seen from outside (in the game's left-handed world, where
/// the right-handed cross product of a triangle's first two edges points into the shape).
struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  /// The coarsest detail that still looks round on screen: a shape `roundPixels` in radius
  /// and rounded corners `cornerPixels` in radius (screen pixels), each facet's middle within a
  /// quarter of a pixel of the true surface.
  static MeshDetail DetailFor(float roundPixels, float cornerPixels);

  /// Builds `shape` with extent `size` (see `MeshShape`); `cornerRadius` for rounded boxes.
  /// Sizes at or below zero give an empty mesh.
  static PrimitiveMesh Build(MeshShape shape, Vec3 size, float cornerRadius,
                             MeshDetail detail = {});

  /// The same triangles for flat shading: each vertex's normal is the face normal of every
  /// triangle that ends in it (triangles are turned, keeping their winding, so that the ones
  /// ending in a shared vertex lie in one plane, and a vertex is copied where none can), so a
  /// shader reads a triangle's face normal from its last vertex.
  PrimitiveMesh Faceted() const;

  /// Smallest box holding every vertex.
  void Bounds(Vec3& lo, Vec3& hi) const;
};

}  // namespace engine
