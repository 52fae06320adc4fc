/*
 * Lays the display out again after each frame's updates. Hint lines are measured first, because
 * their total height, together with the card count, decides the rectangles that `HudLayout`
 * returns. Those rectangles then place the bars, tray and hint list, and the view left free
 * between them frames the camera. Once the level's data is known, a plan made a single time sets a
 * lower limit for cards and hint height, so the rectangles do not shrink and grow as sets change.
 */
#include "level_ui/DisplayLayout.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "camera/SwipeControls.hpp"
#include "content/HintDataList.hpp"
#include "content/LevelData.hpp"
#include "content/OrderSequence.hpp"
#include "layout/LevelFraming.hpp"
#include "level/LevelManager.hpp"
#include "level_ui/CardTray.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Renderer.hpp"
#include "platform/Screen.hpp"
#include "platform/Transform.hpp"
#include "platform/VirtualCamera.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

PC_INSPECT(DisplayLayout)
PC_INSPECT_COMPUTED(DisplayLayout, "hintsFit",
                    [](const DisplayLayout& d) { return d.rects().hintsFit; })
PC_INSPECT_COMPUTED(DisplayLayout, "trayRows",
                    [](const DisplayLayout& d) { return d.rects().trayRows; })

namespace {

// How many lines `text` takes when wrapped between words at `width` (as the renderer wraps it).
int WrappedLines(engine::Renderer& r, const std::string& text, float size, float width) {
  // Empty text still takes one line.
  int lines = 1;
  float line = 0;
  const float space = r.MeasureText(" ", size);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const float w = r.MeasureText(text.substr(start, end - start), size);
    // A word wider than `width` gets a line to itself and is not split. With width 920 and a space
    // of 10, words of 300, 400 and 300 fill 710, then would need 1020, so the third wraps and the
    // result is 2.
    if (line > 0 && line + space + w > width) {
      ++lines;
      line = w;
    } else {
      line += (line > 0 ? space : 0) + w;
    }
    start = end + 1;
  }
  return lines;
}

// Sets a world position and keeps the depth. A parent therefore has to be placed before its
// children, or moving it would carry them off their places.
void PlaceAt(engine::Transform* t, engine::Vec2 p) {
  if (t) t->SetPosition({p.x, p.y, t->position().z});
}

// The height of one hint line holding `text` (see `FitHintLines`).
float LineHeight(engine::Renderer& r, const std::string& text, float size, float width) {
  const int lines = WrappedLines(r, text, size, width);
  return HudLayout::HintLineHeight(lines, size);
}

}  // namespace

// Returns false until the level's data is there, so the caller retries on later frames. Once made,
// the plan stays for the life of this object.
bool DisplayLayout::PlanLevel() {
  if (planned_) return true;
  if (!LevelManager::HasInstance()) return false;
  const LevelData* data = LevelManager::Instance()->currentLevelData.get();
  if (!data) return false;
  engine::Renderer& renderer = engine::Renderer::Of(engine());
  // Adds up bare line heights; the gaps are added by the code below, one fewer than there are
  // lines.
  auto listHeight = [&](const HintDataList& set, float& total, int& lines) {
    for (const HintInfo& h : set.HintInfos) {
      total += LineHeight(renderer, h.Hint, hintFontSize, hintTextWidth);
      ++lines;
    }
  };
  int cards = 0, allCards = 0, lines = 0;
  float tallest = 0, all = 0;
  for (const OrderSequence& o : data->LevelOrder) {
    cards = std::max(cards, static_cast<int>(o.Datas.size()));
    allCards += static_cast<int>(o.Datas.size());
  }
  for (const HintDataList& set : data->HintOrders) {
    float h = 0;
    int n = 0;
    listHeight(set, h, n);
    tallest = std::max(tallest, h + std::max(0, n - 1) * hintSpacing);
    all += h;
    lines += n;
  }
  // Set by set, or everything at once.
  plannedCards_ = data->ShowSetLoading ? cards : allCards;
  // Sets of 3 and 5 cards plan for 5 when shown set by set and for 8 when shown together; the hint
  // height follows the same choice, with gaps counted across all lines in the second case.
  plannedHints_ = data->ShowSetLoading ? tallest : all + std::max(0, lines - 1) * hintSpacing;
  planned_ = true;
  return true;
}

void DisplayLayout::LateUpdate() {
  LayoutNow();
}

