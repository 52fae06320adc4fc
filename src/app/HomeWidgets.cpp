/*
 * Builds the home screen's settings, buy, info and new-pack panels, the level strip, the pack card
 * and the strip tile out of plain interface objects. A panel builder puts the behaviour component
 * on a small holder, hangs a dimming backdrop with its CanvasGroup under it, fills a centred body,
 * and finally stores the parts in the component's fields. Presses travel the other way: a button's
 * callback checks a Ref and then calls the panel, the card, the tile or the LevelLoader. PackCard
 * and StripTile return templates instead, whose lambdas build and wire a fresh object when run.
 */
#include "app/HomeWidgets.hpp"

#include "app/UiBuild.hpp"
#include "feedback/ButtonAnimation.hpp"
#include "home/BuyPanel.hpp"
#include "home/InfoPanel.hpp"
#include "home/LevelIcon.hpp"
#include "home/LevelLoader.hpp"
#include "home/LevelStrip.hpp"
#include "home/LevelTile.hpp"
#include "home/NewWorldUnlockPanel.hpp"
#include "home/SettingsPanel.hpp"
#include "platform/Engine.hpp"
#include "platform/Tweens.hpp"
#include "platform/UiParticleEffect.hpp"
#include "platform/ui/Ui.hpp"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Dark text colour for labels that lie on light panels and cards. Captions on the coloured buttons
// are left in the label's own default colour.
const engine::Color kInk(0.18f, 0.14f, 0.12f, 1);

// A full-screen group that dims what lies behind the panel and takes every press meant for it.
SceneObject* Backdrop(engine::Engine& e, const std::string& name, SceneObject* canvas,
                      engine::CanvasGroup*& group) {
  // Positions are relative to the parent, so the group is made directly on the canvas, where {540,
  // 960} is the middle of a 1080 x 1920 layout. The callers move it under their holder afterwards.
  SceneObject* back = HomeWidgets::Ui(e, name, canvas, {540, 960, 0}, {1080, 1920});
  UiBuild::Place(back, engine::ScreenAnchor::kCentre, {0, 0}, true);
  // Handed out through the reference parameter, because the caller has to store it in its panel's
  // CanvasGroup field as well as use the returned object.
  group = back->AddComponent<engine::CanvasGroup>();
  // Black at 55% opacity. The `true` makes the picture catch the pointer, which is what keeps
  // presses from reaching the screen behind.
  HomeWidgets::Picture(back, "white", true)->color = engine::Color(0, 0, 0, 0.55f);
  return back;
}

// One switch row of the settings panel: label, switch picture with its knob and knob places.
struct SwitchParts {
  // The panel gets the button itself, since Switch binds no action to it.
  engine::Button* button;
  engine::Image* image;
  engine::Transform* knob;
  // Off and On are empty markers. They give the panel the two end positions of the knob, so the
  // distances are written down in one place.
  engine::Transform* off;
  engine::Transform* on;
};
// Builds a row in its "on" look: the switch_on picture, with the knob at x 52, the same place as
// the On marker. The panel has to change picture and knob together to show "off", which puts the
// knob at x -52.
SwitchParts Switch(engine::Engine& e, const std::string& name, const std::string& caption,
                   SceneObject* parent, float y) {
  HomeWidgets::Label(e, caption + "Label", parent, {-170, y, 0}, {300, 80}, 48, caption)->color =
      kInk;
  SwitchParts p{};
  p.button = HomeWidgets::ButtonObject(e, name, parent, {190, y, 0}, {200, 150}, "icon:switch_on",
                                       nullptr);
  // Knob and markers become children of the switch, so their x values count from its centre and
  // hold wherever the row is placed.
  SceneObject* sw = p.button->gameObject();
  // 150 logical pixels tall: a thumb's target, 50 CSS pixels on the narrowest phone.
  p.image = sw->GetComponent<engine::Image>();
  p.off = HomeWidgets::Ui(e, "Off", sw, {-52, 0, 0}, {1, 1})->transform();
  p.on = HomeWidgets::Ui(e, "On", sw, {52, 0, 0}, {1, 1})->transform();
  SceneObject* knob = HomeWidgets::Ui(e, "Knob", sw, {52, 0, 0}, {78, 78});
  HomeWidgets::Picture(knob, "circle");
  p.knob = knob->transform();
  return p;
}

}  // namespace

