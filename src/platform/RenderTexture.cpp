#include "platform/RenderTexture.hpp"

namespace engine {

void RenderTexture::Blit(RenderTexture& source, RenderTexture& destination,
                         const Material& material) {
  // Passes chain: what the source already went through comes first.
  destination.passes = source.passes;
  if (material.shader().valid()) destination.passes.push_back(material);
  destination.written = true;
}

void RenderTexture::Blit(RenderTexture& source, RenderTexture& destination) {
  Blit(source, destination, Material());
}

}  // namespace engine
