// The interface elements on their own: group opacity, layout positions, buttons, scroll views,
// fills and the draw order the renderer gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Renderer.hpp"
#include "platform/ui/Ui.hpp"

using namespace engine;

namespace {

// Builds small interface trees in a real Engine and checks the results: opacity, screen
// rectangles, draw order, clicks and the renderer's draw list. Box makes the usual element, while
// Tap and Drag steer the pointer through Input over whole frames, so button and scroll tests take
// the same path as a real pointer. Layout tests can also run the layout directly when they need
// positions before any frame. Screen y grows upwards, so the top edge of a rectangle has the
// larger y.
constexpr float kStep = 1.0f / 60.0f;

// Takes a world position, set after parenting, so boxes nested at (540, 960) all land on the same
// spot. The position is the centre only while the pivot is in the middle; a test that changes the
// pivot moves the rectangle.
SceneObject* Box(Engine& e, const std::string& name, Transform* parent, Vec2 center, Vec2 size) {
  SceneObject* o = e.CreateObject(name, parent);
  o->transform()->SetPosition({center.x, center.y, 0});
  o->AddComponent<UiRect>()->size = size;
  o->AddComponent<Image>();
  return o;
}

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() {
    canvas = e.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // Press and release get a frame each, so the button under the pointer sees a down edge and then
  // an up edge at the same point. Each call advances the engine by two frames.
  void Tap(Vec2 p) {
    Input& in = Input::Of(e);
    in.SetMousePosition(p);
    in.SetMouseButton(0, true);
    e.Frame(kStep);
    in.SetMouseButton(0, false);
    e.Frame(kStep);
  }
  // Presses at from, moves in equal steps of one frame each, and releases in a frame of its own.
  // From y 900 to 1000 in 4 frames the pointer visits 925, 950, 975 and 1000. With frames at 0 the
  // loop is skipped and the pointer never leaves from.
  void Drag(Vec2 from, Vec2 to, int frames) {
    Input& in = Input::Of(e);
    in.SetMousePosition(from);
    in.SetMouseButton(0, true);
    e.Frame(kStep);
    for (int i = 1; i <= frames; ++i) {
      in.SetMousePosition(from + (to - from) * (float(i) / float(frames)));
      e.Frame(kStep);
    }
    in.SetMouseButton(0, false);
    e.Frame(kStep);
  }
  Engine e;
  SceneObject* canvas;
};

TEST_F(WidgetTest, GroupAlphaMultipliesDownTheTree) {
  SceneObject* panel = Box(e, "Panel", canvas->transform(), {540, 960}, {500, 500});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  SceneObject* inner = Box(e, "Inner", panel->transform(), {540, 960}, {200, 200});
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->alpha = 0.5f;
  SceneObject* leaf = Box(e, "Leaf", inner->transform(), {540, 960}, {50, 50});
  leaf->GetComponent<Image>()->color = Color(1, 1, 1, 0.8f);

  // Two groups of 0.5 give 0.25. The leaf's own colour alpha of 0.8 is not part of the product,
  // while a group on the object itself is, as the panel's 0.5 shows.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(panel), 0.5f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(nullptr), 1.0f);
  innerGroup->SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f) << "a disabled group has no effect";
  innerGroup->SetEnabled(true);
  innerGroup->alpha = 3;  // out of range: used as 1
  // Unclamped, the product would be 0.5 * 3 = 1.5.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);

  // Parents come before their children, so the order is Panel, Inner, Leaf, and the leaf is item
  // 2.
  std::vector<UiDrawItem> items = Canvas::DrawOrder(e);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].graphic->gameObject(), leaf);
  EXPECT_FLOAT_EQ(items[2].groupAlpha, 0.5f);
  EXPECT_FLOAT_EQ(items[2].graphic->color.a, 0.8f) << "the element's own alpha stays its own";
}

