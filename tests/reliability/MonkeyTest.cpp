// Random input over every scene: taps, drags, wheel turns and keys, frame after frame, with the
// game's promises checked at every frame.
#include <random>
#include <string>

#include "game/GameFixture.hpp"
#include "level_ui/Uicontoller.hpp"
#include "reliability/Figures.hpp"

namespace {

class Monkey : public GameFixture {};

TEST_F(Monkey, RandomInputNeverBreaksTheGamesPromises) {
  const int frames = FigureFromEnv("PC_MONKEY_FRAMES", 20000);
  std::mt19937 random(static_cast<unsigned>(FigureFromEnv("PC_MONKEY_SEED", 7)));
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
  auto anywhere = [&] {
    return engine::Vec2{std::uniform_real_distribution<float>(0, 1080)(random),
                        std::uniform_real_distribution<float>(0, 1920)(random)};
  };
  const char* keys[] = {"C", "R", "Escape", "Space"};
  int stars = pv().stars->Value();
  int broken = 0, scenes = 0, wins = 0, fails = 0;
  bool held = false;
  int lastLoads = engine->sceneLoads();
  auto promise = [&](bool kept, const std::string& what) {
    if (kept) return;
    ++broken;
    ADD_FAILURE() << what << " at frame " << engine->time().frameCount;
  };
  for (int i = 0; i < frames && broken < 5; ++i) {
    // A finger: press somewhere, wander, let go; now and then a wheel turn or a key.
    if (!held && chance(0.08)) {
      input().SetMousePosition(anywhere());
      input().SetMouseButton(0, true);
      held = true;
    } else if (held && chance(0.1)) {
      input().SetMouseButton(0, false);
      held = false;
    } else if (held) {
      engine::Vec2 p = input().mousePosition();
      p.x += std::uniform_real_distribution<float>(-60, 60)(random);
      p.y += std::uniform_real_distribution<float>(-60, 60)(random);
      input().SetMousePosition(p);
    }
    if (chance(0.01)) input().AddScroll({0, std::uniform_real_distribution<float>(-3, 3)(random)});
    if (chance(0.004)) {
      const std::string k = keys[std::uniform_int_distribution<int>(0, 3)(random)];
      input().SetKey(k, true);
      Frame();
      input().SetKey(k, false);
    }
    Frame();

    promise(pv().coins->Value() >= 0, "coins below zero");
    promise(pv().stars->Value() >= 0, "stars below zero");
    promise(pv().stars->Value() >= stars, "stars fell");
    stars = pv().stars->Value();
    promise(Scene() >= 0 && Scene() <= static_cast<int>(content->catalogue.AllPacks.size()),
            "no scene active");
    if (Scene() >= 1 && LevelManager::HasInstance()) {
      LevelManager& level = lm();
      promise(!(level.isGameWin && level.isGameFail), "a level both won and failed");
      if (level.Uicontoller)
        promise(level.Uicontoller->HeartCount >= 0 && level.Uicontoller->HeartCount <= 3,
                "hearts outside 0..3");
      wins += level.isGameWin ? 1 : 0;
      fails += level.isGameFail ? 1 : 0;
    }
    if (engine->sceneLoads() != lastLoads) {
      lastLoads = engine->sceneLoads();
      ++scenes;
    }
  }
  ReportRow("monkey: random input over every scene",
            "frames " + std::to_string(frames) + ", scene loads " + std::to_string(scenes) +
                ", promises broken " + std::to_string(broken));
}

}  // namespace
