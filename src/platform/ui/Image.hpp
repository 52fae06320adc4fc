// A picture on the interface, optionally filled only in part (timer rings, progress bars).
#pragma once

#include <string>

#include "platform/ui/Graphic.hpp"

namespace engine {

/// How a filled image shows its fill amount.
enum class FillMethod {
  kHorizontal,  // origin 0: from the left, 1: from the right
  kVertical,    // origin 0: from the bottom, 1: from the top
  kRadial360,   // origin 0 bottom, 1 right, 2 top, 3 left; clockwise unless told otherwise
};

enum class ImageType {
  kSimple,  // the whole picture
  kFilled,  // the part given by `fillAmount`, `fillMethod` and `fillOrigin`
};

/// Draws the named picture (art drawn by code, or a PNG named in the content) stretched over the
/// object's rectangle, tinted by `color`. An empty name draws a plain rectangle of `color`.
class Image : public Graphic {
 public:
  /// Defined with the type's field list, so that every program using a Image keeps it.
  ~Image() override;
  /// Name of the picture; empty: a plain rectangle.
  std::string picture;
  ImageType type = ImageType::kSimple;
  FillMethod fillMethod = FillMethod::kHorizontal;
  /// Which edge or side the fill grows from (see `FillMethod`).
  int fillOrigin = 0;
  /// Radial fills only: grow clockwise.
  bool fillClockwise = true;
  /// Keep the picture's proportions inside the rectangle instead of stretching it.
  bool preserveAspect = false;

  /// How much of a filled image shows, 0..1 (1 on creation).
  float fillAmount() const { return fillAmount_; }
  /// Sets the fill, limited to 0..1 (NaN reads as 0).
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
