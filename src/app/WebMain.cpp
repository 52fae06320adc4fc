// The browser entry: the page's canvas, sound, vibration and IndexedDB saves around the game,
// one engine frame per animation frame.
#include "app/WebMain.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Automation.hpp"
#include "app/CommandLine.hpp"
#include "app/Game.hpp"
#include "app/art/PictureArt.hpp"
#include "app/art/SoundArt.hpp"
#include "platform/Audio.hpp"
#include "platform/Engine.hpp"
#include "platform/Haptics.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Renderer.hpp"
#include "platform/Screen.hpp"
#include "platform/Storage.hpp"
#include "platform/gl/GlDevice.hpp"
#include "platform/web/WebAudio.hpp"
#include "platform/web/WebCanvas.hpp"
#include "platform/web/WebStore.hpp"
#include "platform/web/WebVibration.hpp"

namespace {

// Where the page's preloaded package puts the content and the fonts.
constexpr const char* kDataDir = "/data";
constexpr const char* kFont = "/fonts/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/fonts/DejaVuSans-Bold.ttf";

// Everything the page keeps alive between animation frames. Made once and never destroyed: the
// browser ends the program by closing the page.
struct WebGame {
  engine::WebCanvas canvas{"#canvas"};
  std::unique_ptr<engine::Engine> engine;
  engine::GlDevice* gl = nullptr;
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
  bool reportedFirstFrame = false;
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

void Frame() {
  WebGame& g = *game;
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
  g.engine->Frame(dt);
  if (!g.reportedFirstFrame) {
    g.reportedFirstFrame = true;
    pc_page_started();
  } else {
    OpenSoundStep(g);
  }
  if (g.sound) g.sound->SetMaster(engine::Audio::Of(*g.engine).masterVolume());
}

void OnVisible(bool visible) {
  if (!game || !game->started) return;
  if (visible) {
    // The hidden time is not play time: the next frame steps from now.
    game->last = emscripten_get_now();
    emscripten_resume_main_loop();
  } else {
    emscripten_pause_main_loop();
    // A phone may close a hidden tab without warning: store what is saved now.
    engine::WebStore::Sync();
  }
}

bool Start() {
  game = new WebGame();
  WebGame& g = *game;
  std::string error;
  if (!g.canvas.Open(error)) {
    pc_page_fail(
        ("Placecards needs WebGL 2, which this browser does not offer (" + error + ").").c_str());
    return false;
  }
  g.engine = std::make_unique<engine::Engine>();
  engine::Engine& e = *g.engine;

  auto device = std::make_unique<engine::GlDevice>(kFont, kBoldFont);
  if (!device->Init(error)) {
    pc_page_fail(("The game's shaders do not build in this browser: " + error).c_str());
    return false;
  }
  g.gl = device.get();
  g.gl->SetDrawableSize(g.canvas.drawableWidth(), g.canvas.drawableHeight());
  engine::Renderer& renderer = engine::Renderer::Of(e);
  renderer.SetDevice(std::move(device));
  auto art = std::make_shared<PictureArt>(kDataDir);
  art->LoadCharacters();
  renderer.SetPictureProvider(PictureArt::MakeProvider(art));

  engine::Haptics::Of(e).SetDevice([](engine::HapticKind k) { engine::WebVibration::Play(k); });

  // The save folder was loaded from IndexedDB before main: values read from now on see it.
  engine::WebStore::Attach(engine::Storage::Of(e));
  if (!engine::WebStore::Persistent())
    engine::Log::Of(e).Error("storage: this browser keeps no saves; progress lasts until reload");

  engine::Input& input = engine::Input::Of(e);
  g.canvas.AttachInput(&input);
  g.canvas.OnVisibility(OnVisible);

  CommandLine options;
  options.dataDir = kDataDir;
  if (!RegisterGame(e, options)) {
    pc_page_fail("The game's content cannot be played (the browser console lists why).");
    return false;
  }
  FollowThePage(g);
  e.LoadSceneNow(e.FirstSceneIndex());
  g.started = true;
  g.last = emscripten_get_now();
  return true;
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
  nlohmann::json answer = g.automation->Handle(json);
  // The page's screen also says whether the game waits for the phone to turn upright.
  if (cmd == "screen" && reads) {
    answer["paused"] = g.paused;
    answer["frame"] = g.engine->time().frameCount;
  }
  g.answer = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return g.answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int pc_pending_saves() {
  return engine::WebStore::pending();
}
}

int main() {
  if (!Start()) return 1;
  // Frame rate 0: one frame per animation frame, which the browser stops while the page is hidden.
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
