/*
 * Builds a level's result panels, its compass and three small effects in code, then hands the
 * parts to the components that use them. The effect functions return templates, which create an
 * object only when called. Each panel builder adds its `PanelAnimation` first, lets `BuildBody`
 * create and connect the shared parts, then adds its own parts and fills in the remaining fields.
 * `BuildCompass` does the same for a `Compass`. Button presses are bound to `Uicontoller` methods;
 * the builders themselves neither play an animation nor charge coins.
 */
#include "app/PanelTemplates.hpp"

#include <functional>
#include <string>
#include <utility>

#include "app/CompassArrowFace.hpp"
#include "app/UiBuild.hpp"
#include "app/art/Palette.hpp"
#include "level/Compass.hpp"
#include "level_ui/FlyingCoin.hpp"
#include "level_ui/PanelAnimation.hpp"
#include "level_ui/Uicontoller.hpp"
#include "level_ui/starui.hpp"
#include "platform/Transform.hpp"
#include "platform/UiParticleEffect.hpp"
#include "platform/ui/Ui.hpp"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The caption's box is the button's size less 20 px in width and 10 px in height, so a 380 x 150
// button has a 360 x 140 caption. An empty caption is allowed: play-on passes one and lays its own
// texts over the button.
SceneObject* ButtonObject(engine::Engine& e, const std::string& name, SceneObject* parent, Vec3 pos,
                          Vec2 size, const std::string& picture, const std::string& caption,
                          std::function<void()> onClick) {
  SceneObject* o = UiBuild::Ui(e, name, parent, pos, size);
  UiBuild::Picture(o, picture, true);
  UiBuild::ButtonOn(o, std::move(onClick));
  UiBuild::Label(e, "Caption", o, {}, {size.x - 20, size.y - 10}, 44, caption);
  return o;
}

// The parts both panels share: a body that dims the level and blocks its input, the glow, the
// frame, the ribbon with its title, and the emoji; the panel's animation is handed them here.
struct Body {
  SceneObject* root;
  // Sits on `root`, so it governs the body and its children but not what hangs directly on the
  // panel, such as the stars or the flying hearts.
  engine::CanvasGroup* group;
  SceneObject* glow;
  SceneObject* container;
  SceneObject* ribbon;
  SceneObject* emoji;
};
// `anim` must already exist, because five of its fields are set here. Fields that differ between
// the panels are left to the caller. Positions are offsets from the body's centre, with y upwards.
Body BuildBody(engine::Engine& e, SceneObject* panel, PanelAnimation* anim,
               const std::string& title, const std::string& emoji) {
  Body b{};
  b.root = UiBuild::Ui(e, "Body", panel, {}, {1080, 1920});
  UiBuild::Place(b.root, engine::ScreenAnchor::kCentre, {0, 0}, true);
  // The white picture is tinted black at 55 % opacity, which leaves the level visible but dimmed.
  UiBuild::Picture(b.root, "white", true)->color = {0, 0, 0, 0.55f};
  b.group = b.root->AddComponent<engine::CanvasGroup>();
  b.glow = UiBuild::Ui(e, "Glow", b.root, {0, 330, 0}, {900, 900});
  UiBuild::Picture(b.glow, "glow");
  b.container = UiBuild::Ui(e, "Container", b.root, {0, -40, 0}, {880, 1040});
  UiBuild::Picture(b.container, "panel", true);
  // The container's top edge lies at -40 + 520 = 480, so a ribbon centred at 500 straddles it.
  // Changing the container's height or position means moving the ribbon too.
  b.ribbon = UiBuild::Ui(e, "Ribbon", b.root, {0, 500, 0}, {800, 180});
  UiBuild::Picture(b.ribbon, "ribbon");
  UiBuild::Label(e, "Title", b.ribbon, {0, 10, 0}, {640, 100}, 60, title);
  b.emoji = UiBuild::Ui(e, "Emoji", b.root, {0, 320, 0}, {200, 200});
  UiBuild::Picture(b.emoji, emoji);
  anim->CanvasGroup = b.group;
  anim->Container = b.container->transform();
  anim->Emoji = b.emoji->transform();
  anim->Ribbon = b.ribbon->transform();
  anim->Glow = b.glow->transform();
  return b;
}

}  // namespace

