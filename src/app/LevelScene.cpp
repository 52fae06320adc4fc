#include "app/LevelScene.hpp"

#include <string>

#include "app/CardTemplate.hpp"
#include "app/FigureTemplate.hpp"
#include "app/HintLineTemplate.hpp"
#include "app/HomeWidgets.hpp"
#include "app/LevelCameraRig.hpp"
#include "app/LevelTemplate.hpp"
#include "app/MadeLevels.hpp"
#include "app/PanelTemplates.hpp"
#include "app/TutorialTemplate.hpp"
#include "app/UiBuild.hpp"
#include "app/WinFraming.hpp"
#include "app/art/Palette.hpp"
#include "app/art/Scenery.hpp"
#include "camera/SwipeControls.hpp"
#include "content/GameContent.hpp"
#include "content/OldSaveStars.hpp"
#include "content/PlayModeValues.hpp"
#include "content/SaveManager.hpp"
#include "content/SaveOnChange.hpp"
#include "content/SharedInt.hpp"
#include "content/WorldType.hpp"
#include "feedback/HapticController.hpp"
#include "home/NewWorldUnlockPanel.hpp"
#include "home/SettingsPanel.hpp"
#include "level/Compass.hpp"
#include "level/LevelManager.hpp"
#include "level_ui/CardTray.hpp"
#include "level_ui/DisplayLayout.hpp"
#include "level_ui/PanelAnimation.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Camera.hpp"
#include "platform/Log.hpp"
#include "platform/Transform.hpp"
#include "platform/UiParticleEffect.hpp"
#include "platform/VirtualCamera.hpp"
#include "platform/ui/Ui.hpp"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// One power-up button with its price badge and its count badge.
struct PowerUpParts {
  SceneObject* coins;
  SceneObject* count;
  engine::Text* price;
  engine::Text* cap;
};
PowerUpParts PowerUpButton(engine::Engine& e, const std::string& name, SceneObject* parent,
                           Vec3 pos, const std::string& icon, std::function<void()> onClick) {
  // 150 logical pixels: a 50 CSS pixel target on the narrowest phone.
  SceneObject* button = UiBuild::Ui(e, name, parent, pos, {150, 150});
  UiBuild::Picture(button, "circle", true);
  UiBuild::ButtonOn(button, std::move(onClick));
  UiBuild::Picture(UiBuild::Ui(e, "Icon", button, {}, {104, 104}), icon);
  PowerUpParts p{};
  p.coins = UiBuild::Ui(e, name + "Coins", button, {0, -86, 0}, {124, 50});
  // The badges stand out of the button's circle; a tap on them is a tap on the button.
  UiBuild::Picture(p.coins, "button_green", true);
  p.price = UiBuild::Label(e, "Price", p.coins, {}, {116, 46}, 38);
  p.count = UiBuild::Ui(e, name + "Count", button, {56, 56, 0}, {58, 58});
  UiBuild::Picture(p.count, "circle", true);
  p.cap = UiBuild::Label(e, "Count", p.count, {}, {54, 54}, 38);
  // The count badge is a white disc: its number is written in ink.
  p.cap->color = Palette::kInk;
  return p;
}

}  // namespace

void LevelScene::Register(engine::Engine& e, GameContent& content) {
  LevelTemplate::Install(content);
  const int packs = static_cast<int>(content.catalogue.AllPacks.size());
  for (int w = 0; w < packs && w < 4; ++w)
    e.RegisterScene(BuildIndexOf(w), "Pack" + std::to_string(w + 1),
                    [&content, w](engine::Engine& eng) { Build(eng, content, w); });
}

