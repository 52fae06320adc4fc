// A small scene for checking the automation driver itself: a draggable card, a drop target, a
// button and a 3D marker, each reporting what reached it.
#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/IBeginDragHandler.hpp"
#include "platform/ui/IDragHandler.hpp"
#include "platform/ui/IDropHandler.hpp"
#include "platform/ui/IEndDragHandler.hpp"
#include "platform/ui/IPointerDownHandler.hpp"
#include "platform/ui/IPointerUpHandler.hpp"

/// On an interface object: counts presses, releases, drags and drops, logs each at information
/// level ("Probe <name> down", ...) and, when `followsPointer`, moves with the drag like a card.
/// Its counters are exposed to the driver's "find".
class AutomationProbe : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IDropHandler {
 public:
  /// Build index and name of the probe scene (far above the game's own scenes).
  static constexpr int kSceneIndex = 900;
  static constexpr const char* kSceneName = "AutomationProbe";
  /// Registers the probe scene with `e`; the driver's {"cmd":"load","index":900} opens it.
  static void RegisterScene(engine::Engine& e);

  bool followsPointer = false;
  int downs = 0;
  int ups = 0;
  int drags = 0;
  int drops = 0;
  bool isDragging = false;
  /// Name of the object last dropped here; empty before.
  std::string lastDropped;

  void OnPointerDown(engine::PointerEventData& d) override;
  void OnPointerUp(engine::PointerEventData& d) override;
  void OnBeginDrag(engine::PointerEventData& d) override;
  void OnDrag(engine::PointerEventData& d) override;
  void OnEndDrag(engine::PointerEventData& d) override;
  void OnDrop(engine::PointerEventData& d) override;
  void Update() override;

 private:
  void Note(const std::string& what);
};