// The lambda captures nothing and takes the engine from its call, so the template does not depend
// on the scene that asked for it. The coin is created without a parent.
engine::Template PanelTemplates::Coin() {
  return {[](engine::Engine& e) {
    SceneObject* coin = UiBuild::Ui(e, "Coin", nullptr, {}, {64, 64});
    UiBuild::Picture(coin, "icon:coin");
    coin->AddComponent<FlyingCoin>();
    return coin;
  }};
}

// Unlike the coin, the star carries no component that moves it; the win panel passes this template
// to its animation as `StarPrefab`.
engine::Template PanelTemplates::FlyingStar() {
  return {[](engine::Engine& e) {
    SceneObject* star = UiBuild::Ui(e, "FlyingStar", nullptr, {}, {90, 90});
    UiBuild::Picture(star, "icon:star");
    return star;
  }};
}

engine::Template PanelTemplates::Sparkle() {
  return {[](engine::Engine& e) {
    SceneObject* sparkle = UiBuild::Ui(e, "Sparkle", nullptr, {}, {10, 10});
    // The object has no picture of its own, only the emitter. At speed 420 for 0.7 s a particle
    // travels about 294 units, while gravity pulls it down by about 49, and it shrinks from 56 to
    // 8 on the way.
    auto* burst = sparkle->AddComponent<engine::UiParticleEffect>();
    burst->picture = "icon:sparkle";
    burst->burstCount = 18;
    burst->startLifetime = 0.7f;
    burst->startSpeed = 420;
    burst->spreadAngle = 180;
    burst->gravity = {0, -200, 0};
    burst->startSize = 56;
    burst->endSize = 8;
    return sparkle;
  }};
}

PanelAnimation* PanelTemplates::BuildWinPanel(engine::Engine& e, SceneObject* hud,
                                              engine::Ref<Uicontoller> ui) {
  // The centre is half of 1080 x 1920, so the children's positions count from the middle of the
  // screen.
  SceneObject* panel = UiBuild::Ui(e, "WinPanel", hud, {540, 960, 0}, {1080, 1920});
  UiBuild::Place(panel, engine::ScreenAnchor::kCentre, {0, 0}, true);
  // Added before `BuildBody`, which writes into it.
  auto* anim = panel->AddComponent<PanelAnimation>();
  anim->PanelType = PanelType::WinPanel;
  Body body = BuildBody(e, panel, anim, "Level Complete", "icon:happy");

  SceneObject* reward = UiBuild::Ui(e, "Reward", body.root, {0, -80, 0}, {360, 100});
  UiBuild::Picture(UiBuild::Ui(e, "RewardCoin", reward, {-110, 0, 0}, {80, 80}), "icon:coin");
  engine::Text* rewardText = UiBuild::Label(e, "RewardText", reward, {50, 0, 0}, {220, 90}, 64);
  rewardText->color = {0.42f, 0.27f, 0.12f, 1};

  SceneObject* bar = UiBuild::Ui(e, "BarFiller", body.root, {0, -240, 0}, {640, 60});
  UiBuild::Picture(bar, "bar");
  // Leaves a rim of 10 px at the sides and 8 px above and below inside the 640 x 60 bar.
  SceneObject* fillObj = UiBuild::Ui(e, "BarFill", bar, {}, {620, 44});
  engine::Image* fill = UiBuild::Picture(fillObj, "bar_fill");
  // A filled image reveals part of its picture, so progress can be shown without resizing the
  // rectangle and squashing its ends.
  fill->type = engine::ImageType::kFilled;
  fill->fillMethod = engine::FillMethod::kHorizontal;
  // The bar's left end is at -320, so the star's centre lies 10 px beyond it.
  SceneObject* targetStar = UiBuild::Ui(e, "TargetStar", bar, {-330, 0, 0}, {100, 100});
  UiBuild::Picture(targetStar, "icon:star");
  engine::Text* progress = UiBuild::Label(e, "ProgressText", bar, {0, 0, 0}, {400, 50}, 38);

  SceneObject* next =
      ButtonObject(e, "NextButton", body.root, {0, -420, 0}, {380, 150}, "button_green", "Next",
                   UiBuild::OnUi(ui, &Uicontoller::NextButton));
  // The lower pair spans y -670 to -520, across the container's bottom edge at -560. Next ends at
  // -495, which leaves 25 px between the rows; the two buttons stand 100 px apart.
  SceneObject* home = ButtonObject(e, "LoadHomePage", body.root, {-210, -595, 0}, {320, 150},
                                   "button", "Home", UiBuild::OnUi(ui, &Uicontoller::LoadHomePage));
  SceneObject* skip =
      ButtonObject(e, "DirectSkipToNextLevel", body.root, {210, -595, 0}, {320, 150}, "button",
                   "Later", UiBuild::OnUi(ui, &Uicontoller::DirectSkipToNextLevel));
  SceneObject* hand = UiBuild::Ui(e, "HandClickHome", body.root, {-150, -680, 0}, {120, 120});
  UiBuild::Picture(hand, "icon:hand");
  // Starts hidden. The animation receives the object itself, not just its transform, so it can
  // switch it on.
  hand->SetActive(false);

  // The stars stand apart from the body so that they can outlive it on screen.
  SceneObject* hearts = UiBuild::Ui(e, "Stars", panel, {0, 110, 0}, {600, 200});
  // Filled from left to right, so index 1 is the larger, raised middle one.
  std::vector<engine::Ref<engine::Image>> images;
  const Vec3 places[3] = {{-180, -10, 0}, {0, 20, 0}, {180, -10, 0}};
  for (int i = 0; i < 3; ++i) {
    SceneObject* star = UiBuild::Ui(e, "Star" + std::to_string(i + 1), hearts, places[i],
                                    i == 1 ? Vec2{170, 170} : Vec2{140, 140});
    images.emplace_back(UiBuild::Picture(star, "icon:heart_empty"));
    star->AddComponent<starui>();
  }

  // The button fields mean different things on each panel: `Button1` is Next here and Retry on the
  // fail panel. `Button2` is set only there, `Button3` and `Button4` only here.
  anim->Button1 = next->transform();
  anim->BarFiller = bar->transform();
  anim->Button3 = home->transform();
  anim->Button4 = skip->transform();
  anim->HeartsContainer = hearts->transform();
  anim->HeartsImages = images;
  // The same three images can show hearts or stars, so the animation gets the full and empty
  // picture names of both.
  anim->ActiveHeart = "icon:heart";
  anim->DisabledHeart = "icon:heart_empty";
  anim->Star = "icon:star";
  anim->StarInactive = "icon:star_empty";
  anim->barfill = fill;
  anim->ProgressText = progress;
  anim->CoinRewardText = rewardText;
  anim->TargetStar = targetStar->transform();
  anim->SparkleEffect = Sparkle();
  anim->StarPrefab = FlyingStar();
  anim->HandClickHome = hand;
  return anim;
}