// Sizes the active hint lines to their wrapped text and returns the height of the list, gaps
// included. Children lacking a rectangle or a text are left out of both the sizing and the sum.
float DisplayLayout::FitHintLines() {
  if (!hintContent) return 0;
  engine::Renderer& renderer = engine::Renderer::Of(engine());
  float total = 0;
  int shown = 0;
  for (engine::Transform* child : hintContent->transform()->children()) {
    engine::SceneObject* line = child->gameObject();
    if (!line->activeSelf()) continue;
    auto* rect = line->GetComponent<engine::UiRect>();
    auto* text = line->GetComponentInChildren<engine::Text>();
    if (!rect || !text) continue;
    auto* textRect = text->gameObject()->GetComponent<engine::UiRect>();
    // The text wraps in its own rectangle where it has one, which may be narrower than the line's.
    const float width = textRect ? textRect->size.x : rect->size.x;
    const int lines = WrappedLines(renderer, text->text, text->fontSize, width);
    const float height = HudLayout::HintLineHeight(lines, text->fontSize);
    rect->size.y = height;
    if (textRect) textRect->size.y = height;
    // Uses the line's current scale, so a line at half scale adds half its height to the total
    // while its rectangle keeps the full size.
    total += height * child->localScale().y;
    ++shown;
  }
  return total + std::max(0, shown - 1) * hintSpacing;
}

void DisplayLayout::LayoutNow() {
  engine::Screen& screen = engine::Screen::Of(engine());
  const engine::Vec2 size = screen.size();
  const float hints = FitHintLines();
  int cards = 0;
  if (tray)
    for (engine::Transform* child : tray->transform()->children())
      if (child->gameObject()->activeSelf()) ++cards;
  // Planned for the whole level where the level is known; what is shown now otherwise.
  if (PlanLevel()) {
    // The plan is a minimum: should more be shown than planned, the real number wins.
    cards = std::max(cards, plannedCards_);
    rects_ = HudLayout::For(size, screen.safeArea(), cards, std::max(hints, plannedHints_));
    // Worked out again from the lines shown now, because `For` was given the planned height. A
    // short set in a level with one long set thus needs no scrolling. The half pixel absorbs
    // rounding.
    rects_.hintsFit = hints + 2 * HudLayout::kPadding <= rects_.hints.height + 0.5f;
  } else {
    rects_ = HudLayout::For(size, screen.safeArea(), cards, hints);
  }
  const HudLayout::Rects& r = rects_;

  // Goes first, as the parts placed below hang under the panel and would move with it.
  if (panel) {
    PlaceAt(panel->transform(), {size.x / 2, size.y / 2});
    panel->size = size;
  }
  if (topBar) PlaceAt(topBar.get(), r.topBar.center());
  if (powerUps) PlaceAt(powerUps.get(), r.powerUps.center());
  // Backdrops reach the screen's edges; what they hold stays inside the safe area.
  if (trayBack) {
    trayBack->size = {size.x, r.tray.yMax()};
    PlaceAt(trayBack->transform(), {size.x / 2, r.tray.yMax() / 2});
  }
  if (tray) {
    tray->columns = r.trayColumns;
    tray->pitch = {HudLayout::kCardPitchX, HudLayout::kCardPitchY};
    // Centres the rows on the tray: one row sits at 0, two rows at half a pitch above and half a
    // pitch below.
    tray->firstRowY = (r.trayRows - 1) * HudLayout::kCardPitchY * 0.5f;
    PlaceAt(tray->transform(), r.tray.center());
    if (auto* rect = tray->gameObject()->GetComponent<engine::UiRect>())
      rect->size = {r.tray.width, r.tray.height};
    // Run here so the cards take the new columns and pitch in this frame, even if the tray's own
    // `LateUpdate` has already passed.
    tray->LayoutNow();
  }
  if (hintBack) {
    hintBack->size = {size.x, r.hints.height};
    PlaceAt(hintBack->transform(), {size.x / 2, r.hints.center().y});
  }
  const float pad = HudLayout::kPadding;
  if (hintView) {
    hintView->size = {r.hints.width - 2 * pad, r.hints.height - 2 * pad};
    PlaceAt(hintView->transform(), r.hints.center());
    if (hintContent) {
      // The list starts at the view's top; the scroll view moves it from there.
      const float top = r.hints.yMax() - pad;
      engine::Transform* t = hintContent->transform();
      // While the scroll view is on, the content's position belongs to it; writing it here would
      // undo the player's scrolling on every frame.
      if (r.hintsFit || !hintScroll || !hintScroll->enabled())
        PlaceAt(t, {r.hints.center().x, top});
    }
  }
  if (hintScroll) {
    // Acts on a change alone, so the list returns to its top when scrolling is switched on or off
    // and is otherwise left where it was.
    if (hintScroll->enabled() != !r.hintsFit) {
      hintScroll->SetEnabled(!r.hintsFit);
      if (hintContent)
        PlaceAt(hintContent->transform(), {r.hints.center().x, r.hints.yMax() - pad});
    }
  }
  if (scrollBar) {
    scrollBar->SetActive(!r.hintsFit);
    if (auto* bar = scrollBar->GetComponent<engine::UiRect>()) {
      bar->size.y = r.hints.height - 2 * pad;
      PlaceAt(scrollBar->transform(), {r.hints.xMax() - pad, r.hints.center().y});
    }
  }
  if (moreCue) {
    // Position 0 is the bottom of the list; the last 2% already counts as the end, which hides the
    // cue.
    const bool atEnd = hintScroll && hintScroll->verticalNormalizedPosition() < 0.02f;
    moreCue->SetActive(!r.hintsFit && !atEnd);
    PlaceAt(moreCue->transform(), {r.hints.center().x, r.hints.y + pad + 24});
  }

  // Comes last because it reads the free view from the rectangles just computed.
  if (camera && controls) FrameOpening(size);
}

