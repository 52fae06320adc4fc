/*
 * Builds a test scene and counts the interface events that reach its objects. BuildScene puts the
 * same component on a marker, a slot and a card, but only the card follows the pointer. Carrying
 * it relies on drag begin and drag end coming as a pair: the first lets pointer rays pass through
 * the card, the second makes it a target again.
 */
#include "app/AutomationProbe.hpp"

#include "platform/Camera.hpp"
#include "platform/Haptics.hpp"
#include "platform/Input.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/ui/Ui.hpp"

PC_INSPECT(AutomationProbe, followsPointer, downs, ups, drags, drops, isDragging, lastDropped)

namespace {

// The image gives the object something for pointer rays to hit, which the event handlers depend
// on.
engine::SceneObject* Panel(engine::Engine& e, const char* name, engine::Transform* parent,
                           engine::Vec2 center, engine::Vec2 size) {
  engine::SceneObject* o = e.CreateObject(name, parent);
  o->transform()->SetPosition({center.x, center.y, 0});
  o->AddComponent<engine::UiRect>()->size = size;
  o->AddComponent<engine::Image>();
  return o;
}

void BuildScene(engine::Engine& e) {
  engine::SceneObject* cam = e.CreateObject("Main Camera");
  cam->AddComponent<engine::Camera>();
  // A marker straight ahead of the camera: it shows at the centre of the screen.
  engine::SceneObject* marker = e.CreateObject("ProbeMarker");
  marker->transform()->SetPosition({0, 0, 10});
  marker->AddComponent<AutomationProbe>();

  engine::SceneObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::SceneObject* slot = Panel(e, "ProbeSlot", canvas->transform(), {800, 1400}, {200, 200});
  slot->AddComponent<AutomationProbe>();
  // Same size as the slot, so a drag by 500 across and 1000 in y, from 300,400 to 800,1400, lays
  // the card exactly over it.
  engine::SceneObject* card = Panel(e, "ProbeCard", canvas->transform(), {300, 400}, {200, 200});
  auto* probe = card->AddComponent<AutomationProbe>();
  probe->followsPointer = true;

  engine::SceneObject* button =
      Panel(e, "ProbeButton", canvas->transform(), {540, 1700}, {300, 120});
  button->AddComponent<engine::Button>()->onClick.AddListener([&e] {
    // Drawn from the engine's own random source, so the number in the log also reflects the state
    // of that source.
    int roll = engine::Random::Of(e).Range(0, 1000);
    engine::Log::Of(e).Error("Probe Button Pressed " + std::to_string(roll));
    engine::Haptics::Of(e).Play(engine::HapticKind::kSelection);
  });
  engine::SceneObject* label = e.CreateObject("ProbeLabel", button->transform());
  label->transform()->SetPosition({540, 1700, 0});
  label->AddComponent<engine::UiRect>()->size = {300, 120};
  label->AddComponent<engine::Text>()->text = "Probe";
}

}  // namespace

void AutomationProbe::RegisterScene(engine::Engine& e) {
  e.RegisterScene(kSceneIndex, kSceneName, BuildScene);
}

void AutomationProbe::Note(const std::string& what) {
  engine::Log::Of(engine()).Info("Probe " + gameObject()->name() + " " + what);
}

void AutomationProbe::OnPointerDown(engine::PointerEventData&) {
  ++downs;
  Note("down");
}

void AutomationProbe::OnPointerUp(engine::PointerEventData&) {
  ++ups;
  Note("up");
}

void AutomationProbe::OnBeginDrag(engine::PointerEventData&) {
  isDragging = true;
  Note("begin drag");
  if (followsPointer) {
    // Let drops reach what lies under the card while it is carried.
    gameObject()->GetComponent<engine::Image>()->raycastTarget = false;
  }
}

void AutomationProbe::OnDrag(engine::PointerEventData& d) {
  // Counts drag events, not gestures, so one carry can add many.
  ++drags;
  // Moves by the event's delta and not to its position, so the card keeps the offset at which it
  // was grabbed.
  if (followsPointer) transform()->Translate({d.delta.x, d.delta.y, 0});
}

void AutomationProbe::OnEndDrag(engine::PointerEventData&) {
  isDragging = false;
  Note("end drag");
  // Without this the card would stay closed to pointer rays after its first carry.
  if (followsPointer) gameObject()->GetComponent<engine::Image>()->raycastTarget = true;
}

void AutomationProbe::OnDrop(engine::PointerEventData& d) {
  ++drops;
  // A drop without a dragged object stores an empty name, the same as before the first drop; the
  // drops counter tells the two apart.
  lastDropped = d.draggedObject ? d.draggedObject->name() : "";
  Note("drop " + lastDropped);
}

// Three objects in the scene carry this component; testing followsPointer makes one key release
// log one line instead of three.
void AutomationProbe::Update() {
  // Development-key style check of the keyboard path.
  if (followsPointer && engine::Input::Of(engine()).GetKeyUp("C"))
    engine::Log::Of(engine()).Error("Probe key C released");
}
