// A shader with named float, colour and texture parameters, for full-screen image effects.
#pragma once

#include <map>
#include <string>

#include "platform/Math.hpp"
#include "platform/Shader.hpp"

namespace engine {

/// Plain data: parameters are kept by name; the renderer reads them when the material is used.
class Material {
 public:
  Material() = default;
  explicit Material(Shader s) : shader_(std::move(s)) {}

  const Shader& shader() const { return shader_; }

  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  void SetColor(const std::string& name, Color c) { colors_[name] = c; }
  /// A texture parameter is a picture name (see `Renderer`); empty clears it.
  void SetTexture(const std::string& name, const std::string& picture) {
    textures_[name] = picture;
  }

  /// The value of `name`, or `fallback` when it was never set.
  float GetFloat(const std::string& name, float fallback = 0) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
  }
  Color GetColor(const std::string& name, Color fallback = Color::Clear()) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
  }
  std::string GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? std::string() : it->second;
  }
  bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }

  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, std::string>& textures() const { return textures_; }

 private:
  Shader shader_;
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, std::string> textures_;
};

}  // namespace engine
