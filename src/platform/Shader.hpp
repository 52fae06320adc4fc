// A shader the renderer knows by name (the game's shaders are built into the renderer).
#pragma once

#include <string>

namespace engine {

/// Names one of the renderer's full-screen shaders: "circle_wipe" (parameters "_Radius",
/// "_Horizontal", "_Vertical", "_RadiusSpeed", "_FadeColour", "_FadeTex"). An empty name is no
/// shader: a material made from it draws nothing.
struct Shader {
  std::string name;
  bool valid() const { return !name.empty(); }
};

}  // namespace engine
