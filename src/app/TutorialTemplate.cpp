#include "app/TutorialTemplate.hpp"

#include <string>

#include "app/HomeWidgets.hpp"
#include "app/TutorialBannerPlace.hpp"
#include "content/ProgressValues.hpp"
#include "content/SharedEvent.hpp"
#include "content/SharedInt.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "tutorial/TutorialManager.hpp"

using engine::SceneObject;

namespace {

// A banner across the top of the level view with one line of guidance.
SceneObject* Overlay(engine::Engine& e, const std::string& name, SceneObject* canvas,
                     const char* text) {
  using T = TutorialTemplate;
  SceneObject* o =
      HomeWidgets::Ui(e, name, canvas, {540, T::kBannerY, 0}, {T::kBannerWidth, T::kBannerHeight});
  HomeWidgets::Picture(o, "ribbon");
  o->AddComponent<engine::CanvasGroup>();
  // The text stays on the purple middle, clear of its dark rim and of the ribbon's tails.
  const float inner = T::kBannerWidth * T::kBannerInner - 40;
  HomeWidgets::Label(e, "Text", o, {0, 8, 0}, {inner, 120}, T::kFontSize, text);
  o->SetActive(false);
  return o;
}

}  // namespace

const char* TutorialTemplate::Set2Text(int level) {
  // Only level value 5 teaches the camera; elsewhere (the first level) Set2 comes after the first
  // placement while zooming stays locked, so it asks for the rest of the seats instead.
  return level == 5 ? kSet2Text : kSet2SeatText;
}

TutorialManager* TutorialTemplate::Build(engine::Engine& e, SceneObject* canvas,
                                         const ProgressValues& pv) {
  SceneObject* obj = e.CreateObject("TutorialManager");
  auto* tut = obj->AddComponent<TutorialManager>();
  tut->Set1 = Overlay(e, "Set1", canvas, kSet1Text);
  const int level = pv.currentLevel ? pv.currentLevel->Value() : 0;
  tut->Set2 = Overlay(e, "Set2", canvas, Set2Text(level));
  tut->Set3 = Overlay(e, "Set3", canvas, kSet3Text);
  tut->Set4 = Overlay(e, "Set4", canvas, kSet4Text);
  auto* place = obj->AddComponent<TutorialBannerPlace>();
  for (SceneObject* set : {tut->Set1.get(), tut->Set2.get(), tut->Set3.get(), tut->Set4.get()}) {
    place->banners.emplace_back(set);
    place->groups.emplace_back(set->GetComponent<engine::CanvasGroup>());
  }
  place->preferredY = kBannerY;
  place->height = kBannerHeight;
  SceneObject* hand = HomeWidgets::Ui(e, "HandAuto", canvas, {540, 960, 0}, {120, 120});
  HomeWidgets::Picture(HomeWidgets::Ui(e, "HandArt", hand, {30, -45, 0}, {120, 120}), "icon:hand");
  hand->SetActive(false);
  tut->HandAuto = hand;
  tut->FixedTime = kFixedTime;
  tut->BSetpBOOL_1 = pv.tutorialSteps[0];
  tut->BSetpBOOL_2 = pv.tutorialSteps[1];
  tut->BSetpBOOL_3 = pv.tutorialSteps[2];
  tut->BSetpBOOL_4 = pv.tutorialSteps[3];

  engine::Ref<TutorialManager> ref(tut);
  if (pv.PlacementEvent)
    pv.PlacementEvent->AddListener(
        [ref] {
          if (ref) ref->StepComplete();
        },
        tut);
  if (pv.MoveEvent)
    pv.MoveEvent->AddListener(
        [ref] {
          if (ref) ref->Set2Comlete();
        },
        tut);
  if (pv.ZoomEvent)
    pv.ZoomEvent->AddListener(
        [ref] {
          if (ref) ref->Set3Complete();
        },
        tut);
  return tut;
}
