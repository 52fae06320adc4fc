// Pointer event routing: which object hears what for a sequence of presses, moves and releases,
// played through the input layer at a fixed step, with the mouse and with a finger.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/ui/Ui.hpp"

using namespace engine;

namespace {

// Every simulated frame in these tests advances the engine by this same amount, so a script of N
// steps is exactly N frames.
constexpr float kStep = 1.0f / 60.0f;

// Points at the running fixture's own log between SetUp and TearDown and is null otherwise.
// Components have no link to the fixture, so they reach the log through this global.
std::vector<std::string>* g_events = nullptr;

// Hears every pointer event and writes "<object>.<event>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
 public:
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  // Keeps the name as a string rather than the object pointer, so a test can compare it after the
  // gesture is over. A null draggedObject is recorded as an empty name.
  void OnDrag(PointerEventData& d) override {
    Note("drag");
    lastDragged = d.draggedObject ? d.draggedObject->name() : "";
  }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  void OnDrop(PointerEventData& d) override {
    Note("drop");
    lastDropped = d.draggedObject ? d.draggedObject->name() : "";
  }
  std::string lastDragged, lastDropped;

 private:
  void Note(const char* what) {
    // With no log attached the event is dropped, so a Recorder can outlive the test body without
    // writing to a dead vector.
    if (g_events) g_events->push_back(gameObject()->name() + "." + what);
  }
};

// The centre is in screen coordinates even for a nested object: Face is placed at (200, 200) under
// a Card that is itself at (200, 200), and still covers Card's middle. The rectangle spreads half
// its size to each side, so a 100 wide box at x 200 spans 150 to 250. The Image is what makes the
// box a raycast target; a bare UiRect with Text is not hit in the raycast test below.
SceneObject* Box(Engine& e, const std::string& name, Transform* parent, Vec2 center, Vec2 size) {
  SceneObject* o = e.CreateObject(name, parent);
  o->transform()->SetPosition({center.x, center.y, 0});
  o->AddComponent<UiRect>()->size = size;
  o->AddComponent<Image>();
  return o;
}

// A screen with:
//   Card (200, 200) 100x100, a recorder, with a child Face (no handler) covering its centre;
//   Slot (600, 200) 100x100, a recorder;
//   Veil, a group over Card with a recorder child Ghost covering Card (alpha and flags per test);
//   Plain (200, 600) 100x100, a button;
//   Off (600, 600), a recorder on a hidden object.
struct Screen {
  explicit Screen(Engine& e) {
    SceneObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    Transform* root = canvas->transform();
    card = Box(e, "Card", root, {200, 200}, {100, 100});
    card->AddComponent<Recorder>();
    Box(e, "Face", card->transform(), {200, 200}, {60, 60});
    slot = Box(e, "Slot", root, {600, 200}, {100, 100});
    slot->AddComponent<Recorder>();
    // Created after Card under the same parent, so it and its child Ghost lie on top of Card.
    // Creating it earlier would put Card in front and the veil cases would no longer test
    // anything.
    veil = e.CreateObject("Veil", root);
    veilGroup = veil->AddComponent<CanvasGroup>();
    ghost = Box(e, "Ghost", veil->transform(), {200, 200}, {100, 100});
    ghost->AddComponent<Recorder>();
    plain = Box(e, "Plain", root, {200, 600}, {100, 100});
    button = plain->AddComponent<Button>();
    // Plain carries no Recorder, so this click is the only thing it can add to the log; presses
    // and releases on it leave no trace.
    button->onClick.AddListener([] {
      if (g_events) g_events->push_back("Plain.onClick");
    });
    off = Box(e, "Off", root, {600, 600}, {100, 100});
    off->AddComponent<Recorder>();
    off->SetActive(false);
  }
  // These are plain pointers to objects the engine created; Screen never deletes them, and a
  // pointer must not be used once its object has been destroyed.
  SceneObject *card, *slot, *veil, *ghost, *plain, *off;
  CanvasGroup* veilGroup;
  Button* button;
};

// One step of a pointer script: where the pointer is and whether it is pressed, for one frame.
struct Step {
  float x, y;
  bool pressed;
};