// The home screen builds its interface with the same pieces as the level scenes.
SceneObject* HomeWidgets::Ui(engine::Engine& e, const std::string& name, SceneObject* parent,
                             Vec3 pos, Vec2 size) {
  return UiBuild::Ui(e, name, parent, pos, size);
}

engine::Image* HomeWidgets::Picture(SceneObject* o, const std::string& picture, bool hits) {
  return UiBuild::Picture(o, picture, hits);
}

engine::Text* HomeWidgets::Label(engine::Engine& e, const std::string& name, SceneObject* parent,
                                 Vec3 pos, Vec2 size, float fontSize, const std::string& text) {
  return UiBuild::Label(e, name, parent, pos, size, fontSize, text);
}

// Puts picture, button and press animation on one object, so the area that catches the pointer is
// also the one that shrinks. The picture is created with hits on, as the button needs something to
// receive the press.
engine::Button* HomeWidgets::ButtonObject(engine::Engine& e, const std::string& name,
                                          SceneObject* parent, Vec3 pos, Vec2 size,
                                          const std::string& picture, std::function<void()> onClick,
                                          const std::string& caption) {
  SceneObject* o = Ui(e, name, parent, pos, size);
  Picture(o, picture, true);
  auto* b = o->AddComponent<engine::Button>();
  b->onClick.AddListener(std::move(onClick));
  o->AddComponent<ButtonAnimation>();
  // The caption fills the whole button and its font follows the height: 120 pixels tall gives size
  // 54, 150 gives 67.5. Without a caption no Text child exists, which matters to code that looks
  // one up.
  if (!caption.empty()) Label(e, "Caption", o, {}, size, size.y * 0.45f, caption);
  return b;
}

