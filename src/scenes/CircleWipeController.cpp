/*
 * Drives a shader's circle radius from a coroutine and draws the camera's picture through that
 * shader. A fade changes only _radius over time; Update copies it with the other fields into the
 * material, which OnRenderImage then uses for the blit.
 */
#include "scenes/CircleWipeController.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/RenderTexture.hpp"

PC_INSPECT(CircleWipeController, _radius, _horizontal, _verical, _duration, _fadeColour,
           _fadeTexture)
PC_INSPECT_COMPUTED(CircleWipeController, "shaderRadius", [](const CircleWipeController& c) {
  return c.material.GetFloat("_Radius", -1);
})
PC_INSPECT_COMPUTED(CircleWipeController, "shaderRadiusSpeed", [](const CircleWipeController& c) {
  return c.material.GetFloat("_RadiusSpeed", -1);
})

void CircleWipeController::Start() {
  material = engine::Material(shader);
  _radius = kOpenRadius;
}

void CircleWipeController::Update() {
  UpdateShader();
}

void CircleWipeController::FadeOut() {
  StartCoroutine(DoFade(kOpenRadius, 0));
}

void CircleWipeController::FadeIn() {
  StartCoroutine(DoFade(0, kOpenRadius));
}

void CircleWipeController::UpdateShader() {
  material.SetFloat("_Horizontal", _horizontal);
  material.SetFloat("_Vertical", _verical);
  material.SetFloat("_RadiusSpeed", std::max(_horizontal, _verical));
  material.SetFloat("_Radius", _radius);
  material.SetColor("_FadeColour", _fadeColour);
  material.SetTexture("_FadeTex", _fadeTexture);
}

engine::Task CircleWipeController::DoFade(float start, float end) {
  _radius = start;
  // Hands the starting radius to the material now instead of leaving the previous one there until
  // the next Update.
  UpdateShader();
  float t = 0;
  // A zero or negative length jumps to the end instead of dividing by it.
  while (t < 1 && _duration > 0) {
    // With a duration of 1 second, a closing fade at t = 0.25 has radius 1.2 + 0.25 * (0 - 1.2) =
    // 0.9.
    _radius = start + std::clamp(t, 0.0f, 1.0f) * (end - start);
    t += engine().time().deltaTime / _duration;
    co_await engine::NextFrame();
  }
  // The loop ends without drawing t = 1, so the exact end value is set here.
  _radius = end;
}

void CircleWipeController::OnRenderImage(engine::RenderTexture& source,
                                         engine::RenderTexture& destination) {
  engine::RenderTexture::Blit(source, destination, material);
}