struct RouteCase {
  const char* name;
  // The veil over Card: "hidden" (alpha 0), "passthrough" (blocksRaycasts off), "solid" or "off"
  // (veil object hidden).
  const char* veil;
  std::vector<Step> script;
  // Compared as a whole and in order, so an extra, missing or swapped event fails the case. An
  // empty list means that nobody may hear anything.
  std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in RouteCase's namespace.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) {
  *os << c.name;
}

// The bool picks the input device: true plays the script with a finger, false with the mouse. Both
// runs must give the same events.
class Routing : public ::testing::TestWithParam<std::tuple<RouteCase, bool>> {
 protected:
  void SetUp() override { g_events = &events; }
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> events;
};

TEST_P(Routing, EachObjectHearsTheEventsOfItsPart) {
  const RouteCase& c = std::get<0>(GetParam());
  const bool touch = std::get<1>(GetParam());
  Engine e;
  Screen s(e);
  std::string veil = c.veil;
  // "solid" matches none of these branches and leaves the group as Screen built it, visible and
  // blocking.
  if (veil == "hidden") s.veilGroup->alpha = 0;
  if (veil == "passthrough") s.veilGroup->blocksRaycasts = false;
  if (veil == "off") s.veil->SetActive(false);
  Input& in = Input::Of(e);
  in.SetTouchSupported(touch);
  // One frame with nothing pressed comes first, so the first pressed step of the script is a real
  // change from released to pressed.
  e.Frame(kStep);
  for (const Step& st : c.script) {
    // The finger keeps id 7 through the script, so successive steps are one moving touch and not
    // new ones. Lifting it passes no position, so a release step's x and y count only for the
    // mouse; the scripts therefore repeat the last pressed position there, which keeps both
    // devices equivalent.
    if (touch) {
      if (st.pressed)
        in.SetTouches({{7, {st.x, st.y}}});
      else
        in.SetTouches({});
    } else {
      in.SetMousePosition({st.x, st.y});
      in.SetMouseButton(0, st.pressed);
    }
    e.Frame(kStep);
  }
  EXPECT_EQ(events, c.expected) << c.name << (touch ? " (touch)" : " (mouse)");
}

// The drag threshold lies between 9 and 11 units: a press at x 200 that moves to 209 still clicks,
// while 211 starts a drag. The frame that crosses it sends both begin and drag, and a frame
// without movement sends no drag. So 200, 211, 240, 240, release gives one begin and two drags. A
// drag ends with up, then drop on whatever handler is under the pointer, then end, and it replaces
// the click. At x 240 the pointer is still over Card, which spans 150 to 250, so Card receives its
// own drop.
const RouteCase kRoutes[] = {
    {"tap on a card",
     "off",
     {{200, 200, true}, {200, 200, false}},
     {"Card.down", "Card.up", "Card.click"}},
    {"press on a child of a handler goes to the handler",
     "off",
     {{210, 210, true}, {210, 210, false}},
     {"Card.down", "Card.up", "Card.click"}},
    {"a move under the threshold is still a tap",
     "off",
     {{200, 200, true}, {205, 205, true}, {209, 200, true}, {209, 200, false}},
     {"Card.down", "Card.up", "Card.click"}},
    {"moving past the threshold drags and the release drops where the pointer is",
     "off",
     {{200, 200, true}, {211, 200, true}, {240, 200, true}, {240, 200, true}, {240, 200, false}},
     {"Card.down", "Card.begin", "Card.drag", "Card.drag", "Card.up", "Card.drop", "Card.end"}},
    {"dragging onto another object drops on it",
     "off",
     {{200, 200, true}, {400, 200, true}, {600, 200, true}, {600, 200, false}},
     {"Card.down", "Card.begin", "Card.drag", "Card.drag", "Card.up", "Slot.drop", "Card.end"}},
    {"a drag released over nothing drops nowhere",
     "off",
     {{200, 200, true}, {400, 400, true}, {400, 400, false}},
     {"Card.down", "Card.begin", "Card.drag", "Card.up", "Card.end"}},
    {"a hidden group blocks nothing",
     "hidden",
     {{200, 200, true}, {200, 200, false}},
     {"Card.down", "Card.up", "Card.click"}},
    {"a group that lets raycasts through blocks nothing",
     "passthrough",
     {{200, 200, true}, {200, 200, false}},
     {"Card.down", "Card.up", "Card.click"}},
    {"a visible group on top takes the press",
     "solid",
     {{200, 200, true}, {200, 200, false}},
     {"Ghost.down", "Ghost.up", "Ghost.click"}},
    {"a hidden object is never hit", "off", {{600, 600, true}, {600, 600, false}}, {}},
    {"pressing empty space reaches nobody",
     "off",
     {{900, 1500, true}, {200, 200, true}, {200, 200, false}},
     {}},
    {"a button clicks on a tap", "off", {{200, 600, true}, {200, 600, false}}, {"Plain.onClick"}},
    {"a button does not click when the release is elsewhere",
     "off",
     {{200, 600, true}, {205, 600, true}, {900, 900, true}, {900, 900, false}},
     {}},
};

