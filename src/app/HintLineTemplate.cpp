/*
 * Makes the template whose function builds one hint line each time it is called, with the
 * container on the root holding references to the parts it changes. Positions are relative to the
 * line's centre, so its left edge is at x = -500.
 */
#include "app/HintLineTemplate.hpp"

#include "app/UiBuild.hpp"
#include "level/HintTextContainer.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

engine::Template HintLineTemplate::Make() {
  return {[](engine::Engine& e) -> engine::SceneObject* {
    engine::SceneObject* root = UiBuild::Ui(e, "HintLine", nullptr, {}, {kWidth, kHeight});
    auto* line = root->AddComponent<HintTextContainer>();
    line->UnCompleted = "icon:bullet";
    line->Completed = "icon:bullet_solved";
    line->CanvasGroup.Reset(root->AddComponent<engine::CanvasGroup>());

    engine::SceneObject* bullet =
        UiBuild::Ui(e, "Bullet", root, {-kWidth / 2 + 30, 0, 0}, {40, 40});
    auto* image = bullet->AddComponent<engine::Image>();
    image->raycastTarget = false;
    line->bulltin.Reset(image);

    // The text box is 920 wide and centred at 30, so it runs from -430 to 490 and starts 20 px
    // after the bullet's right edge at -450.
    engine::SceneObject* text = UiBuild::Ui(e, "Text", root, {30, 0, 0}, {kWidth - 80, kHeight});
    auto* label = text->AddComponent<engine::Text>();
    label->fontSize = kFontSize;
    label->alignment = engine::TextAlignment::kMiddleLeft;
    label->color = engine::Color(0.16f, 0.13f, 0.11f, 1);
    line->infoText.Reset(label);

    // The pointer swings 45 px to its left from here: all of that stays inside the hint view,
    // which is 20 px wider than a line on each side and clips what leaves it.
    engine::SceneObject* pointer =
        UiBuild::Ui(e, "HintArrow", root, {-kWidth / 2 + kArrowSwingRoom, 0, 0}, {60, 40});
    engine::SceneObject* arrow = UiBuild::Ui(e, "Arrow", pointer, {}, {60, 40});
    auto* arrowImage = arrow->AddComponent<engine::Image>();
    arrowImage->picture = "icon:arrow_right";
    arrowImage->raycastTarget = false;
    pointer->SetActive(false);
    line->HintArrow.Reset(pointer);
    line->Arrow.Reset(arrow);
    // At rest the pointer covers -470 to -410. Moved right by 90, the bullet starts at -400, just
    // clear of it; a smaller room would make them overlap.
    line->ArrowRoom = kArrowRoom;
    return root;
  }};
}