// Uses two nested objects: the outer one holds the position and is switched on and off, the inner
// one carries the art and moves. The bobbing therefore never disturbs the place the caller chose.
SceneObject* HomeWidgets::Hand(engine::Engine& e, const std::string& name, SceneObject* parent,
                               Vec3 pos) {
  SceneObject* hand = Ui(e, name, parent, pos, {110, 110});
  SceneObject* art = Ui(e, "HandArt", hand, {}, {110, 110});
  Picture(art, "icon:hand");
  // Moves the art 24 pixels down in 0.45 s and back again, a full bob of 0.9 s, repeated without
  // end because the loop count is -1.
  engine::Tweens::Of(e)
      .LocalMove(art->transform(), {0, -24, 0}, 0.45f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
  hand->SetActive(false);
  return hand;
}

// Builds both forms of the panel from one layout. The variant with Home is 980 pixels tall instead
// of 640, and the title, close button and switch rows move up to make room for the extra button
// below.
SettingsPanel* HomeWidgets::Settings(engine::Engine& e, SceneObject* canvas,
                                     SharedBool* buyTutorial, bool withHome) {
  SceneObject* holder = Ui(e, "SettingsPanel", canvas, {540, 960, 0}, {1, 1});
  UiBuild::Place(holder, engine::ScreenAnchor::kCentre, {0, 0});
  auto* panel = holder->AddComponent<SettingsPanel>();
  // The callbacks capture this Ref instead of the raw pointer, so a press that arrives after the
  // panel is gone does nothing.
  engine::Ref<SettingsPanel> ref(panel);
  engine::CanvasGroup* group = nullptr;
  SceneObject* back = Backdrop(e, "SettingsGroup", canvas, group);
  // The component sits on the holder, above the group, so deactivating the backdrop or the body
  // leaves the component's own object active.
  back->transform()->SetParent(holder->transform());
  SceneObject* body = Ui(e, "Container", back, {0, 0, 0}, {820, withHome ? 980.0f : 640.0f});
  Picture(body, "panel", true);
  Label(e, "Title", body, {0, withHome ? 380.0f : 220.0f, 0}, {600, 100}, 64, "Settings")->color =
      kInk;
  ButtonObject(e, "disableSettings", body, {350, withHome ? 430.0f : 260.0f, 0}, {144, 144},
               "icon:close", [ref] {
                 if (ref) ref->disableSettings();
               });
  // The rows are 180 pixels apart in both layouts (130 and -50, or 40 and -140). With switches 150
  // tall, 30 pixels stay free between them, so a change to one y value needs the other checked.
  SwitchParts sound = Switch(e, "SoundBtnListner", "Sound", body, withHome ? 130.0f : 40.0f);
  SwitchParts haptic = Switch(e, "HapticBtnListner", "Haptics", body, withHome ? -50.0f : -140.0f);
  if (withHome) {
    engine::Button* home = ButtonObject(
        e, "HomeButton", body, {0, -310, 0}, {420, 150}, "button_red",
        [ref] {
          if (ref) ref->HomeButton();
        },
        "Home");
    // Set just for the variant with Home. Without it this builder leaves HandClick2 untouched, so
    // code using the hand has to allow for that.
    panel->HandClick2 = Hand(e, "HandClick2", home->gameObject(), {170, -60, 0});
  }
  panel->CanvasGroup = group;
  panel->Container = body;
  panel->hapticButton = haptic.button;
  panel->SoundAnimButtom = sound.button;
  // Both switches share one pair of pictures. The names must agree with the switch_on picture the
  // rows were built with.
  panel->hapticOn = panel->sound_on = "icon:switch_on";
  panel->hapticOff = panel->sound_off = "icon:switch_off";
  panel->HapticImage = haptic.image;
  panel->SoundImage = sound.image;
  // Start is the off place and end is the on place, for both knobs. Swapping them would make the
  // knob contradict the picture.
  panel->H_Icon = haptic.knob;
  panel->H_start = haptic.off;
  panel->H_end = haptic.on;
  panel->S_Icon = sound.knob;
  panel->S_start = sound.off;
  panel->S_end = sound.on;
  panel->isShowTut = buyTutorial;
  return panel;
}

SceneObject* HomeWidgets::SettingsButton(engine::Engine& e, SceneObject* parent, Vec3 pos,
                                         SettingsPanel* panel) {
  // A null panel is accepted: the gear is still built, its press does nothing, and no hand is
  // made. With a panel, the hand is a child of the gear and so hides along with it.
  engine::Ref<SettingsPanel> ref(panel);
  engine::Button* b =
      ButtonObject(e, "EnableSettings", parent, pos, {144, 144}, "icon:gear", [ref] {
        if (ref) ref->EnableSettings();
      });
  if (panel) panel->HandClick1 = Hand(e, "HandClick1", b->gameObject(), {40, -70, 0});
  return b->gameObject();
}

// The panel is for display; its two buttons report to the loader, which decides what buying or
// closing means. Name, picture and amount are handed over as fields because they depend on the
// pack.
BuyPanel* HomeWidgets::Buy(engine::Engine& e, SceneObject* canvas,
                           engine::Ref<LevelLoader> loader) {
  SceneObject* holder = Ui(e, "BuyPanel", canvas, {540, 960, 0}, {1, 1});
  UiBuild::Place(holder, engine::ScreenAnchor::kCentre, {0, 0});
  auto* panel = holder->AddComponent<BuyPanel>();
  engine::CanvasGroup* group = nullptr;
  SceneObject* back = Backdrop(e, "BuyPanelGroup", canvas, group);
  back->transform()->SetParent(holder->transform());
  SceneObject* body = Ui(e, "Container", back, {}, {860, 900});
  Picture(body, "panel", true);
  engine::Text* name = Label(e, "WorldName", body, {0, 360, 0}, {700, 90}, 58);
  name->color = kInk;
  SceneObject* pic = Ui(e, "WorldImage", body, {0, 110, 0}, {560, 350});
  engine::Image* image = Picture(pic, "");
  // Keeps the pack picture's proportions inside the 560 x 350 frame instead of stretching it.
  image->preserveAspect = true;
  engine::Text* info = Label(e, "Info", body, {0, -120, 0}, {700, 70}, 40, "Unlock with");
  info->color = kInk;
  engine::Text* amount = Label(e, "Amount", body, {-30, -200, 0}, {200, 80}, 56);
  amount->color = kInk;
  SceneObject* star = Ui(e, "StarImage", body, {80, -200, 0}, {70, 70});
  Picture(star, "icon:star");
  engine::Button* unlock = ButtonObject(
      e, "BuySelected", body, {0, -340, 0}, {420, 120}, "button_green",
      [loader] {
        if (loader) loader->BuySelected();
      },
      "Unlock");
  // Finds the caption label that ButtonObject made, so the panel can change the wording. This
  // relies on the caption passed above not being empty.
  engine::Text* unlockText = unlock->gameObject()->GetComponentInChildren<engine::Text>();
  engine::Button* close =
      ButtonObject(e, "CloseBuyPannel", body, {380, 400, 0}, {144, 144}, "icon:close", [loader] {
        if (loader) loader->CloseBuyPannel();
      });
  panel->CanvasGroup = group;
  panel->WorldImage = image;
  panel->WorldName = name;
  panel->Amount = amount;
  panel->UnlockText = unlockText;
  panel->Info = info;
  panel->Container = body;
  panel->StarImage = star;
  // Attached to the unlock button, so the hand follows it and disappears when the button is
  // hidden.
  panel->HandClick = Hand(e, "HandClick", unlock->gameObject(), {170, -60, 0});
  panel->closeButton = close->gameObject();
  return panel;
}

// Same structure as the buy panel, but with closing as its single action. The fixed sentence and
// the star are not stored, as the panel has no need to change them here.
InfoPanel* HomeWidgets::Info(engine::Engine& e, SceneObject* canvas,
                             engine::Ref<LevelLoader> loader) {
  SceneObject* holder = Ui(e, "InfoPanel", canvas, {540, 960, 0}, {1, 1});
  UiBuild::Place(holder, engine::ScreenAnchor::kCentre, {0, 0});
  auto* panel = holder->AddComponent<InfoPanel>();
  engine::CanvasGroup* group = nullptr;
  SceneObject* back = Backdrop(e, "InfoPanelGroup", canvas, group);
  back->transform()->SetParent(holder->transform());
  SceneObject* body = Ui(e, "Container", back, {}, {860, 860});
  Picture(body, "panel", true);
  engine::Text* name = Label(e, "WorldName", body, {0, 340, 0}, {700, 90}, 58);
  name->color = kInk;
  SceneObject* pic = Ui(e, "WorldImage", body, {0, 100, 0}, {560, 350});
  engine::Image* image = Picture(pic, "");
  image->preserveAspect = true;
  Label(e, "Need", body, {0, -140, 0}, {760, 70}, 40, "Collect more stars to open this pack")
      ->color = kInk;
  engine::Text* amount = Label(e, "Amount", body, {-30, -240, 0}, {200, 80}, 56);
  amount->color = kInk;
  Picture(Ui(e, "StarImage", body, {80, -240, 0}, {70, 70}), "icon:star");
  ButtonObject(e, "CloseInfoPanel", body, {380, 380, 0}, {144, 144}, "icon:close", [loader] {
    if (loader) loader->CloseInfoPanel();
  });
  panel->CanvasGroup = group;
  panel->Amount = amount;
  panel->WorldName = name;
  panel->WorldImage = image;
  panel->Container = body;
  return panel;
}

NewWorldUnlockPanel* HomeWidgets::NewWorld(engine::Engine& e, SceneObject* canvas,
                                           std::function<void()> onButton) {
  SceneObject* holder = Ui(e, "NewWorldUnlockPanel", canvas, {540, 960, 0}, {1, 1});
  UiBuild::Place(holder, engine::ScreenAnchor::kCentre, {0, 0});
  auto* panel = holder->AddComponent<NewWorldUnlockPanel>();
  engine::CanvasGroup* group = nullptr;
  SceneObject* back = Backdrop(e, "NewWorldGroup", canvas, group);
  back->transform()->SetParent(holder->transform());
  SceneObject* body = Ui(e, "Container", back, {}, {860, 900});
  Picture(body, "panel", true);
  Label(e, "Title", body, {0, 350, 0}, {760, 90}, 56, "New pack unlocked!")->color = kInk;
  SceneObject* pic = Ui(e, "WorldImage", body, {0, 80, 0}, {600, 375});
  engine::Image* image = Picture(pic, "");
  image->preserveAspect = true;
  // Parented to the backdrop, not the body, so moving, scaling or hiding Container leaves this
  // button alone. The body is centred on the backdrop, so the coordinates still count from the
  // same point, and the button stays within the body's lower edge at -450.
  engine::Button* button = ButtonObject(e, "LoadHomeScreen", back, {0, -330, 0}, {440, 150},
                                        "button_green", std::move(onButton), "Let's go");
  panel->CanvasGroup = group;
  panel->WorldImage = image;
  panel->Container = body;
  panel->button = button->gameObject();
  return panel;
}

// The lambda captures nothing and receives the engine as its argument, so the template can be kept
// after this call returns. The root is made without a parent; placing the card is left to whoever
// runs the template.
engine::Template HomeWidgets::PackCard() {
  return {[](engine::Engine& e) -> SceneObject* {
    SceneObject* root = Ui(e, "PackCard", nullptr, {}, {kCardWidth, kCardHeight});
    // Hits are on because the card as a whole is pressable: the trigger added to the root below
    // needs a picture that catches the pointer.
    Picture(root, "card", true);
    auto* card = root->AddComponent<LevelIcon>();

    SceneObject* pic = Ui(e, "MainIcon", root, {-220, 0, 0}, {430, 270});
    engine::Image* image = Picture(pic, "");
    image->preserveAspect = true;
    SceneObject* lock = Ui(e, "Lock", root, {-220, 0, 0}, {110, 110});
    Picture(lock, "icon:lock");
    engine::Text* title = Label(e, "LevelName", root, {225, 110, 0}, {420, 70}, 46);
    title->color = kInk;

    SceneObject* levelInfo = Ui(e, "Levelinfo", root, {225, 35, 0}, {420, 70});
    engine::Text* last = Label(e, "LastPlayedLevelText", levelInfo, {}, {420, 70}, 40);
    last->color = kInk;

    // This row spans y -25 to 45 and Levelinfo spans 0 to 70, so the two overlap when shown
    // together. They are separate objects so that the card can switch them independently.
    SceneObject* starsInfo = Ui(e, "StarsInfo", root, {225, 10, 0}, {420, 70});
    engine::Text* stars = Label(e, "StarsText", starsInfo, {-30, 0, 0}, {160, 70}, 44);
    stars->color = kInk;
    Picture(Ui(e, "Star", starsInfo, {70, 0, 0}, {60, 60}), "icon:star");

    // The completed mark shares the bottom row with the levels button.
    SceneObject* completed = Ui(e, "CompletedText", root, {110, -80, 0}, {220, 70});
    // The mark ends at x 220 and the levels button starts at x 230, which leaves 10 pixels between
    // them.
    Label(e, "Text", completed, {}, {220, 70}, 40, "Completed")->color =
        engine::Color(0.2f, 0.55f, 0.3f, 1);
    SceneObject* unlock = Ui(e, "UnlockButton", root, {225, -95, 0}, {300, 90});
    // Hits stay off: this is a picture that looks like a button, and a press on it is meant for
    // the card's own trigger.
    Picture(unlock, "button_green");
    Label(e, "Text", unlock, {}, {300, 90}, 40, "Unlock");

    // The levels button: 150 logical pixels tall, a 50 px target on a 360 px wide phone. It
    // takes the press itself, so that the card under it neither shrinks nor starts the pack.
    engine::Ref<LevelIcon> owner(card);
    engine::Button* levels =
        ButtonObject(e, "OpenLevels", root, {330, -80, 0}, {200, 150}, "button", [owner] {
          if (owner) owner->OpenLevels();
        });
    // Added by hand because ButtonObject would size the caption at 0.45 of the height, 67.5 here,
    // where 40 is wanted.
    Label(e, "Caption", levels->gameObject(), {}, {200, 70}, 40, "Levels");
    // The empty handlers are the point: down and up both have to end here. If just one were taken,
    // the card would see half a press.
    auto* swallow = levels->gameObject()->AddComponent<engine::EventTrigger>();
    swallow->Add(engine::EventTriggerType::kPointerDown, std::function<void()>([] {}));
    swallow->Add(engine::EventTriggerType::kPointerUp, std::function<void()>([] {}));

    SceneObject* hand = Hand(e, "HandClick", root, {380, -110, 0});
    auto* confetti = root->AddComponent<engine::UiParticleEffect>();
    confetti->picture = "icon:confetti";

    auto* trigger = root->AddComponent<engine::EventTrigger>();
    engine::Ref<LevelIcon> self(card);
    trigger->Add(engine::EventTriggerType::kPointerDown, std::function<void()>([self] {
                   if (self) self->PointerDown();
                 }));
    trigger->Add(engine::EventTriggerType::kPointerUp, std::function<void()>([self] {
                   if (self) self->PointerUp();
                 }));

    // The fields are filled before the root is returned, so the receiver gets a fully wired card.
    card->MainIcon = image;
    card->Lock = lock;
    card->CompletedText = completed;
    card->StarsInfo = starsInfo;
    card->Levelinfo = levelInfo;
    card->UnlockButton = unlock;
    card->LevelName = title;
    card->StarsText = stars;
    card->LastPlayedLevelText = last;
    card->ev = trigger;
    card->HandClick = hand;
    card->confettieffect = confetti;
    card->LevelsButton = levels->gameObject();
    return root;
  }};
}

LevelStrip* HomeWidgets::Strip(engine::Engine& e, SceneObject* canvas,
                               engine::Ref<LevelLoader> loader) {
  SceneObject* holder = Ui(e, "LevelStrip", canvas, {540, 960, 0}, {1, 1});
  auto* strip = holder->AddComponent<LevelStrip>();
  engine::CanvasGroup* group = nullptr;
  SceneObject* back = Backdrop(e, "LevelStripGroup", canvas, group);
  back->transform()->SetParent(holder->transform());
  SceneObject* body = Ui(e, "Container", back, {}, {940, 720});
  Picture(body, "panel", true);
  engine::Text* name = Label(e, "PackName", body, {0, 290, 0}, {700, 90}, 58);
  name->color = kInk;
  Picture(Ui(e, "StarIcon", body, {-70, 205, 0}, {64, 64}), "icon:star");
  engine::Text* stars = Label(e, "StarsText", body, {50, 205, 0}, {200, 70}, 48);
  stars->color = kInk;
  ButtonObject(e, "CloseLevelStrip", body, {400, 300, 0}, {144, 144}, "icon:close", [loader] {
    if (loader) loader->CloseLevelStrip();
  });
  // Five tiles to a row, centred in the body.
  SceneObject* tiles = Ui(e, "Tiles", body, {-2 * LevelStrip::TileStepX, 50, 0}, {1, 1});
  strip->CanvasGroup = group;
  strip->Container = body;
  strip->PackName = name;
  strip->StarsText = stars;
  // This origin is the centre of the first column. Steps 0 to 4 from it land at -2 to 2 times
  // TileStepX, symmetric about the body's middle.
  strip->TileHolder = tiles->transform();
  // No tiles are built here; the strip keeps the template, together with the loader, to fill the
  // holder itself.
  strip->TilePrefab = StripTile();
  strip->LevelLoader = loader;
  return strip;
}

engine::Template HomeWidgets::StripTile() {
  return {[](engine::Engine& e) -> SceneObject* {
    // 150 x 195 logical pixels: a finger-sized target on a 360 px wide phone.
    SceneObject* root = Ui(e, "LevelTile", nullptr, {}, {150, 195});
    engine::Image* back = Picture(root, "card", true);
    auto* tile = root->AddComponent<LevelTile>();
    engine::Ref<LevelTile> self(tile);
    // The root already has its picture, so the button is added to it directly instead of through
    // ButtonObject. That is why the press animation has to be added separately below.
    UiBuild::ButtonOn(root, [self] {
      if (self) self->Pressed();
    });
    root->AddComponent<ButtonAnimation>();
    engine::Text* number = Label(e, "Number", root, {0, 30, 0}, {140, 90}, 64);
    number->color = kInk;
    // Stars are stored left to right at x -44, 0 and 44, so index 0 is the leftmost. At 42 pixels
    // wide they leave gaps of 2.
    for (int i = 0; i < 3; ++i)
      tile->StarImages.emplace_back(
          Picture(Ui(e, "Star" + std::to_string(i + 1), root, {-44.0f + 44 * i, -55, 0}, {42, 42}),
                  "icon:star_empty"));
    // Lies across the star row: it spans y -80 to -10, the stars -76 to -34. The tile gets both,
    // so it can choose which to show.
    SceneObject* lock = Ui(e, "Lock", root, {0, -45, 0}, {70, 70});
    Picture(lock, "icon:lock");
    tile->Number = number;
    tile->Background = back;
    tile->Lock = lock;
    return root;
  }};
}