// Combine runs each route twice, once per device.
INSTANTIATE_TEST_SUITE_P(Scripts, Routing,
                         ::testing::Combine(::testing::ValuesIn(kRoutes), ::testing::Bool()),
                         [](const auto& info) {
                           std::string n = std::get<0>(info.param).name;
                           // Test names may hold only letters, digits and underscores, so "tap on
                           // a card" becomes "tap_on_a_card_touch". Names must also stay unique,
                           // so two routes must not differ in punctuation alone. The cast matters
                           // because isalnum is undefined for negative char values.
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n + (std::get<1>(info.param) ? "_touch" : "_mouse");
                         });

class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  void TearDown() override { g_events = nullptr; }
  // Plays one mouse frame. Calling it again with pressed still true holds or moves the same press;
  // the press ends at the first call with false.
  void Pointer(Vec2 p, bool pressed) {
    Input& in = Input::Of(e);
    in.SetMousePosition(p);
    in.SetMouseButton(0, pressed);
    e.Frame(kStep);
  }
  // Declared before the engine so that it is destroyed after it; callbacks wired to this vector
  // then never outlive it.
  std::vector<std::string> events;
  Engine e;
};

TEST_F(EventSystemTest, EventDataNamesTheDraggedObjectToTheDropTarget) {
  Screen s(e);
  s.veil->SetActive(false);
  e.Frame(kStep);
  Pointer({200, 200}, true);
  // A single 400 unit move is enough to begin the drag and send one drag event, which fills
  // lastDragged before the release drops on Slot.
  Pointer({600, 200}, true);
  Pointer({600, 200}, false);
  EXPECT_EQ(s.card->GetComponent<Recorder>()->lastDragged, "Card");
  EXPECT_EQ(s.slot->GetComponent<Recorder>()->lastDropped, "Card");
}

TEST_F(EventSystemTest, AButtonThatGrowsUnderAStillFingerTakesTheTap) {
  Screen s(e);
  s.veil->SetActive(false);
  e.Frame(kStep);
  // Just above the button, where it will reach once grown; then it grows under the finger.
  Pointer({200, 680}, true);
  // Plain spans y 550 to 650, so the press at 680 hit nothing. At 200 high it spans 500 to 700 and
  // covers the pointer, and the 2 unit move stays below the drag threshold, so the release counts
  // as a tap on it.
  s.plain->GetComponent<UiRect>()->size = {200, 200};
  Pointer({200, 682}, true);
  Pointer({200, 682}, false);
  EXPECT_EQ(events, (std::vector<std::string>{"Plain.onClick"}));

  // A finger that slides onto it is no tap, and a press that something took keeps its own.
  events.clear();
  s.plain->GetComponent<UiRect>()->size = {100, 100};
  Pointer({200, 720}, true);
  // Now 300 high, Plain spans y 450 to 750 and covers the pointer, but the move from 720 to 700 is
  // past the threshold, so no click follows.
  s.plain->GetComponent<UiRect>()->size = {300, 300};
  Pointer({200, 700}, true);
  Pointer({200, 700}, false);
  Pointer({200, 200}, true);
  s.card->SetActive(false);
  Pointer({200, 200}, true);
  // Puts Plain under the held pointer after Card, which took the press, was hidden. The release
  // must neither click Plain nor send Card an up.
  s.plain->transform()->SetPosition({200, 200, 0});
  Pointer({200, 200}, false);
  EXPECT_EQ(events, (std::vector<std::string>{"Card.down"}));
}

