/*
 * Turns the frame's pointer state into calls on interface components. Process reads Input and
 * takes a press through Press, Move and Release in that order; these test the canvases' draw order
 * from the top and climb from the hit to the nearest object with a fitting handler. The targets
 * found at the press are kept until the release, so later events go to them even when the pointer
 * has left. Handlers may change the scene, so targets are looked up again between sends.
 */
#include "platform/ui/EventSystem.hpp"

#include <algorithm>
#include <array>

#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventTrigger.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/IBeginDragHandler.hpp"
#include "platform/ui/IDragHandler.hpp"
#include "platform/ui/IDropHandler.hpp"
#include "platform/ui/IEndDragHandler.hpp"
#include "platform/ui/IPointerClickHandler.hpp"
#include "platform/ui/IPointerDownHandler.hpp"
#include "platform/ui/IPointerEnterHandler.hpp"
#include "platform/ui/IPointerExitHandler.hpp"
#include "platform/ui/IPointerUpHandler.hpp"
#include "platform/ui/UiRect.hpp"

namespace engine {

namespace {

// Whether component `c` takes events of interface I (an event trigger only for the kinds it has
// functions for).
template <class I>
I* Takes(Component* c, EventTriggerType kind) {
  if (!c->life()->alive || !c->isActiveAndEnabled()) return nullptr;
  I* h = dynamic_cast<I*>(c);
  if (!h) return nullptr;
  // A trigger implements all the handler interfaces, so the cast alone would let it take kinds it
  // has no function for and keep them from objects above.
  if (auto* t = dynamic_cast<EventTrigger*>(c))
    if (!t->Handles(kind)) return nullptr;
  return h;
}

template <class I>
bool HasHandler(SceneObject* o, EventTriggerType kind) {
  if (!o->activeInHierarchy() || o->isDestroying()) return false;
  for (const auto& c : o->components())
    if (Takes<I>(c.get(), kind)) return true;
  return false;
}

// The first object from `hit` up through its parents that takes events of I; null if none.
template <class I>
SceneObject* FindHandler(SceneObject* hit, EventTriggerType kind) {
  for (SceneObject* o = hit; o;
       o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
    if (HasHandler<I>(o, kind)) return o;
  return nullptr;
}

// Sends the event to every handler on `o`, in component order. Handlers may add components or
// destroy objects; the list is copied and each entry is checked again before its call.
template <class I>
void Send(SceneObject* o, EventTriggerType kind, PointerEventData& data,
          void (I::*method)(PointerEventData&)) {
  // Null is allowed: in Move the begin-drag handler may have destroyed the object before the drag
  // event goes out.
  if (!o) return;
  // On the stack for an object's usual handful of components: a drag sends on every move.
  constexpr size_t kOnStack = 16;
  // Counted before the calls, so a component added by a handler does not get the event in
  // progress.
  const size_t n = o->components().size();
  std::array<Ref<Component>, kOnStack> near;
  std::vector<Ref<Component>> far;
  if (n > kOnStack) far.resize(n);
  // 16 components still fit on the stack; a 17th moves the whole list to the heap.
  Ref<Component>* list = n > kOnStack ? far.data() : near.data();
  for (size_t i = 0; i < n; ++i)
    list[i] = Ref<Component>(o->components()[i].get());
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i].get();
    if (!c) continue;
    // Asked again for each entry because an earlier handler may have disabled this component or
    // deactivated the object.
    if (I* h = Takes<I>(c, kind)) (h->*method)(data);
  }
}

std::vector<SceneObject*> ChainOf(SceneObject* o) {
  std::vector<SceneObject*> out;
  for (; o; o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
    out.push_back(o);
  return out;
}

}  // namespace

EventSystem& EventSystem::Of(Engine& e) {
  // Returning here for an existing system also keeps the frame hook from being added twice.
  if (EventSystem* s = e.TryGet<EventSystem>()) return *s;
  Input::Of(e);  // the pointer comes from there
  EventSystem& s = e.Provide(std::make_unique<EventSystem>(e));
  // Looked up each frame, so that an instance provided later replaces this one safely.
  e.AddHook(FramePhase::kUiEvents, [&e] {
    if (EventSystem* now = e.TryGet<EventSystem>()) now->Process();
  });
  return s;
}

namespace {

// The colour's alpha is not tested, so a transparent graphic can be hit; one without a UiRect
// cannot.
bool Hits(const UiDrawItem& item, Vec2 screenPos) {
  Graphic* g = item.graphic;
  if (!g->raycastTarget || !item.blocksRaycasts) return false;
  if (item.clipped && !item.clip.Contains(screenPos)) return false;
  UiRect* r = g->rect();
  return r && r->Contains(screenPos);
}

}  // namespace

std::vector<UiRaycastHit> EventSystem::RaycastAll(Vec2 screenPos) const {
  std::vector<UiRaycastHit> hits;
  // items_ is scratch space shared with TopHit and refilled by each call, so nothing may rely on
  // its contents afterwards.
  Canvas::DrawOrder(*engine_, false, items_);
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!Hits(*it, screenPos)) continue;
    Graphic* g = it->graphic;
    UiRaycastHit h;
    h.object = g->gameObject();
    h.graphic = g;
    h.layer = h.object->layer;
    // The hits found so far: 0 for the top-most, 1 for the next below it.
    h.depth = static_cast<int>(hits.size());
    h.screenPosition = screenPos;
    hits.push_back(h);
  }
  return hits;
}

