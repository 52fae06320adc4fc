/*
 * Holds the image's inspected field list and stores its fill amount within 0..1, so readers of
 * `fillAmount()` never get NaN.
 */
#include "platform/ui/Image.hpp"

#include <cmath>

#include "platform/Inspect.hpp"

namespace engine {

Image::~Image() = default;

PC_INSPECT(Image, picture, type, fillMethod, fillOrigin, preserveAspect)
PC_INSPECT_COMPUTED(Image, "fillAmount", [](const Image& i) { return i.fillAmount(); })

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

}  // namespace engine