TEST_F(EventSystemTest, AnObjectDestroyedDuringAPressHearsNothingMore) {
  Screen s(e);
  s.veil->SetActive(false);
  e.Frame(kStep);
  Pointer({200, 200}, true);
  // From here on s.card must not be touched. The move that follows would have begun a drag, and
  // the release would have sent an up, had Card still existed.
  e.Destroy(s.card);
  Pointer({400, 200}, true);
  Pointer({400, 200}, false);
  EXPECT_EQ(events, (std::vector<std::string>{"Card.down"}));
  EXPECT_EQ(EventSystem::Of(e).pressedObject(), nullptr);
}

TEST_F(EventSystemTest, AnObjectHiddenDuringADragGetsNoFurtherDragEvents) {
  Screen s(e);
  s.veil->SetActive(false);
  e.Frame(kStep);
  Pointer({200, 200}, true);
  Pointer({300, 200}, true);
  // Hidden after begin and the first drag, Card gets no more drags and also no up or end. The
  // release still reaches Slot, because the drop goes to what lies under the pointer.
  s.card->SetActive(false);
  Pointer({400, 200}, true);
  Pointer({600, 200}, false);
  EXPECT_EQ(events,
            (std::vector<std::string>{"Card.down", "Card.begin", "Card.drag", "Slot.drop"}));
}

TEST_F(EventSystemTest, TriggersTakeOnlyTheEventKindsTheyAreWiredFor) {
  SceneObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* list = Box(e, "List", canvas->transform(), {540, 960}, {400, 400});
  list->AddComponent<Recorder>();
  SceneObject* item = Box(e, "Item", list->transform(), {540, 960}, {100, 100});
  auto* trigger = item->AddComponent<EventTrigger>();
  trigger->Add(EventTriggerType::kPointerDown, [this] { events.push_back("Item.PointerDown"); });
  // The position arrives through the event data; the cast to int keeps to_string from adding
  // decimals. The script moves only along y, so x is still 540 at the release.
  trigger->Add(EventTriggerType::kPointerUp, [this](PointerEventData& d) {
    events.push_back("Item.PointerUp@" + std::to_string(int(d.position.x)));
  });
  e.Frame(kStep);
  Pointer({540, 960}, true);
  // Item spans y 910 to 1010, so the pointer is still on it after this 40 unit move. The drag
  // events pass it by because of its wiring, not because the pointer left.
  Pointer({540, 1000}, true);
  Pointer({540, 1000}, false);
  // The trigger takes the press and release; the drag goes on to the list above it, and the
  // click to the list as well, since the trigger wires no click.
  EXPECT_EQ(events, (std::vector<std::string>{"Item.PointerDown", "List.begin", "List.drag",
                                              "Item.PointerUp@540", "List.drop", "List.end"}));
}

// Counts enters and exits per object.
class HoverProbe : public Component, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  void OnPointerEnter(PointerEventData&) override {
    // Writes without a null check, so this probe belongs only in tests whose fixture has set
    // g_events.
    g_events->push_back(gameObject()->name() + ".enter");
  }
  void OnPointerExit(PointerEventData&) override {
    g_events->push_back(gameObject()->name() + ".exit");
  }
};

TEST_F(EventSystemTest, ThePointerEntersAndLeavesObjectsAndTheirParents) {
  SceneObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* panel = Box(e, "Panel", canvas->transform(), {540, 960}, {400, 400});
  panel->AddComponent<HoverProbe>();
  SceneObject* chip = Box(e, "Chip", panel->transform(), {540, 960}, {100, 100});
  chip->AddComponent<HoverProbe>();
  e.Frame(kStep);
  Pointer({100, 100}, false);
  // Panel spans x 340 to 740 and Chip 490 to 590, so x 400 is on Panel alone. Moving on to Chip
  // sends Panel no exit, since a parent counts as entered while the pointer is on its child;
  // coming back therefore sends no second Panel.enter.
  Pointer({400, 960}, false);
  Pointer({540, 960}, false);
  Pointer({400, 960}, false);
  Pointer({100, 100}, false);
  EXPECT_EQ(events,
            (std::vector<std::string>{"Panel.enter", "Chip.enter", "Chip.exit", "Panel.exit"}));
}

