#include "app/CardTemplate.hpp"

#include "level/DraggableObject.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/EventTrigger.hpp"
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

engine::Template CardTemplate::Make(int groundLayerMask) {
  return {[groundLayerMask](engine::Engine& e) -> engine::SceneObject* {
    engine::SceneObject* root = Child(e, nullptr, "Card", {kWidth, kHeight});
    auto* card = root->AddComponent<DraggableObject>();
    card->GroundLayer = groundLayerMask;

    engine::SceneObject* body = Child(e, root, "Visual", {kWidth, kHeight});
    body->transform()->SetLocalScale({kStartScale, kStartScale, kStartScale});
    body->AddComponent<engine::Image>()->picture = "card";

    engine::SceneObject* face = Child(e, body, "Face", {kWidth, kHeight});
    engine::SceneObject* portrait = Child(e, face, "Portrait", {96, 96}, {0, 14, 0});
    auto* image = portrait->AddComponent<engine::Image>();
    image->preserveAspect = true;
    engine::SceneObject* name = Child(e, face, "Name", {kWidth - 8, 28}, {0, -50, 0});
    auto* label = name->AddComponent<engine::Text>();
    label->fontSize = 22;
    label->color = engine::Color(0.18f, 0.14f, 0.12f, 1);

    card->visual.Reset(body);
    card->M_Visual.Reset(face);
    card->IconImage.Reset(image);
    card->Nametext.Reset(label);

    auto* trigger = root->AddComponent<engine::EventTrigger>();
    engine::Ref<DraggableObject> self(card);
    trigger->Add(engine::EventTriggerType::kPointerDown, std::function<void()>([self] {
                   if (self) self->PointerDown();
                 }));
    trigger->Add(engine::EventTriggerType::kPointerUp, std::function<void()>([self] {
                   if (self) self->PointerUp();
                 }));
    return root;
  }};
}
