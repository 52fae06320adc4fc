// Templates: anything that builds a fresh object tree on demand.
#pragma once

#include <functional>

namespace engine {

class Engine;
class SceneObject;

/// A builder that creates a new tree at the scene root and returns its root object. Every call
/// makes new objects, so references set inside one instance point into that instance. Use
/// `Engine::Instantiate` rather than calling `build` directly: it defers the new components'
/// Awake until the whole tree exists.
struct Template {
  std::function<SceneObject*(Engine&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
