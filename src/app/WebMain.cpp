// The browser entry: the page's canvas, sound, vibration and IndexedDB saves around the game,
// one engine frame per animation frame.
#include "app/WebMain.hpp"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Automation.hpp"
#include "app/CommandLine.hpp"
#include "app/Game.hpp"
#include "app/art/PictureArt.hpp"
#include "app/art/SoundArt.hpp"
#include "content/GameContent.hpp"
#include "platform/Audio.hpp"
#include "platform/Engine.hpp"
#include "platform/GlyphAtlas.hpp"
#include "platform/Haptics.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Renderer.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Screen.hpp"
#include "platform/Storage.hpp"
#include "platform/gl/GlDevice.hpp"
#include "platform/ui/Image.hpp"
#include "platform/web/WebAudio.hpp"
#include "platform/web/WebCanvas.hpp"
#include "platform/web/WebStore.hpp"
#include "platform/web/WebVibration.hpp"

namespace {

// Where the page's preloaded package puts the content and the fonts.
constexpr const char* kDataDir = "/data";
constexpr const char* kFont = "/fonts/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/fonts/DejaVuSans-Bold.ttf";
// Objects of a new scene woken in one start-up step (a level has a few hundred).
constexpr size_t kWakesAStep = 24;
// Glyphs of a font's atlas drawn in one start-up step (about 200 in all).
constexpr int kGlyphsAStep = 48;
// Frames at most that the first scene settles in before it is drawn.
constexpr int kSettlingFrames = 5;

// Everything the page keeps alive between animation frames. Made once and never destroyed: the
// browser ends the program by closing the page.
// What a start-up step did: its work is done, it has more to do in the next turn, it waits for
// something the browser does meanwhile (asked again in the next animation frame), or the game
// cannot start (the page has been told why).
enum class StepResult { kDone, kAgain, kNextFrame, kFailed };

struct StartStep {
  const char* what;
  std::function<StepResult()> run;
  // How long its last turn took (ms): a guess at its next one (see StartUpTask).
  double lastMs = 0;
};

struct WebGame {
  engine::WebCanvas canvas{"#canvas"};
  std::unique_ptr<engine::Engine> engine;
  engine::GlDevice* gl = nullptr;
  // The start-up, run a few steps a task (see StartUpTask).
  std::vector<StartStep> steps;
  size_t step = 0;
  // What the step running now names its turn in the start-up's record, when it says more than
  // the step's name (a picture's name, a scene's build or wake).
  std::string turn;
  // This task's turns not handed to the page's record yet: their names, a line each, and times.
  std::string turnNames;
  std::vector<double> turnMs;
  std::unique_ptr<engine::GlyphAtlas> font, bold;
  std::unique_ptr<engine::GlDevice> device;
  std::shared_ptr<PictureArt> art;
  // Pictures the next frame will draw that are not drawn yet, made one a step before it.
  std::vector<std::string> picturesDue;
  // Pictures made so far; a frame behind the loading screen that makes none is complete.
  int picturesMade = 0;
  // The scene's pictures not shown yet (a hidden banner, a hand that points later), made one a
  // frame after the first in frames with time to spare, before they are shown.
  std::vector<std::string> picturesAhead;
  bool makingAhead = false;
  int hiddenFrames = 0;
  int settlingFrames = 0;
  // The scene load asked for may be built: the scene before it has had a frame (or there is none).
  bool loadDue = true;
  // Held while the first scenes load and settle: what their wakes save (a new player's defaults,
  // the stars marker) reaches the save file, and IndexedDB, in one write when they are done,
  // instead of one write (and one write-back) each.
  std::unique_ptr<engine::SaveFile::Batch> startUpSaves;
  int framesShown = 0;
  int shaderPolls = 0;
  int initStep = 0;
  // Opened after the first frame is on screen, its clips synthesized one a frame after that
  // (the browser plays nothing before the player's first touch anyway).
  std::unique_ptr<engine::WebAudio> sound;
  std::vector<std::string> clipsLeft;
  std::set<std::string> clips;
  // Made on the first query only, so a player's page does not keep every log line.
  std::unique_ptr<Automation> automation;
  std::string answer;
  double last = 0;
  bool started = false;
  // The start-up's steps are done: the frames take over.
  bool ready = false;
  bool reportedFirstFrame = false;
  bool warmedUp = false;
  bool paused = false;
};

WebGame* game = nullptr;

// clang-format off
EM_JS(void, pc_page_fail, (const char* message), {
  var text = UTF8ToString(message);
  console.error('placecards: ' + text);
  if (Module.pcFail) Module.pcFail(text);
});

EM_JS(void, pc_page_started, (), {
  if (Module.pcStarted) Module.pcStarted();
});

// The page's safe area in CSS pixels (left, right, top, bottom), as its env(safe-area-inset-*)
// gives it; `Module.pcSafeArea()` (web/index.html) reads it.
EM_JS(void, pc_page_safe_area, (double* out), {
  var s = Module.pcSafeArea ? Module.pcSafeArea() : [0, 0, 0, 0];
  for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = +s[i] || 0;
});

// True while the page asks the player to turn the phone upright (a phone held sideways): the
// page shows its message and the game waits.
EM_JS(int, pc_page_turned, (), {
  return Module.pcTurned && Module.pcTurned() ? 1 : 0;
});
// Records how long a start-up step took (ms) in `Module.pcStartUpSteps`, for the tools that
// look at the start-up (web/startup-trace.mjs).
EM_JS(void, pc_page_step, (const char* what, double ms), {
  (Module.pcStartUpSteps = Module.pcStartUpSteps || []).push([UTF8ToString(what), ms]);
});
// The same for the `count` turns of one start-up task at once: `names` has a name a line, `ms`
// their times.
EM_JS(void, pc_page_steps, (const char* names, const double* ms, int count), {
  var list = Module.pcStartUpSteps = Module.pcStartUpSteps || [];
  var text = UTF8ToString(names).split('\n');
  for (var i = 0; i < count; ++i) list.push([text[i], HEAPF64[(ms >> 3) + i]]);
});
// The start-up's next task, queued at once behind what the browser has to do meanwhile: a
// message on a channel of the page's own. The runtime's setImmediate posts its message to the
// whole window instead, which costs the page several times more per task (about 0.7 ms on the
// slow phone profile, in a start-up of some eighty tasks).
EM_JS(void, pc_page_next_task, (), {
  if (!Module.pcTasks) {
    Module.pcTasks = new MessageChannel();
    Module.pcTasks.port1.onmessage = function() { Module['_pc_start_up_task'](); };
  }
  Module.pcTasks.port2.postMessage(0);
});
// clang-format on

// Hands the canvas's shape and the page's safe area to the game's screen.
void FollowThePage(WebGame& g) {
  engine::Screen& screen = engine::Screen::Of(*g.engine);
  screen.SetShape(static_cast<float>(g.canvas.drawableWidth()),
                  static_cast<float>(g.canvas.drawableHeight()));
  double css[4] = {0, 0, 0, 0};
  pc_page_safe_area(css);
  const double perCss = screen.width() / std::max(1.0, g.canvas.cssWidth());
  screen.SetSafeArea({static_cast<float>(css[0] * perCss), static_cast<float>(css[1] * perCss),
                      static_cast<float>(css[2] * perCss), static_cast<float>(css[3] * perCss)});
}

// The synthesized clip a sound name plays ("right_seat" is "right", ...).
std::string ClipArt(const std::string& name) {
  if (name == "right_seat") return "right";
  if (name == "wrong_seat") return "wrong";
  return name;
}

void AddClip(WebGame& g, const std::string& name) {
  if (!g.clips.insert(name).second) return;
  const int rate = g.sound->sampleRate();
  g.sound->AddClip(name, SoundArt::Synthesize(ClipArt(name), rate), rate);
}

// Sound costs the start-up nothing: the audio context opens in the frame after the first one
// the player sees, and each later frame synthesizes one clip. A sound asked for before its clip
// is made is made on the spot.
void OpenSoundStep(WebGame& g) {
  if (!g.sound) {
    g.sound = std::make_unique<engine::WebAudio>();
    if (!g.sound->available()) return;
    g.clipsLeft = SoundArt::Names();
    g.clipsLeft.push_back("right_seat");
    g.clipsLeft.push_back("wrong_seat");
    WebGame* game = &g;
    // The master gain carries the volume, so a switch turned off mid-sound silences it at once.
    engine::Audio::Of(*g.engine).SetSink([game](const std::string& name, float volume) {
      AddClip(*game, name);
      game->sound->Play(name, volume > 0 ? 1.0f : 0.0f);
    });
    return;
  }
  if (!g.sound->available() || g.clipsLeft.empty()) return;
  AddClip(g, g.clipsLeft.back());
  g.clipsLeft.pop_back();
}

void Frame();

// The pictures the scene's next frame draws that have not been made yet.
std::vector<std::string> MissingPictures(WebGame& g) {
  engine::Renderer& renderer = engine::Renderer::Of(*g.engine);
  const engine::DrawList& list = renderer.Collect();
  std::vector<std::string> names;
  auto want = [&](const std::string& name) {
    if (name.empty() || renderer.HasPicture(name)) return;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const auto& s : list.sprites)
    want(s.picture);
  for (const auto& p : list.particles)
    want(p.picture);
  for (const auto& u : list.ui)
    if (u.kind != engine::UiDraw::Kind::kText) want(u.picture);
  for (const auto& fx : list.effects)
    for (const auto& [key, name] : fx.textures)
      want(name);
  return names;
}

// Makes one picture the scene's next frame draws that is not made yet, and names it; none is
// missing when the name is empty.
std::string MakeMissingPicture(WebGame& g) {
  if (g.picturesDue.empty()) g.picturesDue = MissingPictures(g);
  if (g.picturesDue.empty()) return {};
  std::string name = std::move(g.picturesDue.back());
  g.picturesDue.pop_back();
  engine::Renderer::Of(*g.engine).Picture(name);
  return name;
}

// Draws the scene's next frame at a small size with a plain stand-in for every picture not made
// yet, then clears the canvas to the page's colour (the loading screen is what shows). The GPU
// meets every way the frame draws (its programs, blending, depth and texture formats) here, not
// in the first frame the player waits for.
void WarmUpDraw(WebGame& g) {
  engine::Renderer& renderer = engine::Renderer::Of(*g.engine);
  static const auto standIn = [] {
    auto b = std::make_shared<engine::Bitmap>();
    b->width = b->height = 4;
    b->rgba.assign(4 * 4 * 4, 255);
    return std::shared_ptr<const engine::Bitmap>(b);
  }();
  const engine::DrawList& list = renderer.Collect();
  g.gl->SetDrawableSize(64, 64 * g.canvas.drawableHeight() / std::max(1, g.canvas.drawableWidth()));
  const auto pictures = [&renderer](const std::string& name) {
    return renderer.HasPicture(name) ? renderer.Picture(name) : standIn;
  };
  // The device's very first frame draws only what lies over a curtain hiding the whole screen,
  // when there is one (the window opens behind it): that one is drawn first, so that the
  // warm-up meets every way the frame draws.
  if (!g.warmedUp) g.gl->Draw(list, pictures);
  g.warmedUp = true;
  g.gl->Draw(list, pictures);
  g.gl->SetDrawableSize(g.canvas.drawableWidth(), g.canvas.drawableHeight());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClearColor(43 / 255.0f, 36 / 255.0f, 64 / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glFlush();
}

// Runs start-up steps while they fit in this task's share of time, then gives the browser its
// turn and goes on in a new task at once (not at the next animation frame, which would leave
// most of each frame idle on a slow phone): no task holds the page for long (a phone's browser
// counts every task over 50 ms as blocking it, and its CPU is several times slower than a
// computer's). A step's next turn is guessed to take as long as its last; one that would not
// fit starts the next task. The loading screen stays up until a frame of the first scene is
// drawn whole.
void StartUpTask(void*) {
  WebGame& g = *game;
  constexpr double kTaskMs = 6;
  const double begin = emscripten_get_now();
  // One clock reading a turn: a turn starts where the last one ended.
  double t = begin;
  bool first = true;
  StepResult r = StepResult::kDone;
  while (g.step < g.steps.size()) {
    StartStep& step = g.steps[g.step];
    if (!first && t - begin + step.lastMs > kTaskMs) break;
    first = false;
    g.turn.clear();
    r = step.run();
    const double end = emscripten_get_now();
    step.lastMs = end - t;
    t = end;
    if (!g.turnMs.empty()) g.turnNames += '\n';
    g.turnNames += g.turn.empty() ? step.what : g.turn;
    g.turnMs.push_back(step.lastMs);
    if (r == StepResult::kFailed || r == StepResult::kNextFrame) break;
    if (r == StepResult::kDone) ++g.step;
  }
  // The task's turns go to the page's record in one call, not one call each.
  pc_page_steps(g.turnNames.c_str(), g.turnMs.data(), static_cast<int>(g.turnMs.size()));
  g.turnNames.clear();
  g.turnMs.clear();
  if (r == StepResult::kFailed) return;
  if (r == StepResult::kNextFrame)
    emscripten_async_call(StartUpTask, nullptr, 16);
  else if (g.step < g.steps.size())
    pc_page_next_task();
}

void Frame() {
  WebGame& g = *game;
  if (!g.started) return;
  const bool resized = g.canvas.UpdateSize();
  if (resized) g.gl->SetDrawableSize(g.canvas.drawableWidth(), g.canvas.drawableHeight());
  // The safe area can change without a resize (the browser's bars sliding away): look twice a
  // second, and at once on a resize.
  if (resized || g.engine->time().frameCount % 30 == 0) FollowThePage(g);
  const double now = emscripten_get_now();
  // The browser's frame time, clamped: a long stall (a slow phone, the debugger) becomes one
  // ordinary step instead of a jump.
  float dt = static_cast<float>((now - g.last) / 1000.0);
  g.last = now;
  dt = std::min(std::max(dt, 0.0f), g.engine->time().maxDeltaTime);
  // A phone held sideways pauses the game under the page's "turn your phone upright" message;
  // the time it waits is not play time.
  g.paused = pc_page_turned() != 0;
  if (g.paused) {
    engine::Input::Of(*g.engine).ReleaseAll();
    return;
  }
  if (!g.reportedFirstFrame) {
    // Behind the loading screen, once the start-up's steps have settled the scene and made the
    // pictures it shows (see PlanStartUp): a frame that would make pictures of its own (a
    // picture the settled scene did not show yet) makes them one a turn first.
    if (!g.ready) return;
    const double begin = emscripten_get_now();
    if (const std::string picture = MakeMissingPicture(g); !picture.empty()) {
      pc_page_step(("picture " + picture).c_str(), emscripten_get_now() - begin);
      return;
    }
    const int made = g.picturesMade;
    const double t = emscripten_get_now();
    g.engine->Frame(dt);
    pc_page_step("frame", emscripten_get_now() - t);
    // A frame that made pictures of its own goes round again (but never for long).
    if (g.picturesMade != made && ++g.hiddenFrames < 30) return;
    g.reportedFirstFrame = true;
    pc_page_started();
    engine::Renderer& renderer = engine::Renderer::Of(*g.engine);
    for (const engine::Image* image : g.engine->FindObjectsOfType<engine::Image>(true))
      if (!image->picture.empty() && !renderer.HasPicture(image->picture) &&
          std::find(g.picturesAhead.begin(), g.picturesAhead.end(), image->picture) ==
              g.picturesAhead.end())
        g.picturesAhead.insert(g.picturesAhead.begin(), image->picture);
  } else {
    // The first seconds after the loading screen are timed too (web/startup-trace.mjs).
    const bool timed = ++g.framesShown < 180;
    const double t = emscripten_get_now();
    g.engine->Frame(dt);
    const double t1 = emscripten_get_now();
    // The pictures ahead, then the clips, are made in frames with time to spare, so a busy frame
    // does not grow longer (nothing plays before the player's first touch anyway).
    engine::Renderer& renderer = engine::Renderer::Of(*g.engine);
    while (!g.picturesAhead.empty() && renderer.HasPicture(g.picturesAhead.back()))
      g.picturesAhead.pop_back();
    if (!g.picturesAhead.empty() && t1 - t < 4) {
      g.makingAhead = true;
      renderer.Picture(g.picturesAhead.back());
      g.makingAhead = false;
      g.picturesAhead.pop_back();
    } else if (!g.sound || t1 - t < 4 || g.framesShown > 600) {
      OpenSoundStep(g);
    }
    if (timed) {
      pc_page_step("later frame", t1 - t);
      pc_page_step("sound", emscripten_get_now() - t1);
    }
  }
  if (g.sound) g.sound->SetMaster(engine::Audio::Of(*g.engine).masterVolume());
}

void OnVisible(bool visible) {
  if (!game || !game->started) return;
  // The frames run once the start-up is done (until then its steps go on, hidden or not).
  if (visible) {
    // The hidden time is not play time: the next frame steps from now.
    game->last = emscripten_get_now();
    if (game->ready) emscripten_resume_main_loop();
  } else {
    if (game->ready) emscripten_pause_main_loop();
    // A phone may close a hidden tab without warning: store what is saved now.
    engine::WebStore::Sync();
  }
}

// Fails the start-up with `message` shown on the page.
StepResult Fail(const std::string& message) {
  pc_page_fail(message.c_str());
  return StepResult::kFailed;
}

// The start-up's steps, each a few milliseconds on a computer.
void PlanStartUp(WebGame& g) {
  auto step = [&g](const char* what, std::function<StepResult()> run) {
    g.steps.push_back({what, std::move(run)});
  };
  step("canvas", [&g] {
    std::string error;
    if (!g.canvas.Open(error))
      return Fail("Placecards needs WebGL 2, which this browser does not offer (" + error + ").");
    g.engine = std::make_unique<engine::Engine>();
    return StepResult::kDone;
  });
  // The fonts' atlases, a share of their glyphs a step.
  step("font", [&g] {
    if (!g.font)
      g.font = std::make_unique<engine::GlyphAtlas>(kFont, engine::GlyphAtlas::InSteps{});
    return g.font->BakeStep(kGlyphsAStep) ? StepResult::kDone : StepResult::kAgain;
  });
  step("bold font", [&g] {
    if (!g.bold)
      g.bold = std::make_unique<engine::GlyphAtlas>(kBoldFont, engine::GlyphAtlas::InSteps{});
    return g.bold->BakeStep(kGlyphsAStep) ? StepResult::kDone : StepResult::kAgain;
  });
  // The GPU builds the shaders while the next steps run.
  step("shaders sent", [&g] {
    g.device = std::make_unique<engine::GlDevice>(std::move(g.font), std::move(g.bold));
    g.device->StartInit();
    return StepResult::kDone;
  });
  step("services", [&g] {
    engine::Engine& e = *g.engine;
    engine::Haptics::Of(e).SetDevice([](engine::HapticKind k) { engine::WebVibration::Play(k); });
    // The save folder was loaded from IndexedDB before main: values read from now on see it.
    engine::WebStore::Attach(engine::Storage::Of(e));
    if (!engine::WebStore::Persistent())
      engine::Log::Of(e).Error("storage: this browser keeps no saves; progress lasts until reload");
    engine::Input& input = engine::Input::Of(e);
    g.canvas.AttachInput(&input);
    g.canvas.OnVisibility(OnVisible);
    return StepResult::kDone;
  });
  // The content, one file a step.
  step("content",
       [] { return ReadContentStep(kDataDir) ? StepResult::kAgain : StepResult::kDone; });
  // Where the GPU says when the shaders are built, the start-up waits for that (a frame at a
  // time, for at most about a second) instead of holding the page until they are.
  step("shaders built", [&g] {
    if (!g.canvas.parallelShaders() || g.device->ShadersBuilt() || ++g.shaderPolls > 60)
      return StepResult::kDone;
    return StepResult::kNextFrame;
  });
  // The shaders one program a step, then the buffers and the fonts' textures.
  step("shaders", [&g] {
    std::string error;
    if (!g.device->InitStep(g.initStep, error))
      return Fail("The game's shaders do not build in this browser: " + error);
    return ++g.initStep < engine::GlDevice::kInitSteps ? StepResult::kAgain : StepResult::kDone;
  });
  step("renderer", [&g] {
    g.gl = g.device.get();
    g.gl->SetDrawableSize(g.canvas.drawableWidth(), g.canvas.drawableHeight());
    engine::Renderer& renderer = engine::Renderer::Of(*g.engine);
    renderer.SetDevice(std::move(g.device));
    WebGame* game = &g;
    g.art = std::make_shared<PictureArt>(kDataDir);
    auto draw = PictureArt::MakeProvider(g.art);
    renderer.SetPictureProvider([game, draw](const std::string& name) {
      ++game->picturesMade;
      if (!game->reportedFirstFrame || game->framesShown > 180) return draw(name);
      // The first seconds on screen list each picture they make, ahead of its use or on the
      // spot (web/startup-trace.mjs).
      const double t = emscripten_get_now();
      auto made = draw(name);
      const std::string what = (game->makingAhead ? "picture ahead " : "late picture ") + name;
      pc_page_step(what.c_str(), emscripten_get_now() - t);
      return made;
    });
    return StepResult::kDone;
  });
  step("game", [&g] {
    CommandLine options;
    options.dataDir = kDataDir;
    if (!RegisterGame(*g.engine, options))
      return Fail("The game's content cannot be played (the browser console lists why).");
    // The characters' looks, for their portraits, as the content read them.
    g.art->AddCharacters(LoadedContent(kDataDir)->characters);
    FollowThePage(g);
    return StepResult::kDone;
  });
  // The first scene, then the frames in which it settles, drawing nothing (a new player's home
  // screen leads straight into the first level, which starts in the frame after its load). Each
  // scene load is built in one step and its objects woken a few a step after it, so no step
  // holds the page for long.
  step("first scene", [&g] {
    g.startUpSaves = std::make_unique<engine::SaveFile::Batch>(*g.engine);
    g.engine->HoldSceneLoads(true);
    g.engine->LoadScene(g.engine->FirstSceneIndex());
    return StepResult::kDone;
  });
  step("settling frame", [&g] {
    engine::Engine& e = *g.engine;
    if (!e.WakeBuiltScene(kWakesAStep)) {
      g.turn = "scene wake";
      return StepResult::kAgain;
    }
    // A load asked for while a scene wakes comes after that scene's first frame, as in play.
    if (g.loadDue && e.sceneRequested()) {
      g.turn = "scene build";
      e.BuildRequestedScene();
      g.loadDue = false;
      return StepResult::kAgain;
    }
    if (!g.started) {
      g.started = true;
      g.last = emscripten_get_now();
    }
    if (g.settlingFrames < kSettlingFrames) {
      ++g.settlingFrames;
      engine::Renderer& renderer = engine::Renderer::Of(e);
      renderer.enabled = false;
      e.Frame(1.0f / 60);
      renderer.enabled = true;
      g.loadDue = true;
      if (e.sceneRequested()) return StepResult::kAgain;
    }
    e.HoldSceneLoads(false);
    g.startUpSaves.reset();
    return StepResult::kDone;
  });
  // The settled scene drawn once, small, with a plain stand-in for every picture not made yet,
  // and wiped: the GPU prepares what it needs for each way the frame draws (a software GPU
  // spends a quarter of a second on that in the first frame) while the pictures are made.
  step("warm-up draw", [&g] {
    WarmUpDraw(g);
    return StepResult::kDone;
  });
  // Each picture the first frame draws, one a step.
  step("picture", [&g] {
    const std::string name = MakeMissingPicture(g);
    if (name.empty()) return StepResult::kDone;
    g.turn = "picture " + name;
    return StepResult::kAgain;
  });
  // Drawn small once more, now with every picture: their textures go to the GPU here, in a task
  // of their own, rather than in the first frame. The frames begin at the next animation frame;
  // none ran before (each would only have cost the start-up its turn), and the first steps from
  // now, as if the frames had run all along.
  step("textures", [&g] {
    WarmUpDraw(g);
    g.ready = true;
    g.last = emscripten_get_now();
    // Frame rate 0: one frame per animation frame, which the browser stops while the page is
    // hidden.
    emscripten_set_main_loop(Frame, 0, 0);
    return StepResult::kDone;
  });
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* pc_query(const char* json) {
  if (!game || !game->started || !json) {
    static const char* kNotStarted = R"({"ok":false,"error":"the game has not started"})";
    return kNotStarted;
  }
  WebGame& g = *game;
  nlohmann::json command = nlohmann::json::parse(json, nullptr, false);
  const std::string cmd =
      command.is_object() && command.contains("cmd") && command["cmd"].is_string()
          ? command["cmd"].get<std::string>()
          : "";
  // The browser runs the frames and the page feeds the input: only reading is allowed here.
  const bool reads = cmd == "find" || cmd == "values" || cmd == "logs" || cmd == "haptics" ||
                     cmd == "scene" ||
                     (cmd == "screen" && !command.contains("size") && !command.contains("shape") &&
                      !command.contains("safe"));
  if (!reads) {
    g.answer =
        nlohmann::json{{"ok", false},
                       {"error", "the page answers find, values, logs, haptics, scene and screen"}}
            .dump();
    return g.answer.c_str();
  }
  if (!g.automation) g.automation = std::make_unique<Automation>(*g.engine, 0.0f);
  nlohmann::json answer = g.automation->HandleRead(json);
  // The page's screen also says whether the game waits for the phone to turn upright, and how far
  // its clock has gone (the tests wait in the game's time, not in frames).
  if (cmd == "screen") {
    answer["paused"] = g.paused;
    answer["frame"] = g.engine->time().frameCount;
    answer["time"] = g.engine->time().time;
  }
  g.answer = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return g.answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int pc_pending_saves() {
  return engine::WebStore::pending();
}

// The start-up's next task (see pc_page_next_task).
EMSCRIPTEN_KEEPALIVE void pc_start_up_task() {
  StartUpTask(nullptr);
}
}

int main() {
  game = new WebGame();
  PlanStartUp(*game);
  // The frames begin when the start-up's steps are done (see its last step).
  pc_page_next_task();
  return 0;
}
