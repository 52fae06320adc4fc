// Turns a character's figure so that the player sees its face while it is carried.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Transform;
}
class worldicon;

/// On a figure's root. A figure looks along its local +Z, the way the seat it sits on faces; the
/// player's camera looks from the -z side. While the figure is carried, dropped on no seat or
/// tumbling off a wrong one, this keeps its body (`body`, the figure's `Visual`) turned half
/// round, facing the player; once its card is seated it leaves the body straight, so the figure
/// looks where its seat looks.
class FigureFacing : public engine::Component {
 public:
  /// The turned part: the figure's visible body. Null: nothing to turn.
  engine::Ref<engine::Transform> body;
  /// The figure's own component, whose card tells whether it is seated. Null: never seated.
  engine::Ref<worldicon> icon;

  void Awake() override;
  void LateUpdate() override;

 private:
  void Face();
};