// Popup is created first but drawn after A, A1 and B, because its canvas has sort order 10. Nested
// sits under A, yet overrideSorting takes it and its child out of A's run and puts them at 20,
// above Popup.
TEST_F(WidgetTest, DrawOrderIsDepthFirstWithLaterSiblingsOnTopAndCanvasesBySortOrder) {
  SceneObject* top = e.CreateObject("TopCanvas");
  top->AddComponent<Canvas>()->sortOrder = 10;
  Box(e, "Popup", top->transform(), {540, 960}, {10, 10});
  SceneObject* a = Box(e, "A", canvas->transform(), {540, 960}, {10, 10});
  Box(e, "A1", a->transform(), {540, 960}, {10, 10});
  Box(e, "B", canvas->transform(), {540, 960}, {10, 10});
  SceneObject* hidden = Box(e, "Hidden", canvas->transform(), {540, 960}, {10, 10});
  hidden->SetActive(false);
  SceneObject* nested = Box(e, "Nested", a->transform(), {540, 960}, {10, 10});
  auto* nestedCanvas = nested->AddComponent<Canvas>();
  nestedCanvas->overrideSorting = true;
  nestedCanvas->sortOrder = 20;
  Box(e, "NestedChild", nested->transform(), {540, 960}, {10, 10});
  Box(e, "Loose", nullptr, {540, 960}, {10, 10});  // under no canvas: never drawn

  std::vector<std::string> names;
  for (const UiDrawItem& i : Canvas::DrawOrder(e))
    names.push_back(i.graphic->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "B", "Popup", "Nested", "NestedChild"}));
  // A1 is A's first child, so this makes A's children Nested, A1. If Nested were still drawn
  // within A's run, it would now come at index 1.
  a->transform()->GetChild(0)->SetAsLastSibling();
  names.clear();
  for (const UiDrawItem& i : Canvas::DrawOrder(e))
    names.push_back(i.graphic->gameObject()->name());
  EXPECT_EQ(names[1], "A1") << "the nested canvas left A's order, so A1 is still A's first";
}

// The pivot changes where the group's transform sits, not where its rectangle is, so cases with
// equal alignment expect the same centres.
struct LayoutCase {
  const char* name;
  ChildAlignment align;
  Vec2 pivot;  // of the group
  // Expected centres (x, y in screen pixels) of the children Tall (100 high) and Short (50 high),
  // 200 and 100 wide, in a group of 400 x 600 centred at (540, 960), padding 10 all round (20 at
  // the top), spacing 5.
  Vec2 tall, shortOne;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ChildrenStackFromTheTopWithPaddingAndSpacing) {
  const LayoutCase& c = GetParam();
  Engine e;
  SceneObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* list = e.CreateObject("List", canvas->transform());
  auto* rect = list->AddComponent<UiRect>();
  rect->size = {400, 600};
  // The transform marks the pivot point: for pivot {0, 1} the position below works out as (340,
  // 1260), the upper left corner.
  rect->pivot = c.pivot;
  // Put the rectangle's centre at (540, 960) whatever the pivot.
  list->transform()->SetPosition(
      {540 + (c.pivot.x - 0.5f) * 400, 960 + (c.pivot.y - 0.5f) * 600, 0});
  auto* layout = list->AddComponent<VerticalLayoutGroup>();
  // The third value is the top padding: the stack may start at 1260 - 20 = 1240.
  layout->padding = {10, 10, 20, 10};
  layout->spacing = 5;
  layout->childAlignment = c.align;
  SceneObject* tall = Box(e, "Tall", list->transform(), {0, 0}, {200, 100});
  SceneObject* gone = Box(e, "Gone", list->transform(), {0, 0}, {200, 300});
  // An inactive child must take neither height nor spacing. If it counted, Short would land 300 +
  // 5 = 305 lower in the cases aligned to the top.
  gone->SetActive(false);
  SceneObject* shortOne = Box(e, "Short", list->transform(), {0, 0}, {100, 50});
  shortOne->GetComponent<UiRect>()->pivot = {0, 1};  // any pivot lands the same rectangle
  // Traced for "middle right": the inner area is centred at y 955, so the stack of 155 starts at
  // 955 + 77.5 = 1032.5. Tall is centred 50 below that at 982.5, and Short at 1032.5 - 105 - 25 =
  // 902.5. Their right edges meet x 730, giving centres 630 and 680.
  layout->SetLayoutVertical();

  // Measured from the screen rectangle, because Short's transform sits at its upper left corner
  // and not at its centre.
  auto center = [](SceneObject* o) { return o->GetComponent<UiRect>()->ScreenRect().center(); };
  EXPECT_FLOAT_EQ(center(tall).x, c.tall.x) << c.name;
  EXPECT_FLOAT_EQ(center(tall).y, c.tall.y) << c.name;
  EXPECT_FLOAT_EQ(center(shortOne).x, c.shortOne.x) << c.name;
  EXPECT_FLOAT_EQ(center(shortOne).y, c.shortOne.y) << c.name;
}

