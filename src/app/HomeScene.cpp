#include "app/HomeScene.hpp"

#include <string>

#include "app/HomeWidgets.hpp"
#include "app/MadeLevels.hpp"
#include "app/PackListLayout.hpp"
#include "app/TransitionTemplate.hpp"
#include "app/UiBuild.hpp"
#include "content/GameContent.hpp"
#include "content/OldSaveStars.hpp"
#include "content/SaveManager.hpp"
#include "content/SaveOnChange.hpp"
#include "feedback/HapticController.hpp"
#include "feedback/ParticleSpin.hpp"
#include "home/BuyPanel.hpp"
#include "home/InfoPanel.hpp"
#include "home/LevelLoader.hpp"
#include "home/LevelStrip.hpp"
#include "home/SaveNotice.hpp"
#include "home/SettingsPanel.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/Ui.hpp"

using engine::SceneObject;

namespace {

const engine::Color kInk(0.18f, 0.14f, 0.12f, 1);

}  // namespace

void HomeScene::Register(engine::Engine& e, GameContent& content) {
  e.RegisterScene(kBuildIndex, kName, [&content](engine::Engine& eng) { Build(eng, content); });
}

void HomeScene::Build(engine::Engine& e, GameContent& content) {
  const ProgressValues& pv = content.progress;

  // These must exist before the pack list wakes: it reveals the screen (or reroutes a new player)
  // through the transition, and reads restored progress.
  TransitionTemplate::Build(e);
  SceneObject* save = e.CreateObject("SaveManager");
  content.AuthorSaveManager(*save->AddComponent<SaveManager>());
  save->AddComponent<SaveOnChange>();
  auto* shares = save->AddComponent<OldSaveStars>();
  shares->catalogue = &content.catalogue;
  shares->stars = pv.stars;
  shares->shared = pv.starsShared;
  e.CreateObject("HapticController")->AddComponent<HapticController>();

  SceneObject* cameraObj = e.CreateObject("Main Camera");
  auto* camera = cameraObj->AddComponent<engine::Camera>();
  camera->backgroundColor = engine::Color(0.98f, 0.9f, 0.78f, 1);

  SceneObject* canvas = e.CreateObject("HomeCanvas");
  canvas->AddComponent<engine::Canvas>();
  SceneObject* background = HomeWidgets::Ui(e, "Background", canvas, {540, 960, 0}, {1080, 1920});
  HomeWidgets::Picture(background, "panel");
  // On any screen shape: the backdrop fills it, the title and the counters keep their distance
  // from the top, the Play button and the level label from the bottom.
  UiBuild::Place(background, engine::ScreenAnchor::kCentre, {0, 0}, true);
  SceneObject* glow = HomeWidgets::Ui(e, "TitleGlow", canvas, {540, 1640, 0}, {620, 620});
  HomeWidgets::Picture(glow, "glow")->color = engine::Color(1, 0.85f, 0.45f, 0.5f);
  glow->AddComponent<ParticleSpin>()->speed = {0, 0, 12};
  UiBuild::Place(glow, engine::ScreenAnchor::kTop, {0, -280});
  engine::Text* title =
      HomeWidgets::Label(e, "Title", canvas, {540, 1640, 0}, {900, 140}, 104, "Placecards");
  title->color = kInk;
  UiBuild::Place(title->gameObject(), engine::ScreenAnchor::kTop, {0, -280});

  // Coins and stars owned.
  SceneObject* coins = HomeWidgets::Ui(e, "Coins", canvas, {190, 1830, 0}, {260, 80});
  UiBuild::Place(coins, engine::ScreenAnchor::kTop, {-350, -90});
  HomeWidgets::Picture(coins, "panel_dark");
  HomeWidgets::Picture(HomeWidgets::Ui(e, "CoinIcon", coins, {-90, 0, 0}, {62, 62}), "icon:coin");
  engine::Text* coinsText = HomeWidgets::Label(e, "CoinsText", coins, {30, 0, 0}, {170, 70}, 44);
  SceneObject* stars = HomeWidgets::Ui(e, "Stars", canvas, {530, 1830, 0}, {260, 80});
  UiBuild::Place(stars, engine::ScreenAnchor::kTop, {-10, -90});
  HomeWidgets::Picture(stars, "panel_dark");
  HomeWidgets::Picture(HomeWidgets::Ui(e, "StarIcon", stars, {-90, 0, 0}, {62, 62}), "icon:star");
  engine::Text* starsText = HomeWidgets::Label(e, "StarsText", stars, {30, 0, 0}, {170, 70}, 44);

  // The pack list, between the title and the level label. It is a little taller than three
  // cards, so that the top of the fourth peeks in at the bottom and shows the list scrolls.
  SceneObject* view = HomeWidgets::Ui(e, "PackList", canvas, {540, 975, 0}, {1000, 1190});
  HomeWidgets::Picture(view, "", true)->color = engine::Color::Clear();
  SceneObject* content_ =
      HomeWidgets::Ui(e, "Content", view, {0, 595, 0}, {HomeWidgets::kCardWidth, 1190});
  content_->GetComponent<engine::UiRect>()->pivot = {0.5f, 1.0f};
  auto* layout = content_->AddComponent<PackListLayout>();
  layout->cardHeight = HomeWidgets::kCardHeight;
  layout->spacing = 30;
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = content_->GetComponent<engine::UiRect>();
  // On a taller screen the list grows between the title and the level label: more cards show.
  auto* span = view->AddComponent<engine::ScreenPlace>();
  span->spanHeight = true;
  span->spanMargins = {380, 1920 - 1570};
  UiBuild::Place(content_, engine::ScreenAnchor::kTop, {0, -(1920 - 1570)});

  engine::Text* levelText =
      HomeWidgets::Label(e, "CurrentLevelText", canvas, {540, 330, 0}, {600, 80}, 52);
  levelText->color = kInk;
  UiBuild::Place(levelText->gameObject(), engine::ScreenAnchor::kBottom, {0, 330});

  SceneObject* loaderObj = e.CreateObject("LevelLoader");
  auto* loader = loaderObj->AddComponent<LevelLoader>();
  engine::Ref<LevelLoader> loaderRef(loader);

  engine::Button* play = HomeWidgets::ButtonObject(
      e, "loadscene", canvas, {540, 190, 0}, {460, 150}, "button_green",
      [loaderRef] {
        if (loaderRef) loaderRef->loadscene();
      },
      "Play");
  UiBuild::Place(play->gameObject(), engine::ScreenAnchor::kBottom, {0, 190});
  SceneObject* playHand = HomeWidgets::Hand(e, "PlayButtonHand", play->gameObject(), {190, -70, 0});

  // Beside Play: today's puzzle, and once the last pack is won, one more table.
  engine::Button* daily = HomeWidgets::ButtonObject(e, "PlayDaily", canvas, {165, 190, 0},
                                                    {270, 150}, "button", [loaderRef] {
                                                      if (loaderRef) loaderRef->PlayDaily();
                                                    });
  HomeWidgets::Label(e, "Caption", daily->gameObject(), {0, 28, 0}, {260, 64}, 48, "Daily");
  engine::Text* dailyText =
      HomeWidgets::Label(e, "DailyText", daily->gameObject(), {0, -32, 0}, {260, 48}, 34);
  // The streak stands just above the button, in ink like the level label beside it.
  engine::Text* streakText =
      HomeWidgets::Label(e, "StreakText", daily->gameObject(), {0, 110, 0}, {270, 56}, 38);
  streakText->color = kInk;
  engine::Button* table = HomeWidgets::ButtonObject(e, "PlayTable", canvas, {915, 190, 0},
                                                    {270, 150}, "button", [loaderRef] {
                                                      if (loaderRef) loaderRef->PlayTable();
                                                    });
  HomeWidgets::Label(e, "Caption", table->gameObject(), {0, 28, 0}, {260, 56}, 40, "One more");
  HomeWidgets::Label(e, "Caption2", table->gameObject(), {0, -28, 0}, {260, 56}, 40, "table");
  engine::Text* tableText =
      HomeWidgets::Label(e, "TableText", table->gameObject(), {0, 110, 0}, {270, 56}, 38);
  tableText->color = kInk;
  table->gameObject()->SetActive(false);

  SettingsPanel* settings = HomeWidgets::Settings(e, canvas, pv.buyTutorial, false);
  UiBuild::Place(HomeWidgets::SettingsButton(e, canvas, {990, 1830, 0}, settings),
                 engine::ScreenAnchor::kTop, {450, -90});
  // The panels come last so that they draw over the list.
  BuyPanel* buy = HomeWidgets::Buy(e, canvas, loaderRef);
  InfoPanel* info = HomeWidgets::Info(e, canvas, loaderRef);
  LevelStrip* strip = HomeWidgets::Strip(e, canvas, loaderRef);
  settings->gameObject()->transform()->SetAsLastSibling();

  // What the player must know about the save, over the top of the list for a few seconds; it
  // catches no press.
  SceneObject* banner = HomeWidgets::Ui(e, "SaveNotice", canvas, {540, 1490, 0}, {980, 130});
  HomeWidgets::Picture(banner, "panel_dark");
  engine::Text* noticeText =
      HomeWidgets::Label(e, "SaveNoticeText", banner, {0, 0, 0}, {920, 110}, 36);
  auto* notice = e.CreateObject("SaveNoticeShow")->AddComponent<SaveNotice>();
  notice->Banner = banner;
  notice->Label = noticeText;

  loader->allLevelsList = &content.catalogue;
  loader->ContentHolder = content_->transform();
  loader->LevelIconPrefab = HomeWidgets::PackCard();
  loader->CoinsText = coinsText;
  loader->StarsText = starsText;
  loader->CurrentLevelText = levelText;
  loader->CoinsINT = pv.coins;
  loader->StarsINT = pv.stars;
  loader->CurrentWorldINT = pv.currentPack;
  loader->CurrentLevelINT = pv.currentLevel;
  loader->AutoUnlockID = pv.autoUnlock;
  loader->BuyPanelscript = buy;
  loader->InfoPanelscript = info;
  loader->isBuyTutShow = pv.buyTutorial;
  loader->IsTutorialCompltedBOOL = pv.tutorialDone;
  loader->isShowUnlockingPack = pv.unlockShown;
  loader->PlayButtonHand = playHand;
  loader->LevelStripscript = strip;
  loader->ReplayPackINT = pv.replayPack;
  loader->Modes = content.modes;
  loader->PackOfMode = [&content](int mode) { return MadeLevels::PackOf(content, mode); };
  loader->DailyText = dailyText;
  loader->StreakText = streakText;
  loader->TableButton = table->gameObject();
  loader->TableText = tableText;
}
