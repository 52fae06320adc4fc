/*
 * Builds the object tree of one card each time the template is run. The root takes the pointer and
 * holds the DraggableObject, while the objects below it draw the body, portrait and name. The
 * component gets references to those parts, and the trigger passes presses and releases on to it.
 */
#include "app/CardTemplate.hpp"

#include "app/UiBuild.hpp"
#include "level/DraggableObject.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/EventTrigger.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

engine::Template CardTemplate::Make(int groundLayerMask) {
  return {[groundLayerMask](engine::Engine& e) -> engine::SceneObject* {
    // The root is the touch area, gaps included, so a press between two cards still lands on one.
    engine::SceneObject* root = UiBuild::Ui(e, "Card", nullptr, {}, {kHitWidth, kHitHeight});
    // This picture is there to be hit, not seen, hence the clear colour.
    UiBuild::Picture(root, "", true)->color = engine::Color::Clear();
    auto* card = root->AddComponent<DraggableObject>();
    card->GroundLayer = groundLayerMask;

    engine::SceneObject* body = UiBuild::Ui(e, "Visual", root, {}, {kWidth, kHeight});
    body->transform()->SetLocalScale({kStartScale, kStartScale, kStartScale});
    body->AddComponent<engine::Image>()->picture = "card";

    engine::SceneObject* face = UiBuild::Ui(e, "Face", body, {}, {kWidth, kHeight});
    engine::SceneObject* portrait = UiBuild::Ui(e, "Portrait", face, {0, 22, 0}, {112, 112});
    auto* image = portrait->AddComponent<engine::Image>();
    image->preserveAspect = true;
    // The name sits inside the card's lower edge with room for its whole height.
    engine::SceneObject* name =
        UiBuild::Ui(e, "Name", face, {0, -kHeight / 2 + 28, 0}, {kWidth - 8, kNameSize + 6});
    // The rectangle is centred at -168 / 2 + 28 = -56 and is 46 high, so it ends at -79, 5 inside
    // the card's edge at -84.
    auto* label = name->AddComponent<engine::Text>();
    label->fontSize = kNameSize;
    label->color = engine::Color(0.18f, 0.14f, 0.12f, 1);

    card->visual.Reset(body);
    card->M_Visual.Reset(face);
    card->IconImage.Reset(image);
    card->Nametext.Reset(label);

    auto* trigger = root->AddComponent<engine::EventTrigger>();
    // The handlers hold a Ref and test it before each call, so an event that finds no card does
    // nothing.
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
