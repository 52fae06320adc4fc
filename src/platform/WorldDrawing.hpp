// Hands the world services' components to the renderer: the main camera, particles, outlines.
#pragma once

namespace engine {

class Engine;

/// Installed once per engine, the first time a camera, particle emitter or outline wakes; from
/// then on every drawn frame takes its camera from `Camera::main`, its world and interface
/// particles from the emitters, and marks the meshes under enabled outlines.
class WorldDrawing {
 public:
  /// The engine's instance; creating it adds the renderer's collect steps.
  static WorldDrawing& Of(Engine& e);
};

}  // namespace engine
