/*
 * Builds a character's figure as a tree of nested objects, and the state machine that animates it.
 * `Build` makes the objects from the root down and fills in each component's references once the
 * objects they point to exist. The level figure carries the drag, mood and aiming components; the
 * walker has the same model and controller without them. Clips address parts by name, such as
 * "Hips" or "LegL", so renaming a part of the drawn figure means renaming it here too.
 */
#include "app/FigureTemplate.hpp"

#include "app/FigureFacing.hpp"
#include "app/SeatProbeAim.hpp"
#include "app/art/Appearance.hpp"
#include "app/art/FigureVisual.hpp"
#include "content/NpcInfo.hpp"
#include "level/EmojiControl.hpp"
#include "level/worldicon.hpp"
#include "platform/Animator.hpp"
#include "platform/SpriteRenderer.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiRect.hpp"

using engine::AnimationClip;
using engine::AnimProperty;
using engine::Vec3;

namespace {

// `local` is relative to `parent`; with a null parent the object stands at the scene root.
engine::SceneObject* Empty(engine::Engine& e, const char* name, engine::SceneObject* parent,
                           Vec3 local = {}) {
  engine::SceneObject* o = e.CreateObject(name, parent ? parent->transform() : nullptr);
  o->transform()->SetLocalPosition(local);
  return o;
}

engine::SceneObject* Sprite(engine::Engine& e, const char* name, engine::SceneObject* parent,
                            Vec3 local, const char* picture, float size) {
  engine::SceneObject* o = Empty(e, name, parent, local);
  o->AddComponent<engine::SpriteRenderer>(picture, engine::Vec2{size, size});
  return o;
}

// The seated pose: the model turned upright again under the seated root (which lies at -90
// degrees about x), hips down on the seat, legs forward.
AnimationClip Seated(float length, float sway, float frequency, const char* swayPart) {
  AnimationClip c;
  c.loop = true;
  c.length = length;
  // The empty name is the animated model itself: its +90 about x cancels the seated root's -90, so
  // the parts below are posed as if upright.
  c.Key("", AnimProperty::kRotation, 0, {90, 0, 0});
  c.Key("Hips", AnimProperty::kPosition, 0, {0, 0.06f, 0.02f});
  c.Key("LegL", AnimProperty::kRotation, 0, {90, 0, 0});
  c.Key("LegR", AnimProperty::kRotation, 0, {90, 0, 0});
  c.Sine(swayPart, AnimProperty::kRotation, {0, 0, 0}, {0, 0, sway}, frequency);
  return c;
}

}  // namespace

engine::SceneObject* FigureTemplate::Build(engine::Engine& e, const NpcInfo& character,
                                           int seatLayerMask) {
  engine::SceneObject* root = e.CreateObject("Figure:" + character.id);
  // Added first so that it aims the probe before the figure probes, every frame.
  auto* aim = root->AddComponent<SeatProbeAim>();
  auto* icon = root->AddComponent<worldicon>();
  icon->_slotLayer = seatLayerMask;

  // "Body" and "Model" are separate so that two writers never meet: `FigureFacing` turns the body,
  // while the animator poses the model and what is under it.
  engine::SceneObject* offset = Empty(e, "Offset", root);
  engine::SceneObject* body = Empty(e, "Body", offset);
  engine::SceneObject* model = Empty(e, "Model", body);
  auto* anim = model->AddComponent<engine::Animator>();
  anim->SetRuntimeAnimatorController(Controller(true));
  BuildFigureVisual(e, model->transform(), Appearance::Of(character));

  engine::SceneObject* bubble = Empty(e, "Bubble", model, {0, 1.55f, 0});
  auto* mood = bubble->AddComponent<EmojiControl>();
  engine::SceneObject* parent = Sprite(e, "BubbleRoot", bubble, {}, "icon:happy", 0.55f);
  mood->Parent.Reset(parent->transform());
  mood->Emoji.Reset(parent->GetComponent<engine::SpriteRenderer>());
  mood->HappyEmojies = {"icon:happy", "icon:happy2", "icon:happy3"};

  engine::SceneObject* sign = Empty(e, "FailSign", bubble);
  auto* canvas = sign->AddComponent<engine::Canvas>();
  // In world space the size below is in world units, so the 0.6 sign is about as large as the 0.55
  // mood picture.
  canvas->renderMode = engine::CanvasMode::kWorldSpace;
  sign->AddComponent<engine::UiRect>()->size = {0.6f, 0.6f};
  mood->failGrop.Reset(sign->AddComponent<engine::CanvasGroup>());
  auto* signImage = sign->AddComponent<engine::Image>();
  signImage->picture = "icon:fail";
  // The sign is only shown; it must not catch presses meant for the game.
  signImage->raycastTarget = false;
  sign->SetActive(false);
  mood->FailCanvas.Reset(sign);

  // Offsets count from the bubble, 1.55 above the model's origin: the dizzy picture sits at 1.35,
  // and the smoke further down at 0.25.
  engine::SceneObject* dizzy = Sprite(e, "Dizzy", bubble, {0, -0.2f, 0}, "icon:dizzy", 0.5f);
  dizzy->SetActive(false);
  mood->DizzyEffect.Reset(dizzy);
  engine::SceneObject* smoke = Sprite(e, "Smoke", bubble, {0, -1.3f, 0}, "icon:smoke", 0.9f);
  smoke->SetActive(false);
  mood->SmokeEffect.Reset(smoke);

  // Straight down until the aim takes over on the figure's first frame.
  engine::SceneObject* probe = Empty(e, "Probe", root);
  // The up direction is +z because the usual +y lies along the downward view and would leave the
  // turn about it undefined.
  probe->transform()->SetLocalRotation(engine::Quat::LookRotation({0, -1, 0}, {0, 0, 1}));
  aim->probe.Reset(probe->transform());

  auto* facing = root->AddComponent<FigureFacing>();
  facing->body.Reset(body->transform());
  facing->icon.Reset(icon);

  icon->Visual.Reset(body);
  icon->RayOrginTransform.Reset(probe->transform());
  icon->characterAnim.Reset(anim);
  icon->EmojiControl.Reset(mood);
  return root;
}