SceneObject* EventSystem::TopHit(Vec2 pos) const {
  // The top-most hit of `RaycastAll`, without building the list of hits.
  Canvas::DrawOrder(*engine_, false, items_);
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (Hits(*it, pos)) return it->graphic->gameObject();
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
  const Input* in = engine_->TryGet<Input>();
  if (!in) return false;
  if (in->touchSupported()) {
    // With no finger down there is no position to test, and GetTouch(0) would have no touch to
    // return.
    if (in->touchCount() == 0) return false;
    return TopHit(in->GetTouch(0).position) != nullptr;
  }
  return TopHit(in->mousePosition()) != nullptr;
}

// A snapshot of the press state at the moment of the call, so the order in which Press and Release
// change the fields decides what handlers see. The dragged object stays null until the threshold
// is passed, though drag_ is set from the press on.
PointerEventData EventSystem::MakeData(SceneObject* under) const {
  PointerEventData d;
  d.position = position_;
  d.delta = delta_;
  d.pressPosition = pressPosition_;
  d.pointerId = pointerId_;
  d.button = 0;
  d.pressedObject = pressed_.get();
  d.draggedObject = dragging_ ? drag_.get() : nullptr;
  d.objectUnderPointer = under;
  d.dragging = dragging_;
  d.pressTime = pressTime_;
  return d;
}

void EventSystem::Process() {
  const Input& in = Input::Of(*engine_);
  if (!enabled) {
    // Forget a press in progress without telling anyone: the interface is switched off.
    down_ = false;
    dragging_ = false;
    pressed_ = nullptr;
    drag_ = nullptr;
    clickTarget_ = nullptr;
    // No exit events are sent; once enabled again, objects under the pointer are entered afresh.
    hovered_.clear();
    return;
  }
  if (in.touchSupported()) {
    if (down_) {
      // Follows the finger that began the press by its id, since its place in the list may change
      // as other fingers come and go.
      const Touch* mine = nullptr;
      for (const Touch& t : in.touches())
        if (t.fingerId == pointerId_) mine = &t;
      if (!mine) {
        // The finger vanished without an ended phase, so the press ends at its last known
        // position.
        Release(position_);
      } else if (mine->phase == TouchPhase::kEnded || mine->phase == TouchPhase::kCanceled) {
        // Moves first so that the last step counts: a jump of 12 pixels on the final frame starts
        // a drag at the default threshold of 10 instead of ending as a click.
        Move(mine->position);
        Release(mine->position);
      } else {
        Move(mine->position);
      }
    } else if (in.touchCount() > 0 && in.GetTouch(0).phase == TouchPhase::kBegan) {
      Touch t = in.GetTouch(0);
      Press(t.position, t.fingerId);
    }
    return;
  }
  Vec2 pos = in.mousePosition();
  if (!down_) {
    if (in.GetMouseButtonDown(0)) {
      Press(pos, -1);
    } else {
      position_ = pos;
      UpdateHover(TopHit(pos), true);
    }
  } else {
    Move(pos);
    // The second test ends the press even if the frame of the button's release was missed.
    if (in.GetMouseButtonUp(0) || !in.GetMouseButton(0)) Release(pos);
  }
}

