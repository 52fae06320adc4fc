// One line of the hint list: a hint text, the characters it is about, and its solved fade-out.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace engine {
class CanvasGroup;
class Image;
class SceneObject;
class Text;
class VerticalLayoutGroup;
}  // namespace engine
class DraggableObject;
class NpcInfo;

/// Created by the heads-up display from the hint line template, under the hint list.
class HintTextContainer : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  /// Bullet picture of an open hint.
  std::string UnCompleted;
  /// Bullet picture of a solved hint.
  std::string Completed;
  engine::Ref<engine::Image> bulltin;
  engine::Ref<engine::Text> infoText;
  /// The characters the hint is about (the level's own list, copied at creation; characters
  /// outlive every scene).
  std::vector<const NpcInfo*> CusRefId;
  /// The cards of those characters, found once at creation (null where none was in the tray).
  std::vector<engine::Ref<DraggableObject>> AllConnectedIcons;
  /// The hint list's layout.
  engine::Ref<engine::VerticalLayoutGroup> VerticalLayoutGroup;
  /// The line's opacity.
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  /// The tutorial's pointer next to the line, and its moving part.
  engine::Ref<engine::SceneObject> HintArrow;
  engine::Ref<engine::SceneObject> Arrow;
  /// Room the pointer takes at the line's left (logical pixels): while it shows, the bullet and
  /// the text stand that much further right, so the pointer's whole swing stays inside the hint
  /// view, which clips what leaves it. 0 leaves them where they are.
  float ArrowRoom = 0;

  // ---- operations ----

  /// Links the line to the first card in the tray of each of its characters.
  void UpdateCusId();
  /// Solves the line when every linked card is placed right.
  void CheckSolveState();
  /// Ticks the line off, fades it out over 1.2 s and shrinks it out of the list.
  void SolvedHint();
  /// Hides the line at once (its set is over).
  void DestroyHint();
  /// Shows the tutorial's moving pointer, making `ArrowRoom` for it (once).
  void HighLightForTut();
  /// Hides the text.
  void DisableForEmptyHint();
  /// Takes the line out of its parent (to the scene root).
  void TextDestroy();

  /// Whether the line is still in the level controller's hint list.
  bool isListed() const;

  void Start() override;

 private:
  float fadeSpeed = 1.2f;
  float delaytime = 0.25f;
  bool roomMade_ = false;
};