void DisplayLayout::FrameOpening(engine::Vec2 size) {
  const HudLayout::Rects& r = rects_;
  const LevelData* data =
      LevelManager::HasInstance() ? LevelManager::Instance()->currentLevelData.get() : nullptr;
  // Framed again only when the screen or the free view changes.
  const float inputs[6] = {size.x, size.y, r.view.x, r.view.y, r.view.width, r.view.height};
  // The level is part of the test too, so a new level is framed even on an unchanged screen.
  if (framed_ && data == framedLevel_ &&
      std::equal(std::begin(inputs), std::end(inputs), std::begin(framedFor_)))
    return;
  // Until the level is known, just the lens is set, from the control's own start values. `framed_`
  // stays false, so this is repeated until the data arrives.
  if (!data) {
    const LevelFraming::View v =
        LevelFraming::Opening(controls->FollowTargetStartPos, controls->MaxZoom, size, r);
    camera->fitAspect = v.fitAspect;
    camera->lensShiftY = v.lensShiftY;
    return;
  }
  const engine::Vec3 origin = data->transform()->position();
  std::vector<engine::Vec3> points;
  points.reserve(data->FramedPoints.size());
  // The framed points are stored relative to the level and needed in world units.
  for (const engine::Vec3& p : data->FramedPoints)
    points.push_back(origin + p);
  engine::Transform* target = controls->FollowTarget.get();
  const float height = target ? target->position().y : origin.y + data->CameraCenter.y;
  const LevelFraming::View v = LevelFraming::Framed(
      points, height, data->MinFov, origin + data->CameraCenter, data->MaxFov, size, r);
  camera->fitAspect = v.fitAspect;
  camera->lensShiftY = v.lensShiftY;

  // The opening view is where the camera starts, where zooming out draws it back and the
  // widest the zoom goes. A player who has moved the view keeps it when the screen turns.
  const engine::Vec3 followed = v.lookAt - LevelFraming::kDragAim;
  engine::VirtualCamera* drag = controls->DragCam.get();
  // Must be decided before the start position and widest zoom are overwritten below, as it
  // compares the camera with the old ones. Being within 0.01 units (squared, 1e-4) and 0.01 of the
  // field of view counts as not moved.
  const bool atOpening =
      !framed_ || data != framedLevel_ ||
      (target && engine::SqrDistance(target->position(), controls->FollowTargetStartPos) < 1e-4f &&
       drag && std::fabs(drag->fieldOfView - controls->MaxZoom) < 0.01f);
  controls->FollowTargetStartPos = followed;
  controls->MaxZoom = v.fov;
  // Keeps the minimum at or below the maximum, which `std::clamp` below requires: with `MinFov` 30
  // and a framed view of 25, both limits become 25.
  controls->MinZoom = std::min(data->MinFov, v.fov);
  if (atOpening) {
    // Moves the target across the ground and leaves its height alone.
    if (target) target->SetPosition({followed.x, target->position().y, followed.z});
    if (drag) drag->fieldOfView = v.fov;
    if (controls->HintCam) controls->HintCam->fieldOfView = v.fov;
  } else if (drag) {
    // A moved view keeps its place; its zoom is just drawn inside the new limits.
    drag->fieldOfView = std::clamp(drag->fieldOfView, controls->MinZoom, controls->MaxZoom);
  }
  // Remembers what was framed, so the test at the top can skip the work on the next frame.
  std::copy(std::begin(inputs), std::end(inputs), std::begin(framedFor_));
  framedLevel_ = data;
  framed_ = true;
}