void EventSystem::Press(Vec2 pos, int pointerId) {
  down_ = true;
  pointerId_ = pointerId;
  // Setting lastPosition_ too makes the first Move measure its delta from the press point.
  position_ = lastPosition_ = pressPosition_ = pos;
  delta_ = {};
  dragging_ = false;
  pressTime_ = engine_->time().time;

  SceneObject* hit = TopHit(pos);
  UpdateHover(hit, true);
  pressHit_ = hit;
  SceneObject* downTarget = FindHandler<IPointerDownHandler>(hit, EventTriggerType::kPointerDown);
  clickTarget_ = FindHandler<IPointerClickHandler>(hit, EventTriggerType::kPointerClick);
  // Pressed and clicked objects can differ: with a down handler on a child and a click handler on
  // its parent, the child is pressed and the parent is clicked.
  pressed_ = downTarget ? downTarget : clickTarget_.get();
  // Searched separately from the same hit, so a button inside a draggable parent can be pressed
  // while the parent takes the drag.
  drag_ = FindHandler<IDragHandler>(hit, EventTriggerType::kDrag);
  pressFoundNothing_ = !downTarget && !clickTarget_ && !drag_;
  if (downTarget) {
    PointerEventData d = MakeData(hit);
    Send<IPointerDownHandler>(downTarget, EventTriggerType::kPointerDown, d,
                              &IPointerDownHandler::OnPointerDown);
  }
}

void EventSystem::Move(Vec2 pos) {
  position_ = pos;
  delta_ = pos - lastPosition_;
  lastPosition_ = pos;
  bool moved = delta_ != Vec2{};
  SceneObject* under = nullptr;
  // A still pointer in a drag has nothing to report, so the hit test is skipped. Before a drag it
  // runs even without movement, because elements may move under the pointer.
  if (moved || !dragging_) {
    under = TopHit(pos);
    UpdateHover(under, true);
  }
  if (!dragging_) {
    // Straight distance from the press point, not the path travelled: 6 across and 8 down makes 10
    // and begins the drag. The delta sent is still only this frame's step.
    if (drag_ && (pos - pressPosition_).Length() >= dragThreshold) {
      dragging_ = true;
      PointerEventData d = MakeData(under);
      Send<IBeginDragHandler>(drag_.get(), EventTriggerType::kBeginDrag, d,
                              &IBeginDragHandler::OnBeginDrag);
      PointerEventData d2 = MakeData(under);
      Send<IDragHandler>(drag_.get(), EventTriggerType::kDrag, d2, &IDragHandler::OnDrag);
    }
  } else if (moved && drag_) {
    PointerEventData d = MakeData(under);
    Send<IDragHandler>(drag_.get(), EventTriggerType::kDrag, d, &IDragHandler::OnDrag);
  }
}