void LevelScene::Build(engine::Engine& e, GameContent& content, int packIndex) {
  // The catalogue names each pack's style; a pack's place in the list says nothing about it.
  const WorldType style = packIndex >= 0 && packIndex < static_cast<int>(content.worldTypes.size())
                              ? content.worldTypes[static_cast<size_t>(packIndex)]
                              : WorldType::pack_1;
  const ProgressValues& pv = content.progress;
  LevelTemplate::DefineLayers(e);

  // Today's puzzle or a table of the endless table is made now, while the transition's curtain
  // covers the screen; should none come out, the scene plays the road's level instead.
  if (ValueOf(content.modes.playMode) != PlayModeValues::kRoad) {
    std::string error;
    if (MadeLevels::Make(content, ValueOf(content.modes.playMode), error) < 0) {
      engine::Log::Of(e).Error("no level made: " + error);
      Set(content.modes.playMode, PlayModeValues::kRoad);
    }
  }

  // Progress first: the save manager restores the values before anything reads them.
  SceneObject* save = e.CreateObject("SaveManager");
  content.AuthorSaveManager(*save->AddComponent<SaveManager>());
  save->AddComponent<SaveOnChange>();
  auto* shares = save->AddComponent<OldSaveStars>();
  shares->catalogue = &content.catalogue;
  shares->stars = pv.stars;
  shares->shared = pv.starsShared;
  e.CreateObject("HapticController")->AddComponent<HapticController>();

  SceneObject* spawn = e.CreateObject("LevelSpawnPos");

  LevelCameraRig::Options rig;
  rig.levelCentre = spawn->transform()->position();
  rig.zoomSpeed = content.levelScene.zoomSpeed;
  rig.moveEvent = pv.MoveEvent;
  rig.zoomEvent = pv.ZoomEvent;
  LevelCameraRigParts cams = LevelCameraRig::Build(e, rig);
  if (cams.mainCamera) cams.mainCamera->backgroundColor = ThemeSkyColor(WorldTypeName(style));
  // The view the win eases out to frames the seated cast, not the whole floor.
  if (cams.OverviewCam) {
    auto* framing = cams.OverviewCam->gameObject()->AddComponent<WinFraming>();
    framing->camera = cams.OverviewCam;
    framing->follow = cams.OverviewCam->follow;
    framing->lookAt = e.CreateObject("WinLook")->transform();
    cams.OverviewCam->lookAt = framing->lookAt;
  }

  BuildThemeGround(e, nullptr, WorldTypeName(style));
  SceneObject* floor = e.CreateObject("GroundCollider");
  floor->layer = LevelTemplate::kGroundLayer;
  auto* floorBox = floor->AddComponent<engine::BoxCollider>();
  floorBox->center = {0, -0.5f, 0};
  floorBox->size = {400, 1, 400};

  // ---- the heads-up display ----
  // Authored for the reference 1080 x 1920 screen; `DisplayLayout` moves the parts to their
  // places on the screen the game has (the tray and hints at the bottom, the top bar at the top).
  SceneObject* hud = e.CreateObject("HUD");
  hud->AddComponent<engine::Canvas>();
  SceneObject* panel = UiBuild::Ui(e, "InGamePanel", hud, {540, 960, 0}, {1080, 1920});

  SceneObject* trayBack = UiBuild::Ui(e, "TrayBack", panel, {0, -810, 0}, {1080, 300});
  UiBuild::Picture(trayBack, "panel_dark", true);
  SceneObject* tray = UiBuild::Ui(e, "Tray", panel, {0, -810, 0}, {1080, 300});
  tray->AddComponent<CardTray>();

  SceneObject* hintBack = UiBuild::Ui(e, "HintBack", panel, {0, -515, 0}, {1080, 280});
  UiBuild::Picture(hintBack, "panel");
  SceneObject* view = UiBuild::Ui(e, "HintView", panel, {0, -515, 0}, {1040, 260});
  UiBuild::Picture(view, "", true)->color = engine::Color::Clear();
  SceneObject* hints = UiBuild::Ui(e, "Hints", view, {0, 130, 0}, {HintLineTemplate::kWidth, 260});
  hints->GetComponent<engine::UiRect>()->pivot = {0.5f, 1.0f};
  auto* layout = hints->AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = 2;
  layout->childAlignment = engine::ChildAlignment::kUpperCenter;
  layout->fitHeightToContent = true;
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = hints->GetComponent<engine::UiRect>();
  SceneObject* wheel = UiBuild::Ui(e, "ScrollWheel", panel, {520, -515, 0}, {10, 240});
  UiBuild::Picture(wheel, "bar");
  // An empty list does not scroll; the layout turns scrolling on when the lines outgrow it.
  wheel->SetActive(false);
  scroll->SetEnabled(false);
  // Where lines are out of sight below, a cue says so over the list's bottom edge.
  SceneObject* more = UiBuild::Ui(e, "MoreBelow", panel, {0, -640, 0}, {300, 52});
  UiBuild::Picture(more, "panel_dark");
  UiBuild::Label(e, "MoreBelowText", more, {}, {290, 48}, 36, "More below");
  more->SetActive(false);

  // The top bar: hearts at the left, the level title, the coins and the settings at the right.
  SceneObject* topBar = UiBuild::Ui(e, "TopBar", panel, {0, 875, 0}, {1080, 170});
  std::vector<engine::Ref<engine::Image>> hearts;
  std::vector<engine::Ref<engine::UiParticleEffect>> heartBursts;
  for (int i = 0; i < 3; ++i) {
    SceneObject* heart = UiBuild::Ui(e, "Heart" + std::to_string(i + 1), topBar,
                                     {-468.0f + 78 * i, 10, 0}, {68, 68});
    hearts.emplace_back(UiBuild::Picture(heart, "icon:heart"));
    // A lost heart breaks into pieces that drop into the view below it, aimed a little towards
    // the screen's middle (the hearts sit at its top left corner): a burst upwards would leave
    // the screen at once.
    SceneObject* pieces = UiBuild::Ui(e, "HeartBurst", heart, {}, {10, 10});
    pieces->transform()->SetLocalEulerAngles({0, 0, 210});
    auto* burst = pieces->AddComponent<engine::UiParticleEffect>();
    burst->picture = "icon:heart";
    burst->startSpeed = 500;
    burst->spreadAngle = 40;
    burst->startLifetime = 0.8f;
    heartBursts.emplace_back(burst);
  }
  SceneObject* coins = UiBuild::Ui(e, "Coins", topBar, {250, 10, 0}, {230, 80});
  UiBuild::Picture(coins, "panel_dark");
  SceneObject* coinIcon = UiBuild::Ui(e, "CoinIcon", coins, {-82, 0, 0}, {60, 60});
  UiBuild::Picture(coinIcon, "icon:coin");
  engine::Text* coinsText = UiBuild::Label(e, "CoinsText", coins, {30, 0, 0}, {160, 66}, 46);
  engine::Text* title = UiBuild::Label(e, "LevelTitle", topBar, {-60, 10, 0}, {340, 80}, 50);

  // ---- the scene's components ----
  SceneObject* uiObj = e.CreateObject("Uicontoller");
  auto* ui = uiObj->AddComponent<Uicontoller>();
  engine::Ref<Uicontoller> uiRef(ui);

  SettingsPanel* settingsPanel = HomeWidgets::Settings(e, hud, pv.buyTutorial, true);
  SceneObject* settingsMain = settingsPanel->gameObject();
  SceneObject* settings = HomeWidgets::SettingsButton(e, topBar, {455, 10, 0}, settingsPanel);

  SceneObject* powerUps = UiBuild::Ui(e, "PowerUps", panel, {0, -300, 0}, {1080, 170});
  PowerUpParts lens = PowerUpButton(e, "LensPowerUp", powerUps, {-440, 0, 0}, "icon:lens",
                                    UiBuild::OnUi(uiRef, &Uicontoller::LensPowerUp));
  PowerUpParts compass = PowerUpButton(e, "CompassPowerUp", powerUps, {440, 0, 0}, "icon:compass",
                                       UiBuild::OnUi(uiRef, &Uicontoller::CompassPowerUp));

  // Zooms fully out and brings the view back over the level, in 1 s: a round button in the
  // power-ups' row, beside the compass, in their style, 150 logical pixels (50 CSS pixels on a
  // 360 px phone). In the row it covers nothing of the level: the opening view frames the level
  // in the part of the screen above it.
  SceneObject* zoomOut = UiBuild::Ui(e, "ZoomOutManual", powerUps, {265, 0, 0}, {150, 150});
  UiBuild::Picture(zoomOut, "circle", true);
  UiBuild::Picture(UiBuild::Ui(e, "Icon", zoomOut, {}, {104, 104}), "icon:zoom_out");
  UiBuild::ButtonOn(zoomOut, [controls = engine::Ref<SwipeControls>(cams.controls)] {
    if (controls) controls->ZoomOutManual();
  });

  Compass* pointer = PanelTemplates::BuildCompass(e, hud, {540, 1500, 0});
  SceneObject* compassCanvas = pointer->gameObject();

  PanelAnimation* win = PanelTemplates::BuildWinPanel(e, hud, uiRef);
  PanelAnimation* fail = PanelTemplates::BuildFailPanel(
      e, hud, uiRef, content.levelScene.PlayOnValue, hearts[1]->transform());

  SceneObject* confetti = UiBuild::Ui(e, "ConfettiWin", hud, {540, 1400, 0}, {10, 10});
  auto* confettiBurst = confetti->AddComponent<engine::UiParticleEffect>();
  confettiBurst->picture = "icon:confetti";

  ui->CoinPrefab = PanelTemplates::Coin();
  ui->IconHolder = tray->transform();
  ui->TextHolder = hints->transform();
  ui->CoinsHolder = coins->transform();
  ui->CoinTarget = coinIcon->transform();
  ui->IconPrefab = CardTemplate::Make(1 << LevelTemplate::kGroundLayer);
  ui->TextPrefab = HintLineTemplate::Make();
  ui->lifes = hearts;
  ui->HeartParticles = heartBursts;
  ui->ActiveHeart = "icon:heart";
  ui->DisabledHeart = "icon:heart_empty";
  ui->Active_Lens = ui->Active_Compass = "button_green";
  ui->Deact_Lens = ui->Deact_Compass = "button";
  ui->InGamePanel = panel;
  ui->Winpanel = win->gameObject();
  ui->FailPanel = fail->gameObject();
  ui->CompassCanvas = compassCanvas;
  ui->LensCoinsHolder = lens.coins;
  ui->LensCountHolder = lens.count;
  ui->CompassCoinsHolder = compass.coins;
  ui->CompassCountHolder = compass.count;
  ui->CoinsText = coinsText;
  ui->LensCapText = lens.cap;
  ui->CompassCapText = compass.cap;
  ui->LevelNoText = title;
  ui->LensPowerUpCost = lens.price;
  ui->CompassCostText = compass.price;
  ui->ConfettiWin = confettiBurst;
  ui->HintScrollRect = scroll;
  ui->verticalScrollWheel = wheel;
  ui->SettingsPanel = settings;
  ui->SettingsMainpAnel = settingsMain;

  SceneObject* lmObj = e.CreateObject("LevelManager");
  auto* lm = lmObj->AddComponent<LevelManager>();
  lm->Pack_1 = FigureTemplate::Controller(true);
  lm->Pack_2 = FigureTemplate::Controller(false);
  lm->WorldType = style;
  lm->LevelSpawnPos = spawn->transform();
  lm->controls = cams.controls;
  lm->SwipeControls = cams.controls;
  lm->PowerUps = powerUps;
  lm->Uicontoller = ui;
  lm->V_MainCam = cams.V_MainCam();
  lm->V_LensHintCamera = cams.V_LensHintCamera();
  lm->v_fallFocusCam = cams.v_fallFocusCam;
  lm->TotalCoinsINT = pv.coins;
  lm->CompassPowerUpINT = pv.compassCount;
  lm->LensPowerUpINT = pv.lensCount;
  lm->CurrentWorldINT = pv.currentPack;
  lm->CurrentLevelINT = pv.currentLevel;
  lm->StarsINT = pv.stars;
  lm->IsTutorialCompltedBOOL = pv.tutorialDone;
  lm->isShowedBuyTut = pv.buyTutorial;
  lm->isShowUnlockPack = pv.unlockShown;
  lm->allLevelsList = &content.catalogue;
  lm->VerticalLayoutGroup = layout;
  lm->PlacementEvent = pv.PlacementEvent;
  lm->currentWorldID = packIndex;
  lm->PlayOnValue = content.levelScene.PlayOnValue;
  lm->AutoUnlockedLevel = pv.autoUnlock;
  lm->ReplayPackINT = pv.replayPack;
  lm->Modes = content.modes;
  lm->MadeLevel = content.MadeLevel();
  lm->CompassController = pointer;
  lm->NewWorldUnlockPanelscript = HomeWidgets::NewWorld(e, hud, [] {
    if (LevelManager::HasInstance()) LevelManager::Instance()->LoadHomeScreen();
  });

  auto* display = e.CreateObject("DisplayLayout")->AddComponent<DisplayLayout>();
  display->panel = panel->GetComponent<engine::UiRect>();
  display->topBar = topBar->transform();
  display->powerUps = powerUps->transform();
  display->trayBack = trayBack->GetComponent<engine::UiRect>();
  display->tray = tray->GetComponent<CardTray>();
  display->hintBack = hintBack->GetComponent<engine::UiRect>();
  display->hintView = view->GetComponent<engine::UiRect>();
  display->hintContent = hints->GetComponent<engine::UiRect>();
  display->hintScroll = scroll;
  display->scrollBar = wheel;
  display->moreCue = more;
  display->camera = cams.mainCamera;
  display->controls = cams.controls;
  display->hintSpacing = layout->spacing;
  display->hintFontSize = HintLineTemplate::kFontSize;
  display->hintTextWidth = HintLineTemplate::kWidth - 80;
  ui->Layout = display;

  TutorialTemplate::Build(e, hud, pv);
  // A press that lands on the display (the tray, the hint list, a button) or on the settings is
  // meant for the interface, never the start of a camera drag.
  LevelCameraRig::KeepDragsOff(panel, cams.controls);
  LevelCameraRig::KeepDragsOff(settingsMain, cams.controls);
  // The settings and the new-pack panel draw over everything else of the display.
  settingsMain->transform()->SetAsLastSibling();
}