engine::SceneObject* FigureTemplate::BuildWalker(engine::Engine& e, const NpcInfo& character) {
  engine::SceneObject* root = e.CreateObject("Walker:" + character.id);
  engine::SceneObject* model = Empty(e, "Model", root);
  auto* anim = model->AddComponent<engine::Animator>();
  // Nothing here sets a trigger or parameter, so the walker stays in the hovering state.
  anim->SetRuntimeAnimatorController(Controller(true));
  BuildFigureVisual(e, model->transform(), Appearance::Of(character));
  return root;
}

std::shared_ptr<const engine::AnimatorController> FigureTemplate::Controller(bool firstPack) {
  static std::shared_ptr<const engine::AnimatorController> built[2];
  // Each of the two controllers is built on first use and then shared by all figures that ask for
  // it, which is why it is handed out as const: per-figure state cannot live in it.
  auto& slot = built[firstPack ? 0 : 1];
  if (slot) return slot;

  // The first pack's guests are lively; the others' calmer and slower.
  const float pace = firstPack ? 1.0f : 0.7f;
  // Pace scales the frequencies: a hovering leg swings at 2.0 in the first pack and at 1.4 in the
  // others.
  auto c = std::make_shared<engine::AnimatorController>(firstPack ? "Pack_1" : "Pack_2");
  c->AddTrigger("Fall");
  c->AddTrigger("Idle");
  c->AddBool("Win");
  c->AddInt("AnimeID", 0);

  AnimationClip hover;
  hover.loop = true;
  hover.length = 1.0f;
  // The hips float around 0.42, between 0.38 and 0.46.
  hover.Sine("Hips", AnimProperty::kPosition, {0, 0.42f, 0}, {0, 0.04f, 0}, 1.5f * pace);
  hover.Sine("LegL", AnimProperty::kRotation, {0, 0, 0}, {18, 0, 0}, 2.0f * pace);
  // The phase of half a turn makes the right leg swing back while the left swings forward; the
  // arms below do the same.
  hover.Sine("LegR", AnimProperty::kRotation, {0, 0, 0}, {18, 0, 0}, 2.0f * pace, 3.14159f);
  hover.Sine("ArmL", AnimProperty::kRotation, {0, 0, -20}, {0, 0, 10}, 2.0f * pace);
  hover.Sine("ArmR", AnimProperty::kRotation, {0, 0, 20}, {0, 0, 10}, 2.0f * pace, 3.14159f);
  c->AddState("Hover", hover);

  // The three seated clips share one pose and differ in the part that sways and how far: torso 4
  // degrees, head 8, right arm 25.
  c->AddState("Idle", Seated(2.0f, 4, 0.5f * pace, "Torso"));
  c->AddState("Idle1", Seated(2.0f, 8, 0.5f * pace, "Head"));
  c->AddState("Idle2", Seated(2.0f, 25, 1.0f * pace, "ArmR"));

  AnimationClip fall;
  fall.length = 0.85f;
  fall.Key("Hips", AnimProperty::kRotation, 0, {0, 0, 0})
      .Key("Hips", AnimProperty::kRotation, 0.85f, {0, 0, 85}, true);
  // The arms are flung out by 0.4 s, well before the body finishes toppling at 0.85 s.
  fall.Key("ArmL", AnimProperty::kRotation, 0, {0, 0, -20})
      .Key("ArmL", AnimProperty::kRotation, 0.4f, {0, 0, -150});
  fall.Key("ArmR", AnimProperty::kRotation, 0, {0, 0, 20})
      .Key("ArmR", AnimProperty::kRotation, 0.4f, {0, 0, 150});
  c->AddState("Fall", fall);

  // A sway of 0 holds the torso still, leaving the movement to the raised arms and bouncing hips.
  AnimationClip win = Seated(0.6f / pace, 0, 1, "Torso");
  win.Key("ArmL", AnimProperty::kRotation, 0, {0, 0, -160});
  win.Key("ArmR", AnimProperty::kRotation, 0, {0, 0, 160});
  win.Sine("Hips", AnimProperty::kPosition, {0, 0.1f, 0.02f}, {0, 0.06f, 0}, 1.6f / pace);
  c->AddState("Win", win);

  // These two apply from whatever state the figure is in, so a fall or a new seating interrupts
  // any clip.
  c->AddAnyStateTransition("Fall").WhenTrigger("Fall");
  c->AddAnyStateTransition("Idle").WhenTrigger("Idle");
  // "Idle" is the entry to the seated clips: `AnimeID` 1 or 2 moves on from it and any other value
  // stays. No transition leads straight from one variant to the other, so a change of variant
  // needs the "Idle" trigger again.
  c->AddTransition("Idle", "Idle1").WhenIntEquals("AnimeID", 1);
  c->AddTransition("Idle", "Idle2").WhenIntEquals("AnimeID", 2);
  for (const char* seated : {"Idle", "Idle1", "Idle2"})
    c->AddTransition(seated, "Win").WhenBool("Win", true);

  slot = c;
  return slot;
}