// `playOnValue` is only printed on the button, once, so a later change of price does not reach the
// text. Home hangs on the container rather than the body, so its position counts from the
// container's centre and it moves along with it.
PanelAnimation* PanelTemplates::BuildFailPanel(engine::Engine& e, SceneObject* hud,
                                               engine::Ref<Uicontoller> ui, int playOnValue,
                                               engine::Transform* displayHeart) {
  SceneObject* panel = UiBuild::Ui(e, "FailPanel", hud, {540, 960, 0}, {1080, 1920});
  UiBuild::Place(panel, engine::ScreenAnchor::kCentre, {0, 0}, true);
  auto* anim = panel->AddComponent<PanelAnimation>();
  anim->PanelType = PanelType::FailPanel;
  Body body = BuildBody(e, panel, anim, "Out of Hearts", "icon:fail");

  UiBuild::Label(e, "Message", body.root, {0, -40, 0}, {760, 80}, 44, "Keep your seats?")->color = {
      0.42f, 0.27f, 0.12f, 1};
  // Retry sits left of play-on; alone, it moves over to the middle (+185).
  SceneObject* retry =
      ButtonObject(e, "RetryButton", body.root, {-185, -250, 0}, {350, 150}, "button", "Retry",
                   UiBuild::OnUi(ui, &Uicontoller::RetryButton));
  // Play-on says what it does and what it costs: "Play on", a coin and the price.
  SceneObject* playOn =
      ButtonObject(e, "PlayOnButton", body.root, {185, -250, 0}, {350, 150}, "button_green", "",
                   UiBuild::OnUi(ui, &Uicontoller::PlayOnButton));
  // Text, coin and price together span -160 to 162 on a button that reaches 175 to each side, so a
  // longer text or price has little room to spare.
  UiBuild::Label(e, "PlayOnText", playOn, {-60, 0, 0}, {200, 80}, 40, "Play on");
  UiBuild::Picture(UiBuild::Ui(e, "PriceCoin", playOn, {62, 0, 0}, {52, 52}), "icon:coin");
  UiBuild::Label(e, "Price", playOn, {122, 0, 0}, {80, 80}, 42, std::to_string(playOnValue));
  // As tall as the buttons above: at 100 px only a 4 px strip lies between the button picture's
  // corners, and its sides showed there as grey ticks poking out at mid-height.
  ButtonObject(e, "LoadHomePage", body.container, {0, -430, 0}, {300, 150}, "button_red", "Home",
               UiBuild::OnUi(ui, &Uicontoller::LoadHomePage));

  // A marker without a picture; only its position, 130 px above the panel's centre, is of use to
  // the animation.
  SceneObject* target = UiBuild::Ui(e, "HeartsOnPanel", panel, {0, 130, 0}, {10, 10});
  // The same spacing and size as the display's own hearts, so the group sits right over them.
  SceneObject* hearts = UiBuild::Ui(e, "Hearts", panel, {}, {228, 64});
  // Set as a world position because the display's heart has a different parent. Without a display
  // heart the group stays at the panel's centre.
  if (displayHeart) hearts->transform()->SetPosition(displayHeart->position());
  std::vector<engine::Ref<engine::Image>> images;
  // The centres fall at -76, 0 and 76, with 12 px between hearts. The middle one sits on the
  // group's own centre, which is why the group is placed by the display's middle heart.
  for (int i = 0; i < 3; ++i) {
    SceneObject* heart = UiBuild::Ui(e, "Heart" + std::to_string(i + 1), hearts,
                                     {-76.0f + 76.0f * i, 0, 0}, {64, 64});
    images.emplace_back(UiBuild::Picture(heart, "icon:heart_empty"));
  }

  anim->Button1 = retry->transform();
  anim->Button2 = playOn->transform();
  anim->HeartsContainer = hearts->transform();
  anim->TargetTransform = target->transform();
  // The display's own heart: the top bar follows the screen's top edge, on any shape.
  anim->HeartStartPos = displayHeart;
  anim->HeartsImages = images;
  anim->ActiveHeart = "icon:heart";
  anim->DisabledHeart = "icon:heart_empty";
  return anim;
}

