// Random input over every scene: taps, drags, pinches, wheel turns and keys, frame after frame,
// first with a mouse as in the window and then, after a restart on the same save, with fingers
// as on a phone, with the game's promises checked at every frame. Home is always within reach:
// a way home is on the screen and can be tapped, and now and then the monkey takes it.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "game/GameFixture.hpp"
#include "home/LevelLoader.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/ui/Button.hpp"
#include "reliability/Figures.hpp"

namespace {

/// Buttons that take the player home from a level, directly or through what they open: the gear
/// (the settings panel holds Home), the settings panel's Home, Home on the win and fail panels,
/// the new-pack panel's button, and the win panel's Next (the next level has its gear; a pack's
/// end, its new-pack panel; a replay or a made level goes home).
const char* const kWaysHome[] = {"EnableSettings", "HomeButton", "LoadHomePage", "LoadHomeScreen",
                                 "NextButton"};

/// Longest stretch without a way home on the screen: a transition, the win's celebration and a
/// panel opening all fit in it.
constexpr float kWithoutWayHomeAtMost = 5.0f;

class Monkey : public GameFixture {
 protected:
  /// The buttons of the current scene that lead home, found again after every scene load.
  void CollectWaysHome() {
    waysHome_.clear();
    for (auto& o : engine->objects())
      if (o && std::find_if(std::begin(kWaysHome), std::end(kWaysHome),
                            [&](const char* n) { return o->name() == n; }) != std::end(kWaysHome))
        waysHome_.emplace_back(o.get());
    // The most direct first: Home itself before Next (which, when the win panel offers the
    // unlocking page beside Home, no longer leads on).
    auto rank = [](const engine::Ref<engine::SceneObject>& way) {
      const std::string name = way ? way->name() : "";
      return std::find_if(std::begin(kWaysHome), std::end(kWaysHome),
                          [&](const char* n) { return name == n; }) -
             std::begin(kWaysHome);
    };
    std::stable_sort(waysHome_.begin(), waysHome_.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
  }
  /// A way home a tap would reach now: shown, interactable and the top-most thing where it is.
  engine::SceneObject* WayHome() {
    for (auto& way : waysHome_) {
      if (!way || !way->activeInHierarchy() || way->isDestroying()) continue;
      auto* button = way->GetComponent<engine::Button>();
      if (button && button->IsInteractable() && Reachable(way.get())) return way.get();
    }
    return nullptr;
  }
  static std::string PathOf(engine::SceneObject* o) {
    std::string p;
    for (engine::Transform* t = o->transform(); t; t = t->parent())
      p = t->gameObject()->name() + (p.empty() ? "" : "/") + p;
    return p;
  }
  /// What stands between the player and each way home, for the failure message.
  std::string WhyNoWayHome() {
    std::string why;
    for (auto& way : waysHome_) {
      if (!way || !way->activeInHierarchy() || way->isDestroying()) continue;
      why += (why.empty() ? "" : "; ") + way->name();
      auto* button = way->GetComponent<engine::Button>();
      if (!button || !button->IsInteractable()) {
        why += " does not take taps";
        continue;
      }
      auto hits = engine::EventSystem::Of(*engine).RaycastAll(ScreenOf(way.get()));
      why += hits.empty() ? " is hit by nothing" : " is under " + PathOf(hits.front().object);
      why += " [" + PathOf(way.get()) + "]";
    }
    if (why.empty()) why = "no way home shown";
    // And what the game was doing meanwhile.
    const auto& lines = engine::Log::Of(*engine).lines();
    why += "; last logged:";
    for (size_t i = lines.size() > 6 ? lines.size() - 6 : 0; i < lines.size(); ++i)
      why += " \"" + lines[i].text + "\" (frame " + std::to_string(lines[i].frame) + ")";
    return why;
  }
  /// The first-play tutorial keeps a new player in its first levels: the gear is hidden there
  /// (until the win or fail panel offers Home), and the home screen would send them back anyway.
  bool TutorialHidesTheWayHome() {
    if (Scene() < 1 || !LevelManager::HasInstance()) return false;
    LevelManager& level = lm();
    return !level.isTutCompleted && level.Uicontoller && level.Uicontoller->SettingsPanel &&
           !level.Uicontoller->SettingsPanel->activeSelf();
  }
  /// A tap, with the mouse or, on a phone, with a finger.
  void TapAt(engine::Vec2 at) {
    if (!phone_) {
      Tap(at);
      return;
    }
    input().SetTouches({{1, at}});
    Frame();
    input().SetTouches({});
    Frame();
  }
  /// Takes the way home as a player would, tap by tap; "" once the home screen is up (or Next
  /// led into a first-play tutorial level, which offers none until its end), else what was
  /// tapped and what stood in the way.
  std::string GoHome() {
    input().SetMouseButton(0, false);
    input().SetTouches({});
    Frame();
    std::string tapped;
    int loads = -1;
    const bool home = WaitUntil(
        [&] {
          if (Scene() == 0 || TutorialHidesTheWayHome()) return true;
          // Next (or a transition already under way) brings a new scene with its own buttons.
          if (engine->sceneLoads() != loads) {
            loads = engine->sceneLoads();
            CollectWaysHome();
          }
          engine::SceneObject* way = WayHome();
          if (way && FullyOpen(way)) {
            tapped += " " + way->name();
            TapAt(ScreenOf(way));
          }
          return Scene() == 0 || TutorialHidesTheWayHome();
        },
        20);
    return home ? ""
                : "tapped" + (tapped.empty() ? std::string(" nothing") : tapped) + "; " +
                      WhyNoWayHome();
  }

  std::vector<engine::Ref<engine::SceneObject>> waysHome_;
  bool phone_ = false;
};

TEST_F(Monkey, RandomInputNeverBreaksTheGamesPromises) {
  const int frames = FigureFromEnv("PC_MONKEY_FRAMES", 20000);
  const int homeEvery = std::max(1, FigureFromEnv("PC_MONKEY_HOME_EVERY", 5000));
  std::mt19937 random(static_cast<unsigned>(FigureFromEnv("PC_MONKEY_SEED", 7)));
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
  auto spread = [&](float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(random);
  };
  auto anywhere = [&] { return engine::Vec2{spread(0, 1080), spread(0, 1920)}; };
  const char* keys[] = {"C", "R", "Escape", "Space"};
  const int noWayHomeFrames = static_cast<int>(kWithoutWayHomeAtMost / kStep);
  const int packs = static_cast<int>(content->catalogue.AllPacks.size());
  int stars = pv().stars->Value();
  int broken = 0, scenes = 0, pinches = 0, tripsHome = 0, withoutWayHome = 0;
  int lastLoads = -1;
  bool held = false;
  std::vector<engine::RawTouch> fingers;
  auto promise = [&](bool kept, const std::string& what) {
    if (kept) return;
    ++broken;
    ADD_FAILURE() << what << " at frame " << engine->time().frameCount << " (scene " << Scene()
                  << (phone_ ? ", on a phone)" : ")");
  };
  for (int i = 0; i < frames && broken < 5; ++i) {
    if (i == frames / 2) {
      // Half way: the game is closed and started again on the same save, now on a phone.
      input().SetMouseButton(0, false);
      Frame();
      Quit();
      ASSERT_NO_FATAL_FAILURE(Boot());
      input().SetTouchSupported(true);
      phone_ = true;
      held = false;
      lastLoads = -1;
      promise(pv().stars->Value() >= stars, "stars lost over a restart");
    }
    if (!phone_) {
      // A mouse: press somewhere, wander, let go; now and then a wheel turn.
      if (!held && chance(0.08)) {
        input().SetMousePosition(anywhere());
        input().SetMouseButton(0, true);
        held = true;
      } else if (held && chance(0.1)) {
        input().SetMouseButton(0, false);
        held = false;
      } else if (held) {
        engine::Vec2 p = input().mousePosition();
        input().SetMousePosition({p.x + spread(-60, 60), p.y + spread(-60, 60)});
      }
      if (chance(0.01)) input().AddScroll({0, spread(-3, 3)});
    } else {
      // Fingers: one down, wandering, now and then a second one for a pinch, lifted, or every
      // finger taken away at once (the phone rang).
      if (fingers.empty() && chance(0.08)) {
        fingers.push_back({1, anywhere()});
      } else if (fingers.size() == 1 && chance(0.01)) {
        fingers.push_back({2,
                           {fingers[0].position.x + spread(-300, 300),
                            fingers[0].position.y + spread(-300, 300)}});
        ++pinches;
      } else if (!fingers.empty() && chance(0.1)) {
        fingers.pop_back();
      } else {
        for (auto& f : fingers)
          f.position = {f.position.x + spread(-60, 60), f.position.y + spread(-60, 60)};
      }
      if (chance(0.0005)) {
        fingers.clear();
        input().CancelTouches();
      } else {
        input().SetTouches(fingers);
      }
    }
    if (chance(0.004)) {
      const std::string k = keys[std::uniform_int_distribution<int>(0, 3)(random)];
      input().SetKey(k, true);
      Frame();
      input().SetKey(k, false);
    }
    Frame();

    if (engine->sceneLoads() != lastLoads) {
      if (lastLoads >= 0) ++scenes;
      lastLoads = engine->sceneLoads();
      CollectWaysHome();
    }
    promise(pv().coins->Value() >= 0, "coins below zero");
    promise(pv().stars->Value() >= 0, "stars below zero");
    promise(pv().stars->Value() >= stars, "stars fell");
    stars = pv().stars->Value();
    promise(Scene() >= 0 && Scene() <= packs, "no scene active");
    if (Scene() >= 1 && LevelManager::HasInstance()) {
      LevelManager& level = lm();
      promise(!(level.isGameWin && level.isGameFail), "a level both won and failed");
      if (level.Uicontoller)
        promise(level.Uicontoller->HeartCount >= 0 && level.Uicontoller->HeartCount <= 3,
                "hearts outside 0..3");
    }
    if (i % 60 == 0) {
      // One scene's controller at a time: the home screen's or a level's, never both or none.
      const bool home = engine->FindObjectOfType<LevelLoader>() != nullptr;
      const bool level = engine->FindObjectOfType<LevelManager>() != nullptr;
      promise(home != level && home == (Scene() == 0), "not exactly one scene active");
    }
    if (Scene() == 0 || TutorialHidesTheWayHome() || WayHome()) {
      withoutWayHome = 0;
    } else if (++withoutWayHome == noWayHomeFrames) {
      promise(false, "no way home on the screen for " + std::to_string(kWithoutWayHomeAtMost) +
                         " s: " + WhyNoWayHome());
    }
    if (i % homeEvery == homeEvery - 1 && Scene() != 0 && !TutorialHidesTheWayHome()) {
      // Take it: home comes up from wherever the monkey left the game.
      fingers.clear();
      held = false;
      const std::string trip = GoHome();
      promise(trip.empty(), "home not reached through the way home on the screen: " + trip);
      tripsHome += Scene() == 0 ? 1 : 0;
      withoutWayHome = 0;
    }
  }
  ReportRow("monkey: random input over every scene, seed " +
                std::to_string(FigureFromEnv("PC_MONKEY_SEED", 7)),
            "frames " + std::to_string(frames) + " (half with a mouse, half with fingers), " +
                "scene loads " + std::to_string(scenes) + ", pinches " + std::to_string(pinches) +
                ", trips home " + std::to_string(tripsHome) + ", promises broken " +
                std::to_string(broken));
}

}  // namespace