// The group spans x 340..740, y 660..1260; inside the padding x 350..730, y 670..1240.
// The stack is 100 + 5 + 50 = 155 high.
INSTANTIATE_TEST_SUITE_P(
    Alignments, Layout,
    ::testing::Values(
        LayoutCase{
            "upper left", ChildAlignment::kUpperLeft, {0.5f, 0.5f}, {450, 1190}, {400, 1110}},
        LayoutCase{"upper left, pivot at a corner",
                   ChildAlignment::kUpperLeft,
                   {0, 1},
                   {450, 1190},
                   {400, 1110}},
        LayoutCase{
            "upper centre", ChildAlignment::kUpperCenter, {0.5f, 0.5f}, {540, 1190}, {540, 1110}},
        LayoutCase{"middle right",
                   ChildAlignment::kMiddleRight,
                   {0.5f, 0.5f},
                   {630, 982.5f},
                   {680, 902.5f}},
        LayoutCase{"lower left", ChildAlignment::kLowerLeft, {1, 0}, {450, 775}, {400, 695}}),
    [](const auto& info) {
      // Commas and spaces are not allowed in GoogleTest parameter names, so each becomes an
      // underscore.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(WidgetTest, AShrinkingLineClosesItsGapAndTheLayoutFollowsEachFrame) {
  SceneObject* list = e.CreateObject("List", canvas->transform());
  list->transform()->SetPosition({540, 960, 0});
  list->AddComponent<UiRect>()->size = {400, 600};
  auto* layout = list->AddComponent<VerticalLayoutGroup>();
  SceneObject* first = Box(e, "First", list->transform(), {0, 0}, {400, 100});
  SceneObject* second = Box(e, "Second", list->transform(), {0, 0}, {400, 100});
  layout->LayoutNow();
  // The group's top edge is at 960 + 300 = 1260; First takes 100 and the centre of Second is 50
  // further down.
  EXPECT_FLOAT_EQ(second->transform()->position().y, 1260 - 150);
  first->transform()->SetLocalScale({1, 0.5f, 1});
  // No LayoutNow here: the frame itself must lay the list out again. First now counts with its
  // scaled height of 50, so Second moves up by 50.
  e.Frame(kStep);
  EXPECT_FLOAT_EQ(second->transform()->position().y, 1260 - 100);
  // At scale 0 the line takes no height at all, and Second reaches the top of the list.
  first->transform()->SetLocalScale({0, 0, 0});
  e.Frame(kStep);
  EXPECT_FLOAT_EQ(second->transform()->position().y, 1260 - 50);
  // A line taken out of the list leaves it; the others close up.
  first->transform()->SetParent(nullptr);
  // Back at full size, First would push Second down to 1260 - 150 if the layout still counted it.
  first->transform()->SetLocalScale({1, 1, 1});
  e.Frame(kStep);
  EXPECT_FLOAT_EQ(second->transform()->position().y, 1260 - 50);
}

TEST_F(WidgetTest, AContentGroupCanGrowDownwardsToFitItsLines) {
  SceneObject* content = e.CreateObject("Content", canvas->transform());
  content->transform()->SetPosition({540, 1200, 0});
  auto* rect = content->AddComponent<UiRect>();
  rect->size = {400, 10};
  // With the pivot on the top edge, a change of height leaves that edge at y 1200 and moves only
  // the bottom.
  rect->pivot = {0.5f, 1};
  auto* layout = content->AddComponent<VerticalLayoutGroup>();
  layout->fitHeightToContent = true;
  layout->spacing = 10;
  for (int i = 0; i < 3; ++i)
    Box(e, "Line" + std::to_string(i), content->transform(), {0, 0}, {400, 100});
  layout->LayoutNow();
  // Three lines of 100 and two gaps of 10 replace the starting height of 10.
  EXPECT_FLOAT_EQ(rect->size.y, 320);
  EXPECT_FLOAT_EQ(rect->ScreenRect().yMax(), 1200) << "the top edge stays put";
}

TEST_F(WidgetTest, AButtonCallsItsListenersOnlyWhileItCanBePressed) {
  SceneObject* obj = Box(e, "NextButton", canvas->transform(), {540, 300}, {300, 120});
  auto* button = obj->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] {
    ++clicks;
    // Added during a click: runs from the next click on.
    button->onClick.AddListener([&] { clicks += 100; });
  });
  Tap({540, 300});
  EXPECT_EQ(clicks, 1);
  Tap({540, 300});
  // The second click runs the first listener (+1) and the one added by the first click (+100), so
  // 1 + 101 = 102. The listener added during this click has not run yet.
  EXPECT_EQ(clicks, 102);

  // Also drops the listeners added from inside the clicks, which would otherwise add 100 each to
  // the counts below.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&] { ++clicks; });
  clicks = 0;
  button->interactable = false;
  Tap({540, 300});
  EXPECT_EQ(clicks, 0) << "not interactable";
  button->interactable = true;
  // The group sits on the canvas, not on the button, so the button has to look at groups further
  // up the tree.
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({540, 300});
  EXPECT_EQ(clicks, 0) << "under a group that forbids interaction";
  // Press called from code obeys the same conditions as a tap and returns whether the press took
  // place.
  EXPECT_FALSE(button->Press());
  group->interactable = true;
  button->SetEnabled(false);
  Tap({540, 300});
  EXPECT_EQ(clicks, 0) << "disabled";
  button->SetEnabled(true);
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, AButtonUnderAnotherElementIsNotPressed) {
  SceneObject* obj = Box(e, "RetryButton", canvas->transform(), {540, 300}, {300, 120});
  int clicks = 0;
  obj->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // A later sibling lies on top. The cover has no Button, yet its image takes the hit and keeps it
  // from the button below.
  SceneObject* cover = Box(e, "Cover", canvas->transform(), {540, 300}, {1080, 400});
  Tap({540, 300});
  EXPECT_EQ(clicks, 0);
  // An image that is no raycast target is passed over, so the same tap now reaches the button.
  cover->GetComponent<Image>()->raycastTarget = false;
  Tap({540, 300});
  EXPECT_EQ(clicks, 1);
}