// The `Compass` sits on the canvas and the drawn parts under `Visual`, so closing scales the child
// to zero and leaves the component's own object untouched.
Compass* PanelTemplates::BuildCompass(engine::Engine& e, SceneObject* hud, Vec3 at) {
  SceneObject* canvas = UiBuild::Ui(e, "CompassCanvas", hud, {}, {300, 300});
  // `at` is a world position, so it is set after creation instead of being passed as an offset
  // from `hud`.
  canvas->transform()->SetPosition(at);
  auto* compass = canvas->AddComponent<Compass>();
  SceneObject* visual = UiBuild::Ui(e, "Visual", canvas, {}, {260, 260});
  // Closed until the compass opens it.
  visual->transform()->SetLocalScale(Vec3::Zero());
  UiBuild::Picture(visual, "circle");
  SceneObject* ringObj = UiBuild::Ui(e, "TimerFill", visual, {}, {250, 250});
  engine::Image* ring = UiBuild::Picture(ringObj, "ring");
  // Filled radially, the ring can be drawn as an arc; the compass gets it as `TimerFill`.
  ring->type = engine::ImageType::kFilled;
  ring->fillMethod = engine::FillMethod::kRadial360;
  ring->fillOrigin = 2;
  engine::Text* timer = UiBuild::Label(e, "TimerText", visual, {0, -70, 0}, {200, 60}, 44, "00:00");
  // The compass face is a white disc: its countdown is written in ink.
  timer->color = Palette::kInk;

  SceneObject* arrows[2];
  // Index 0 is the in arrow and index 1 the out arrow; the sizes in the loop and the assignments
  // after it rely on this order.
  const char* names[2] = {"inArrow", "OutArrow"};
  for (int i = 0; i < 2; ++i) {
    // The arrow is a bare object with its picture in a child, so the compass holds one transform
    // while the face component sits on another.
    arrows[i] = e.CreateObject(names[i], visual->transform());
    SceneObject* face =
        UiBuild::Ui(e, "Arrow", arrows[i], {}, i == 0 ? Vec2{110, 110} : Vec2{0, 0});
    UiBuild::Picture(face, "icon:arrow_right");
    face->AddComponent<CompassArrowFace>();
  }

  compass->TimerFill = ring;
  compass->TimerText = timer;
  compass->inArrow = arrows[0]->transform();
  compass->OutArrow = arrows[1]->transform();
  compass->Visual = visual->transform();
  return compass;
}
