/*
 * Keeps one name per layer number and turns names into bit masks. Lookups scan upwards from layer
 * 0, so a name given to two layers finds the lower one.
 */
#include "platform/Layers.hpp"

#include "platform/Engine.hpp"

namespace engine {

Layers& Layers::Of(Engine& e) {
  return e.Get<Layers>();
}

Layers::Layers() {
  names_[0] = "Default";
}

bool Layers::Define(int layer, const std::string& name) {
  if (layer < 0 || layer >= kCount || name.empty()) return false;
  names_[static_cast<size_t>(layer)] = name;
  return true;
}

int Layers::NameToLayer(const std::string& name) const {
  // Unnamed layers hold empty strings, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) const {
  static const std::string kNone;
  if (layer < 0 || layer >= kCount) return kNone;
  return names_[static_cast<size_t>(layer)];
}

int Layers::GetMask(std::initializer_list<std::string> names) const {
  int mask = 0;
  // An unknown name becomes -1, whose mask is 0; names on layers 0 and 3 give 1 | 8 = 9.
  for (const std::string& n : names)
    mask |= MaskOf(NameToLayer(n));
  return mask;
}

int Layers::Mask(std::initializer_list<std::string> names) {
  if (!Engine::HasCurrent()) return 0;
  return Of(Engine::Current()).GetMask(names);
}

int Layers::MaskOf(int layer) {
  if (layer < 0 || layer >= kCount) return 0;
  return static_cast<int>(1u << static_cast<unsigned>(layer));
}

bool Layers::Contains(int mask, int layer) {
  return (mask & MaskOf(layer)) != 0;
}

}  // namespace engine
