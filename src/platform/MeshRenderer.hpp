// A primitive 3D shape drawn at its object: box, rounded box, cylinder, sphere, capsule, plane,
// cone. Flat-shaded and lit by the scene's one light; the game builds its figures, seats and
// scenery from these.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

/// The shapes the renderer can build. Every shape is centred on its object's origin (plus
/// `MeshRenderer::offset`) and its extent is `MeshRenderer::size` along the local axes.
enum class MeshShape {
  kBox,         // size: width, height, depth
  kRoundedBox,  // as a box, with edges rounded by `cornerRadius`
  kCylinder,    // size.x / size.z: diameters, size.y: height; axis along local +Y
  kSphere,      // size: diameters (an ellipsoid when they differ)
  kCapsule,     // size.x / size.z: diameters, size.y: total height including the caps
  kPlane,       // size.x / size.z: width and depth of a flat square facing +Y; size.y ignored
  kCone,        // size.x / size.z: base diameters, size.y: height; base at -y/2, tip at +y/2
};

/// Header-only data: the renderer reads it every frame from every active, enabled one.
/// Units are world units in the object's local space (the object's transform scales them).
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshShape s, Vec3 sz, Color c) : shape(s), size(sz), color(c) {}

  MeshShape shape = MeshShape::kBox;
  /// Extent along the local axes, in world units (see `MeshShape` for what each axis means).
  Vec3 size{1, 1, 1};
  /// Shift of the shape's centre from the object's origin, in local world units.
  Vec3 offset{0, 0, 0};
  /// Edge radius of a rounded box, in world units; clamped to half the smallest side.
  float cornerRadius = 0.08f;
  /// Base colour; alpha below 1 draws the shape see-through, after the opaque ones.
  Color color{1, 1, 1, 1};
  /// Flat shading (one normal per face, the game's look); false shades smoothly.
  bool flatShading = true;
  /// Not lit: the colour as it is (glows, shadows on the ground).
  bool unlit = false;
  /// Drawn with the outline of an `Outline` on this object or a parent (default on).
  bool outlined = true;
};

}  // namespace engine
