#include "platform/Outline.hpp"

#include "platform/WorldDrawing.hpp"

namespace engine {

void Outline::Awake() {
  WorldDrawing::Of(engine());
}

}  // namespace engine
