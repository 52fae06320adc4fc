// Named layers: which number a layer name stands for, and masks built from names.
#pragma once

#include <array>
#include <initializer_list>
#include <string>

namespace engine {

class Engine;

/// Layer numbers are 0..31 (a scene object's `layer`); a mask has bit n set for layer n, and -1
/// means every layer. Names are registered per engine; layer 0 is "Default" from the start.
class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kEverything = -1;
  static constexpr int kNothing = 0;

  /// The engine's layer names, created on first use.
  static Layers& Of(Engine& e);

  /// Names layer `layer` (0..31), replacing an earlier name. False (nothing changed) when the
  /// layer is out of range or the name is empty.
  bool Define(int layer, const std::string& name);
  /// The layer of a name, or -1 when no layer has that name.
  int NameToLayer(const std::string& name) const;
  /// The name of a layer; empty when it has none or is out of range.
  const std::string& LayerToName(int layer) const;
  /// Mask of the named layers; unknown names add nothing.
  int GetMask(std::initializer_list<std::string> names) const;
  /// Mask of the named layers of the current engine (see `GetMask`).
  static int Mask(std::initializer_list<std::string> names);
  /// Mask of one layer number; 0 when out of range.
  static int MaskOf(int layer);
  /// True when `layer` is in `mask`.
  static bool Contains(int mask, int layer);

  Layers();

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace engine
