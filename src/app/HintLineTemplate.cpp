#include "app/HintLineTemplate.hpp"

#include "level/HintTextContainer.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

namespace {

engine::SceneObject* Child(engine::Engine& e, engine::SceneObject* parent, const char* name,
                           engine::Vec2 size, engine::Vec3 local = {}) {
  engine::SceneObject* o = e.CreateObject(name, parent ? parent->transform() : nullptr);
  o->transform()->SetLocalPosition(local);
  o->AddComponent<engine::UiRect>()->size = size;
  return o;
}

}  // namespace

engine::Template HintLineTemplate::Make() {
  return {[](engine::Engine& e) -> engine::SceneObject* {
    engine::SceneObject* root = Child(e, nullptr, "HintLine", {kWidth, kHeight});
    auto* line = root->AddComponent<HintTextContainer>();
    line->UnCompleted = "icon:bullet";
    line->Completed = "icon:bullet_solved";
    line->CanvasGroup.Reset(root->AddComponent<engine::CanvasGroup>());

    engine::SceneObject* bullet = Child(e, root, "Bullet", {36, 36}, {-kWidth / 2 + 30, 0, 0});
    auto* image = bullet->AddComponent<engine::Image>();
    image->raycastTarget = false;
    line->bulltin.Reset(image);

    engine::SceneObject* text = Child(e, root, "Text", {kWidth - 80, kHeight}, {30, 0, 0});
    auto* label = text->AddComponent<engine::Text>();
    label->fontSize = 30;
    label->alignment = engine::TextAlignment::kMiddleLeft;
    label->color = engine::Color(0.16f, 0.13f, 0.11f, 1);
    line->infoText.Reset(label);

    engine::SceneObject* pointer = Child(e, root, "HintArrow", {60, 40}, {-kWidth / 2 - 10, 0, 0});
    engine::SceneObject* arrow = Child(e, pointer, "Arrow", {60, 40});
    auto* arrowImage = arrow->AddComponent<engine::Image>();
    arrowImage->picture = "icon:arrow_right";
    arrowImage->raycastTarget = false;
    pointer->SetActive(false);
    line->HintArrow.Reset(pointer);
    line->Arrow.Reset(arrow);
    return root;
  }};
}
