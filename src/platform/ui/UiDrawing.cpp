/*
 * Turns the interface's ordered elements into the renderer's draw lists. `UiDrawing::Of` adds
 * `CollectInterface` to the renderer when it creates the engine's instance; the collector then
 * asks `Canvas::DrawOrder` for the items and converts them one by one. Overlay images and labels
 * go to `ui`, while those of world-space canvases go to `sprites` and `worldTexts`.
 */
#include "platform/ui/UiDrawing.hpp"

#include <cmath>

#include "platform/Engine.hpp"
#include "platform/Renderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

namespace engine {

namespace {

// A simple image gives `kNone` whatever its fill method says, so its stored fill amount does not
// matter until the type is `kFilled`.
DrawFill FillOf(const Image& img) {
  if (img.type != ImageType::kFilled) return DrawFill::kNone;
  switch (img.fillMethod) {
    case FillMethod::kHorizontal:
      return DrawFill::kHorizontal;
    case FillMethod::kVertical:
      return DrawFill::kVertical;
    case FillMethod::kRadial360:
      return DrawFill::kRadial360;
  }
  return DrawFill::kNone;
}

// Signed degrees about the screen's z axis, counter-clockwise positive.
float ScreenRotation(const Transform* t) {
  // An angle of 350 becomes -10, while 180 stays 180.
  float z = t->eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

void CollectInterface(Engine& e, DrawList& list) {
  // Kept between frames, so that drawing the interface allocates nothing once it has grown.
  static thread_local std::vector<UiDrawItem> items;
  Canvas::DrawOrder(e, true, items);
  // The kinds are looked up once here, so the casts in the loop need no lookup for each element.
  const uint64_t imageKind = e.KindOf<Image>(), textKind = e.KindOf<Text>();
  for (const UiDrawItem& item : items) {
    const Graphic* g = item.graphic;
    const UiRect* r = g->rect();
    if (!r) continue;
    Color c = g->color;
    c.a *= item.groupAlpha;
    // Elements faded out by their own colour or by a group above them are dropped before any text
    // or picture name is copied.
    if (c.a <= 0) continue;
    auto* img = KindCast<Image>(g, imageKind);
    auto* txt = KindCast<Text>(g, textKind);
    // World-space elements keep their depth and full rotation; fill settings and clip are passed
    // on only for overlay elements.
    if (item.canvas->renderMode == CanvasMode::kWorldSpace) {
      Rect sr = r->ScreenRect();
      if (txt) {
        if (txt->text.empty()) continue;
        WorldTextDraw w;
        // The rectangle's centre is used because the transform's position is the pivot, which need
        // not be in the middle.
        w.position = {sr.center().x, sr.center().y, g->transform()->position().z};
        w.rotation = g->transform()->rotation();
        w.size = {sr.width, sr.height};
        w.billboard = item.canvas->faceCamera;
        w.text = list.CopyOf(txt->text);
        w.fontSize = txt->fontSize * std::fabs(txt->transform()->lossyScale().y);
        // The order of `TextAlignment` matters here: three columns per row, upper row first.
        // `kMiddleRight` is 5, giving alignX 2 (right) and alignY 1 (middle); `kUpperLeft` is 0,
        // giving alignX 0 and alignY 2.
        int a = static_cast<int>(txt->alignment);
        w.alignX = a % 3;
        w.alignY = 2 - a / 3;
        w.bold = txt->bold;
        w.color = c;
        w.objectId = g->gameObject()->id();
        list.worldTexts.push_back(std::move(w));
        continue;
      }
      if (!img) continue;
      SpriteDraw s;
      s.position = {sr.center().x, sr.center().y, g->transform()->position().z};
      s.rotation = g->transform()->rotation();
      s.size = {sr.width, sr.height};
      s.billboard = item.canvas->faceCamera;
      s.picture = list.CopyOf(img->picture);
      s.color = c;
      s.objectId = g->gameObject()->id();
      list.sprites.push_back(std::move(s));
      continue;
    }
    UiDraw d;
    Rect sr = r->ScreenRect();
    d.rect = {sr.x, sr.y, sr.width, sr.height};
    d.rotation = ScreenRotation(g->transform());
    d.color = c;
    d.clipped = item.clipped;
    d.clip = {item.clip.x, item.clip.y, item.clip.width, item.clip.height};
    d.objectId = g->gameObject()->id();
    if (img) {
      d.kind = UiDraw::Kind::kImage;
      d.picture = list.CopyOf(img->picture);
      d.preserveAspect = img->preserveAspect;
      d.fill = FillOf(*img);
      d.fillAmount = img->fillAmount();
      d.fillOrigin = img->fillOrigin;
      d.fillClockwise = img->fillClockwise;
    } else if (txt) {
      if (txt->text.empty()) continue;
      d.kind = UiDraw::Kind::kText;
      d.text = list.CopyOf(txt->text);
      // Text grows and shrinks with its object, as its rectangle does (a popping button's caption).
      d.fontSize = txt->fontSize * std::fabs(txt->transform()->lossyScale().y);
      // A label shrunk to under half a pixel is skipped, which also covers an object scaled to
      // zero.
      if (d.fontSize < 0.5f) continue;
      int a = static_cast<int>(txt->alignment);
      d.alignX = a % 3;
      d.alignY = 2 - a / 3;
      d.bold = txt->bold;
    } else {
      continue;
    }
    list.ui.push_back(std::move(d));
  }
}

}  // namespace

UiDrawing& UiDrawing::Of(Engine& e) {
  // Returning the existing instance keeps the collector from being added twice, which would list
  // each element twice per frame.
  if (UiDrawing* u = e.TryGet<UiDrawing>()) return *u;
  UiDrawing& u = e.Provide(std::make_unique<UiDrawing>());
  Renderer::Of(e).AddCollector(CollectInterface);
  return u;
}

}  // namespace engine
