// A full-screen circle wipe on a camera: the scene inside a circle, a colour and texture outside.
#pragma once

#include <string>

#include "platform/Coroutine.hpp"
#include "platform/ImageEffect.hpp"
#include "platform/Material.hpp"
#include "platform/Math.hpp"
#include "platform/Shader.hpp"

/// Put it on a camera's object. Radius 1.2 shows the whole scene, 0 covers it. `FadeOut` closes
/// the circle over `_duration` seconds, `FadeIn` opens it; scenes bind them. The shader parameters
/// are written every frame.
class CircleWipeController : public engine::ImageEffect {
 public:
  /// Radius of a fully open circle.
  static constexpr float kOpenRadius = 1.2f;

  // ---- fields, in declaration order ----

  /// The wipe shader ("circle_wipe").
  engine::Shader shader{"circle_wipe"};
  /// Made from `shader` before the first frame.
  engine::Material material;
  /// Current radius: 1.2 fully open, 0 fully closed.
  float _radius = kOpenRadius;
  /// Horizontal and vertical proportions of the screen.
  float _horizontal = 16;
  float _verical = 9;
  /// Seconds of one fade.
  float _duration = 1;
  /// Colour outside the circle.
  engine::Color _fadeColour{0, 0, 0, 1};
  /// Picture shown outside the circle; empty: the colour alone.
  std::string _fadeTexture;

  // ---- operations ----

  /// Fades the radius from 1.2 to 0 (starts this frame).
  void FadeOut();
  /// Fades the radius from 0 to 1.2 (radius 0 this frame).
  void FadeIn();

  void Start() override;
  void Update() override;
  void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;

 private:
  void UpdateShader();
  engine::Task DoFade(float start, float end);
};