TEST_F(EventSystemTest, AFingerIsOverObjectsOnlyWhileItIsDown) {
  SceneObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* area = Box(e, "Area", canvas->transform(), {540, 960}, {400, 400});
  area->AddComponent<HoverProbe>();
  Input& in = Input::Of(e);
  in.SetTouchSupported(true);
  e.Frame(kStep);
  in.SetTouches({{0, {540, 960}}});
  e.Frame(kStep);
  EXPECT_TRUE(EventSystem::Of(e).IsPointerOverGameObject());
  in.SetTouches({});
  e.Frame(kStep);
  // The exit may come in the frame of the lift or in the one after; the checks wait for both.
  e.Frame(kStep);
  EXPECT_EQ(events, (std::vector<std::string>{"Area.enter", "Area.exit"}));
  EXPECT_FALSE(EventSystem::Of(e).IsPointerOverGameObject());
}

TEST_F(EventSystemTest, OnlyTheFirstFingerIsThePointer) {
  Screen s(e);
  s.veil->SetActive(false);
  Input& in = Input::Of(e);
  in.SetTouchSupported(true);
  e.Frame(kStep);
  in.SetTouches({{1, {200, 200}}});
  e.Frame(kStep);
  in.SetTouches({{1, {200, 200}}, {2, {600, 200}}});
  e.Frame(kStep);
  // The first finger lifts while the second stays down on Slot. That ends Card's press as a tap,
  // and the remaining finger is not promoted to pointer: Slot has a Recorder and would log a down.
  in.SetTouches({{2, {600, 200}}});
  e.Frame(kStep);
  in.SetTouches({});
  e.Frame(kStep);
  EXPECT_EQ(events, (std::vector<std::string>{"Card.down", "Card.up", "Card.click"}));
}

TEST_F(EventSystemTest, RaycastAllListsEveryHitTopMostFirstWithItsLayer) {
  SceneObject* low = e.CreateObject("Low");
  low->AddComponent<Canvas>()->sortOrder = -1;
  SceneObject* high = e.CreateObject("High");
  high->AddComponent<Canvas>()->sortOrder = 5;
  SceneObject* back = Box(e, "Back", low->transform(), {500, 500}, {300, 300});
  SceneObject* under = Box(e, "Under", high->transform(), {500, 500}, {300, 300});
  SceneObject* child = Box(e, "Child", under->transform(), {500, 500}, {50, 50});
  SceneObject* later = Box(e, "Later", high->transform(), {520, 500}, {300, 300});
  // Set to a value other than the default so that the result shows each hit carries its own
  // object's layer.
  later->layer = 5;
  SceneObject* label = e.CreateObject("Label", later->transform());
  label->transform()->SetPosition({500, 500, 0});
  label->AddComponent<UiRect>();
  label->AddComponent<Text>()->text = "no hits on labels by default";
  SceneObject* world = e.CreateObject("Sign");
  // Covers the queried point but must not appear in the result, as world-space canvases take no
  // part in this raycast.
  world->AddComponent<Canvas>()->renderMode = CanvasMode::kWorldSpace;
  Box(e, "SignFace", world->transform(), {500, 500}, {300, 300});
  (void)back;
  (void)child;

  std::vector<UiRaycastHit> hits = EventSystem::Of(e).RaycastAll({500, 500});
  std::vector<std::string> names;
  for (const UiRaycastHit& h : hits)
    names.push_back(h.object->name() + "/" + std::to_string(h.layer) + "/" +
                    std::to_string(h.depth));
  // The higher sortOrder wins first, then within a canvas later siblings come before earlier ones
  // and children before their parents. The last number is the position in the whole list, counted
  // on across canvases, so Back on the lower canvas has 3.
  EXPECT_EQ(names, (std::vector<std::string>{"Later/5/0", "Child/0/1", "Under/0/2", "Back/0/3"}));

  EXPECT_TRUE(EventSystem::Of(e).RaycastAll({1000, 1800}).empty());
  // An element ends just before its right edge, where its neighbour would begin.
  EXPECT_EQ(EventSystem::Of(e).RaycastAll({669, 500}).size(), 1u);
  EXPECT_TRUE(EventSystem::Of(e).RaycastAll({670, 500}).empty());
}

TEST_F(EventSystemTest, ADisabledEventSystemSendsNothing) {
  Screen s(e);
  s.veil->SetActive(false);
  EventSystem::Of(e).enabled = false;
  // The same press and release on Card gives down, up and click while the system is enabled.
  Pointer({200, 200}, true);
  Pointer({200, 200}, false);
  EXPECT_TRUE(events.empty());
}

}  // namespace
