/*
 * Builds interface objects by adding engine components to scene objects. Ui makes the object and
 * its rectangle, which Label also starts from, while Picture, ButtonOn and Place extend an object
 * the caller already has.
 */
#include "app/UiBuild.hpp"

#include <utility>

#include "level_ui/Uicontoller.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Ui.hpp"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

SceneObject* UiBuild::Ui(engine::Engine& e, const std::string& name, SceneObject* parent, Vec3 pos,
                         Vec2 size) {
  SceneObject* o = e.CreateObject(name, parent ? parent->transform() : nullptr);
  // Local to the parent given at creation; for a root this is its position in the scene.
  o->transform()->SetLocalPosition(pos);
  o->AddComponent<engine::UiRect>()->size = size;
  return o;
}

engine::Image* UiBuild::Picture(SceneObject* o, const std::string& picture, bool hits) {
  auto* img = o->AddComponent<engine::Image>();
  img->picture = picture;
  // Written even when false, so the result never hangs on the component's default.
  img->raycastTarget = hits;
  return img;
}

engine::Text* UiBuild::Label(engine::Engine& e, const std::string& name, SceneObject* parent,
                             Vec3 pos, Vec2 size, float fontSize, const std::string& text) {
  SceneObject* o = Ui(e, name, parent, pos, size);
  auto* label = o->AddComponent<engine::Text>();
  label->fontSize = fontSize;
  label->text = text;
  label->bold = true;
  return label;
}

engine::Button* UiBuild::ButtonOn(SceneObject* o, std::function<void()> onClick) {
  auto* b = o->AddComponent<engine::Button>();
  b->onClick.AddListener(std::move(onClick));
  return b;
}

std::function<void()> UiBuild::OnUi(engine::Ref<Uicontoller> ui, void (Uicontoller::*op)()) {
  // The Ref is copied into the callback and tested at each call, so a button may outlive the
  // display.
  return [ui, op] {
    if (ui) (ui.get()->*op)();
  };
}

void UiBuild::Place(engine::SceneObject* o, engine::ScreenAnchor anchor, engine::Vec2 offset,
                    bool stretch) {
  // A null object is skipped here, whereas Picture and ButtonOn dereference theirs at once.
  if (!o) return;
  auto* place = o->AddComponent<engine::ScreenPlace>();
  place->anchor = anchor;
  place->offset = offset;
  place->stretchWidth = place->stretchHeight = stretch;
}
