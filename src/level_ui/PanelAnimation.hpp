// The win and fail panels' animation (placeholder: only what the heads-up display calls).
// The result panels' code completes this class.
#pragma once

#include <functional>

#include "platform/Component.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"

/// The result panel kind.
enum class PanelType { WinPanel = 0, FailPanel = 1 };

/// On the heads-up display's `Winpanel` and `FailPanel` objects.
class PanelAnimation : public engine::Component {
 public:
  ::PanelType PanelType = ::PanelType::WinPanel;
  /// Opens the win panel for `hearts` hearts left.
  virtual void EnableWinPanel(int hearts) { Open(hearts); }
  /// Flies the fail panel's `hearts` hearts in, then opens it.
  virtual void MoveHeartsFirst(int hearts) { Open(hearts); }
  /// Shows the win panel's two extra buttons, with the hand pointer when `showHand`.
  virtual void EnableWinPanelExtra(bool showHand) { extraShown = true, extraHand = showHand; }

  // Placeholder state, so that level play can be checked before the panels exist.
  bool opened = false;
  int lastHearts = 0;
  bool extraShown = false;
  bool extraHand = false;

 private:
  // Shows the panel's buttons so the level can be left from it.
  void Open(int hearts) {
    lastHearts = hearts;
    opened = true;
    for (engine::Transform* child : transform()->children())
      child->gameObject()->SetActive(true);
  }
};