void EventSystem::Release(Vec2 pos) {
  position_ = pos;
  SceneObject* under = TopHit(pos);
  PointerEventData d = MakeData(under);
  // Pointer up goes out first, while the press and drag fields are still set for its data.
  if (SceneObject* p = pressed_.get())
    Send<IPointerUpHandler>(p, EventTriggerType::kPointerUp, d, &IPointerUpHandler::OnPointerUp);
  if (!dragging_ && clickTarget_) {
    // Searched again because the pointer-up handler may have changed the scene. The hit itself may
    // differ from the press, as long as it leads up to the same click object.
    SceneObject* again =
        FindHandler<IPointerClickHandler>(TopHit(pos), EventTriggerType::kPointerClick);
    if (again == clickTarget_.get()) {
      PointerEventData c = MakeData(under);
      Send<IPointerClickHandler>(again, EventTriggerType::kPointerClick, c,
                                 &IPointerClickHandler::OnPointerClick);
    }
  } else if (pressFoundNothing_ && (pos - pressPosition_).Length() < dragThreshold) {
    // The press found nothing to press and the pointer stayed put: a button grew or slid in
    // under it meanwhile (a panel opening under the finger). The tap is the button's.
    if (SceneObject* grown =
            FindHandler<IPointerClickHandler>(TopHit(pos), EventTriggerType::kPointerClick)) {
      PointerEventData c = MakeData(under);
      Send<IPointerClickHandler>(grown, EventTriggerType::kPointerClick, c,
                                 &IPointerClickHandler::OnPointerClick);
    }
  }
  if (dragging_) {
    // What lies under the pointer may have changed in the handlers above.
    SceneObject* now = TopHit(pos);
    // Drop comes before end drag, so the dragged object can react to what the drop target did.
    if (SceneObject* target = FindHandler<IDropHandler>(now, EventTriggerType::kDrop)) {
      PointerEventData dd = MakeData(now);
      Send<IDropHandler>(target, EventTriggerType::kDrop, dd, &IDropHandler::OnDrop);
    }
    // Read again because the drop handler may have destroyed the dragged object.
    if (SceneObject* dragged = drag_.get()) {
      PointerEventData de = MakeData(now);
      Send<IEndDragHandler>(dragged, EventTriggerType::kEndDrag, de, &IEndDragHandler::OnEndDrag);
    }
  }
  // Cleared only after the sends above, since MakeData reads these fields. The exit events sent
  // below for a lifted finger therefore carry no pressed object.
  down_ = false;
  dragging_ = false;
  pressFoundNothing_ = false;
  pressHit_ = nullptr;
  pressed_ = nullptr;
  clickTarget_ = nullptr;
  drag_ = nullptr;
  pointerId_ = -1;
  // A finger that lifts is over nothing any more; the mouse stays where it is.
  const Input* in = engine_->TryGet<Input>();
  if (in && in->touchSupported()) UpdateHover(nullptr, false);
}

void EventSystem::UpdateHover(SceneObject* top, bool pointerPresent) {
  // Most frames the pointer stays over the same things: nothing to tell anyone.
  chain_.clear();
  if (pointerPresent)
    for (SceneObject* o = top; o;
         o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
      chain_.push_back(o);
  bool same = hovered_.size() == chain_.size();
  for (size_t i = 0; same && i < chain_.size(); ++i)
    same = hovered_[i].get() == chain_[i];
  if (same) return;
  std::vector<SceneObject*> now = pointerPresent ? ChainOf(top) : std::vector<SceneObject*>{};
  std::vector<SceneObject*> before;
  // Objects destroyed since the last update drop out here and get no exit event.
  for (auto& r : hovered_)
    if (SceneObject* o = r.get()) before.push_back(o);
  std::vector<Ref<SceneObject>> keep;
  for (SceneObject* o : now)
    keep.emplace_back(o);
  // Stored before any handler runs, so the hover state is already the new one during the calls.
  hovered_ = keep;
  // Only differences are told: going from one child to its sibling exits the first and enters the
  // second, while their common parent hears nothing. Exits go before enters, both from the child
  // upwards.
  for (SceneObject* o : before)
    if (std::find(now.begin(), now.end(), o) == now.end()) {
      PointerEventData d = MakeData(top);
      Send<IPointerExitHandler>(o, EventTriggerType::kPointerExit, d,
                                &IPointerExitHandler::OnPointerExit);
    }
  for (SceneObject* o : now)
    if (std::find(before.begin(), before.end(), o) == before.end()) {
      PointerEventData d = MakeData(top);
      Send<IPointerEnterHandler>(o, EventTriggerType::kPointerEnter, d,
                                 &IPointerEnterHandler::OnPointerEnter);
    }
}

}  // namespace engine