// Six lines make the content 600 high in a view of 300, so it can travel 300: its top edge runs
// from 1110 at the start of the list to 1410 at its end.
class ScrollTest : public WidgetTest {
 protected:
  ScrollTest() {
    // A 400 x 300 view centred at (540, 960) (y 810..1110) over six 100-high lines.
    view = Box(e, "HintScroll", canvas->transform(), {540, 960}, {400, 300});
    scroll = view->AddComponent<ScrollRect>();
    content = e.CreateObject("Content", view->transform());
    // The content hangs from the view's top edge, 960 + 150 = 1110, by the top pivot set below.
    content->transform()->SetPosition({540, 1110, 0});
    auto* r = content->AddComponent<UiRect>();
    r->size = {400, 10};
    r->pivot = {0.5f, 1};
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->fitHeightToContent = true;
    for (int i = 0; i < 6; ++i)
      Box(e, "Line" + std::to_string(i), content->transform(), {0, 0}, {400, 100});
    // Gives the content its full height before the first drag; until then it is only 10 high.
    layout->LayoutNow();
    scroll->content = r;
  }
  float Top() { return content->GetComponent<UiRect>()->ScreenRect().yMax(); }
  SceneObject *view, *content;
  ScrollRect* scroll;
};

TEST_F(ScrollTest, DraggingMovesTheContentWithinItsBounds) {
  // 1 stands for the start of the list and 0 for its end.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  Drag({540, 900}, {540, 1000}, 4);
  EXPECT_FLOAT_EQ(Top(), 1110 + 100) << "the content moves with the pointer";
  // The pointer moves 240 on top of the 100 already scrolled; 340 is held at the limit of 300.
  Drag({540, 850}, {540, 1090}, 4);
  EXPECT_FLOAT_EQ(Top(), 1110 + 300) << "stops when the last line reaches the bottom";
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  // Moves down 320 with only 300 to go back. The last step, from y 860 to 780, leaves the view
  // below its bottom edge at 810, so the drag must go on outside the view to reach the top.
  Drag({540, 1100}, {540, 780}, 4);
  EXPECT_FLOAT_EQ(Top(), 1110) << "stops when the first line reaches the top";
  scroll->SetVerticalNormalizedPosition(0.5f);
  // Half of the travel of 300, in effect without a frame in between.
  EXPECT_FLOAT_EQ(Top(), 1110 + 150);
}

