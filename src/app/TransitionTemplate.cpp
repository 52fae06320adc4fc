#include "app/TransitionTemplate.hpp"

#include "platform/AnimationClip.hpp"
#include "platform/Animator.hpp"
#include "platform/AnimatorController.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ScreenPlace.hpp"
#include "platform/ui/UiRect.hpp"
#include "scenes/FadeFunctionScript.hpp"
#include "scenes/SceneContoller.hpp"

namespace {

// Where the curtain's centre sits when it covers the screen and when it is out of sight above.
constexpr engine::Vec3 kCovered{540, 960, 0};
constexpr engine::Vec3 kOpen{540, 960 + 1920 + 40, 0};

engine::AnimationClip Hold(engine::Vec3 at) {
  engine::AnimationClip c;
  c.length = 0.1f;
  c.Key("Curtain", engine::AnimProperty::kPosition, 0, at);
  return c;
}

engine::AnimationClip Slide(engine::Vec3 from, engine::Vec3 to, float seconds) {
  engine::AnimationClip c;
  c.length = seconds;
  c.Key("Curtain", engine::AnimProperty::kPosition, 0, from, true)
      .Key("Curtain", engine::AnimProperty::kPosition, seconds, to, true);
  return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> TransitionTemplate::Controller() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("Transition");
    c->AddTrigger("Start");
    c->AddTrigger("End");
    c->AddState("Covered", Hold(kCovered));
    c->AddState("Reveal", Slide(kCovered, kOpen, kRevealSeconds));
    c->AddState("Open", Hold(kOpen));
    engine::AnimationClip cover = Slide(kOpen, kCovered, kCoverSeconds);
    // The covered point: the receiver loads the next scene behind the curtain.
    cover.Event(kCoverSeconds, "LoadImmediate");
    c->AddState("Cover", cover);
    c->AddTransition("Covered", "Reveal").WhenTrigger("End");
    c->AddTransition("Reveal", "Open").AfterExitTime(1);
    c->AddTransition("Open", "Cover").WhenTrigger("Start");
    // A request while the screen is still covered needs no curtain drop: the covered point is
    // reached at once.
    engine::AnimationClip again = Hold(kCovered);
    again.Event(again.length, "LoadImmediate");
    c->AddState("CoverAgain", again);
    c->AddTransition("Covered", "CoverAgain").WhenTrigger("Start");
    c->AddTransition("Cover", "Covered").AfterExitTime(1);
    c->AddTransition("CoverAgain", "Covered").AfterExitTime(1);
    return c;
  }();
  return controller;
}

engine::SceneObject* TransitionTemplate::Build(engine::Engine& e) {
  engine::SceneObject* root = e.CreateObject("SceneTransition");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortOrder = kSortOrder;

  // The curtain is authored for the reference screen; its holder stretches it over any other.
  engine::SceneObject* holder = e.CreateObject("CurtainHolder", root->transform());
  holder->AddComponent<engine::ScreenPlace>()->scaleFromReference = true;
  engine::SceneObject* curtain = e.CreateObject("Curtain", holder->transform());
  curtain->transform()->SetLocalPosition(kCovered);
  curtain->AddComponent<engine::UiRect>()->size = {1080, 1920};
  auto* image = curtain->AddComponent<engine::Image>();
  image->picture = "curtain";
  // Covering, it also swallows every press meant for the scene behind it.
  image->raycastTarget = true;

  auto* animator = root->AddComponent<engine::Animator>();
  auto* fade = root->AddComponent<FadeFunctionScript>();
  auto* scenes = root->AddComponent<SceneContoller>();
  scenes->TransitionAnimator = animator;
  scenes->FadeFunctionScript = fade;
  engine::Ref<FadeFunctionScript> receiver(fade);
  animator->AddEventListener("LoadImmediate", [receiver] {
    if (receiver) receiver->LoadImmediate();
  });
  animator->SetRuntimeAnimatorController(Controller());
  return root;
}