TEST_F(ScrollTest, ADisabledScrollViewStaysPutButStillClips) {
  scroll->SetEnabled(false);
  Drag({540, 900}, {540, 1000}, 4);
  EXPECT_FLOAT_EQ(Top(), 1110);
  // Lines 3..5 hang below the view: not hit there, and clipped when drawn.
  std::vector<UiRaycastHit> hits = EventSystem::Of(e).RaycastAll({540, 700});
  // y 700 lies within Line4, which spans 610 to 710, but the view ends at 810 and cuts it off for
  // hits too.
  EXPECT_TRUE(hits.empty());
  hits = EventSystem::Of(e).RaycastAll({540, 1050});
  ASSERT_FALSE(hits.empty());
  // Hits are listed from the top down, so the line comes before the view's own image behind it.
  EXPECT_EQ(hits[0].object->name(), "Line0");
  for (const UiDrawItem& i : Canvas::DrawOrder(e))
    if (i.graphic->gameObject()->name().rfind("Line", 0) == 0) {
      EXPECT_TRUE(i.clipped);
      // The clip is the view's rectangle, given as lower left corner and size: 540 - 200 = 340 and
      // 960 - 150 = 810. Lines fully inside the view carry it as well.
      EXPECT_EQ(i.clip, (Rect{340, 810, 400, 300}));
    }
}

TEST_F(WidgetTest, FillAmountsStayWithinZeroToOne) {
  auto* image = Box(e, "TimerFill", canvas->transform(), {0, 0}, {10, 10})->GetComponent<Image>();
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  image->SetFillAmount(1.15f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  image->SetFillAmount(-0.5f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
  image->SetFillAmount(0.25f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  // NaN compares false with every number, so it can slip through a clamp made of comparisons; it
  // has to end up as 0.
  image->SetFillAmount(std::nanf(""));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
}

TEST_F(WidgetTest, RectanglesScaleWithTheirObjectsAroundThePivot) {
  SceneObject* o = Box(e, "Star", canvas->transform(), {100, 100}, {50, 20});
  auto* r = o->GetComponent<UiRect>();
  // The position stays at (100, 100) but now marks the lower left corner, so the rectangle starts
  // there instead of being centred on it.
  r->pivot = {0, 0};
  EXPECT_EQ(r->ScreenRect(), (Rect{100, 100, 50, 20}));
  canvas->transform()->SetLocalScale({2, 2, 1});
  // The canvas at the origin: the child's world position doubles too.
  EXPECT_EQ(r->ScreenRect(), (Rect{200, 200, 100, 40}));
}

}  // namespace

namespace {

TEST(UiDrawingTest, TheRendererGetsTheInterfaceInDrawOrderWithGroupOpacityApplied) {
  Engine e;
  SceneObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* panel = Box(e, "Panel", canvas->transform(), {540, 960}, {600, 400});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* bar = panel->GetComponent<Image>();
  bar->picture = "icon:bar";
  bar->type = ImageType::kFilled;
  bar->fillMethod = FillMethod::kRadial360;
  bar->SetFillAmount(0.3f);
  SceneObject* label = e.CreateObject("Title", panel->transform());
  label->transform()->SetPosition({540, 960, 0});
  label->AddComponent<UiRect>()->size = {300, 60};
  auto* text = label->AddComponent<Text>();
  text->text = "Level 3";
  text->alignment = TextAlignment::kUpperRight;
  SceneObject* gone = Box(e, "Faded", canvas->transform(), {0, 0}, {10, 10});
  gone->AddComponent<CanvasGroup>()->alpha = 0;
  // The draw list is read from the last frame, so one has to run after the tree is complete.
  e.Frame(kStep);

  const std::vector<UiDraw>& ui = Renderer::Of(e).lastFrame().ui;
  ASSERT_EQ(ui.size(), 2u) << "an element at alpha 0 is not drawn";
  EXPECT_EQ(ui[0].kind, UiDraw::Kind::kImage);
  EXPECT_EQ(ui[0].picture, "icon:bar");
  EXPECT_EQ(ui[0].fill, DrawFill::kRadial360);
  EXPECT_FLOAT_EQ(ui[0].fillAmount, 0.3f);
  EXPECT_FLOAT_EQ(ui[0].color.a, 0.5f);
  // The rectangle reaches the renderer by its lower left corner: 540 - 300 = 240 and 960 - 200 =
  // 760.
  EXPECT_FLOAT_EQ(ui[0].rect.x, 240);
  EXPECT_FLOAT_EQ(ui[0].rect.y, 760);
  EXPECT_EQ(ui[1].kind, UiDraw::Kind::kText);
  EXPECT_EQ(ui[1].text, "Level 3");
  // kUpperRight arrives as two numbers, with right as 2 on x and upper as 2 on y.
  EXPECT_EQ(ui[1].alignX, 2);
  EXPECT_EQ(ui[1].alignY, 2);
  EXPECT_EQ(ui[1].objectId, label->id());
}

}  // namespace
