#include "app/DesktopMain.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.hpp"
#include "app/LevelScene.hpp"
#include "app/art/ArtShowcase.hpp"
#include "app/art/PictureArt.hpp"
#include "app/art/SoundArt.hpp"
#include "content/DataFolder.hpp"
#include "platform/Audio.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Renderer.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Screen.hpp"
#include "platform/Storage.hpp"
#include "platform/desktop/SdlAudio.hpp"
#include "platform/desktop/SdlWindow.hpp"
#include "platform/gl/GlDevice.hpp"

#ifndef PLACECARDS_FONT
#define PLACECARDS_FONT ""
#endif
#ifndef PLACECARDS_FONT_BOLD
#define PLACECARDS_FONT_BOLD ""
#endif

namespace {

/// The first font file that exists: beside the program (an installed game), then where the build
/// found it.
std::string FindFont(const char* file, const char* built) {
  namespace fs = std::filesystem;
  char* base = SDL_GetBasePath();
  std::string here = base ? base : "";
  SDL_free(base);
  for (const std::string& p :
       {here + "fonts/" + file, here + "../share/placecards/fonts/" + file, std::string(built)})
    if (!p.empty() && fs::exists(p)) return p;
  return "";
}

std::string Timestamp() {
  std::time_t t = std::time(nullptr);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::localtime(&t));
  return buf;
}

/// Sleeps until `until` (performance-counter ticks): coarse sleeps first, then a short spin, so
/// the cap holds to well under a millisecond.
void WaitUntil(Uint64 until) {
  const Uint64 freq = SDL_GetPerformanceFrequency();
  for (;;) {
    Uint64 now = SDL_GetPerformanceCounter();
    if (now >= until) return;
    double ms = (until - now) * 1000.0 / freq;
    if (ms > 2.0) SDL_Delay(static_cast<Uint32>(ms - 1.5));
  }
}

}  // namespace

int RunWindow(const CommandLine& given) {
  CommandLine options = given;
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "placecards: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  if (options.saveDir.empty()) options.saveDir = engine::Storage::DefaultFolder();
  std::string dataDir =
      options.dataDir.empty() ? std::string(DataFolder::BuiltIn()) : options.dataDir;

  int code = 0;
  {
    // The window outlives the engine: the renderer's GL objects go before the context.
    engine::SdlWindow window;
    std::string error;
    if (!window.Open("Placecards", options.windowWidth, options.windowHeight, options.fullscreen,
                     error)) {
      std::fprintf(stderr, "placecards: %s\n", error.c_str());
      SDL_Quit();
      return 1;
    }
    engine::Engine engine;
    auto device =
        std::make_unique<engine::GlDevice>(FindFont("DejaVuSans.ttf", PLACECARDS_FONT),
                                           FindFont("DejaVuSans-Bold.ttf", PLACECARDS_FONT_BOLD));
    if (!device->Init(error)) {
      std::fprintf(stderr, "placecards: the GL ES 3 shaders do not build here: %s\n",
                   error.c_str());
      SDL_Quit();
      return 1;
    }
    engine::GlDevice* gl = device.get();
    engine::Log::Of(engine).Info("Window: OpenGL ES 3.0 through " + window.contextKind() +
                                 (window.vsync() ? ", vsync on" : ", no vsync (frame cap only)"));
    engine::Renderer& renderer = engine::Renderer::Of(engine);
    renderer.SetDevice(std::move(device));
    auto art = std::make_shared<PictureArt>(dataDir);
    art->LoadCharacters();
    renderer.SetPictureProvider(PictureArt::MakeProvider(art));

    // Sounds: synthesized once at the device's rate (right after the first frame is shown, which
    // plays none: the game opens behind its curtain), played at the volume the sound switch sets.
    engine::SdlAudio sound;
    auto makeSounds = [&sound] {
      for (const std::string& name : SoundArt::Names())
        sound.AddClip(name, SoundArt::Synthesize(name, sound.sampleRate()));
      sound.AddClip("right_seat", SoundArt::Synthesize("right", sound.sampleRate()));
      sound.AddClip("wrong_seat", SoundArt::Synthesize("wrong", sound.sampleRate()));
    };
    engine::Audio& audio = engine::Audio::Of(engine);
    // The mixer applies the master volume as the sound plays, so a switch turned off mid-sound
    // silences it at once; here only "is it audible at all" counts.
    audio.SetSink([&sound](const std::string& name, float volume) {
      sound.Play(name, volume > 0 ? 1.0f : 0.0f);
    });

    engine::Input& input = engine::Input::Of(engine);
    window.forceTouch = options.touch;
    if (!RegisterGame(engine, options)) {
      SDL_Quit();
      return 1;
    }

    // Screenshots are read back after the frame is drawn and before it is shown.
    std::string pendingShot;
    bool quitAfterShot = false;
    int shots = 0;
    renderer.OnFrameDrawn([&] {
      if (pendingShot.empty()) return;
      engine::Bitmap frame;
      if (renderer.ReadPixels(frame) && engine::WritePng(pendingShot, frame))
        engine::Log::Of(engine).Info("Screenshot saved to " + pendingShot);
      else
        engine::Log::Of(engine).Error("Screenshot could not be saved to " + pendingShot);
      pendingShot.clear();
    });
    engine::WindowKeys keys;
    keys.screenshot = [&] {
      ++shots;
      std::string dir = options.saveDir.empty() ? std::string(".") : options.saveDir;
      pendingShot = (std::filesystem::path(dir) /
                     ("screenshot-" + Timestamp() + "-" + std::to_string(shots) + ".png"))
                        .string();
    };
    keys.escape = [&] { return engine.activeSceneIndex() == 0; };

    // PLACECARDS_SCENE=showcase opens the art showcase instead of the home screen.
    const char* scene = std::getenv("PLACECARDS_SCENE");
    RegisterArtShowcase(engine, dataDir);
    // PLACECARDS_LEVEL=P/L (both from 1) opens level L of pack P at once, to look at it.
    int pack = 0, level = 0;
    const char* open = std::getenv("PLACECARDS_LEVEL");
    if (scene && std::string(scene) == "showcase") {
      engine.LoadSceneNow(kArtShowcaseIndex);
    } else if (open && std::sscanf(open, "%d/%d", &pack, &level) == 2 && pack >= 1 && level >= 1) {
      engine::SaveFile::Of(engine).SaveInt("DataCurrentWorld", pack - 1);
      engine::SaveFile::Of(engine).SaveInt("DataCurrentLevel", level - 1);
      engine.LoadSceneNow(LevelScene::BuildIndexOf(pack - 1));
    } else {
      engine.LoadSceneNow(engine.FirstSceneIndex());
    }
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool shotTaken = false;
    bool firstShown = false;
    while (window.Pump(input, keys)) {
      if (window.TakeResized()) {
        gl->SetDrawableSize(window.drawableWidth(), window.drawableHeight());
        // The logical screen takes the window's shape: no bars, whatever the size.
        engine::Screen::Of(engine).SetShape(static_cast<float>(window.drawableWidth()),
                                            static_cast<float>(window.drawableHeight()));
      }
      Uint64 now = SDL_GetPerformanceCounter();
      float dt = static_cast<float>(static_cast<double>(now - last) / freq);
      last = now;
      dt = std::min(std::max(dt, 0.0f), engine.time().maxDeltaTime);
      const Uint64 frameStart = now;

      if (!shotTaken && options.screenshotAfter >= 0 && !options.screenshotFile.empty() &&
          engine.time().time >= options.screenshotAfter) {
        pendingShot = options.screenshotFile;
        shotTaken = quitAfterShot = true;
      }
      // A frame to be read back, or one whose window was uncovered, is drawn whole.
      if (window.TakeExposed() || !pendingShot.empty()) gl->RedrawNext();
      engine.Frame(dt);
      sound.SetMaster(audio.masterVolume());
      // When nothing on the screen changed nothing was drawn, and the frame shown stays.
      if (gl->lastStats().drawn) window.Swap();
      if (!firstShown) {
        firstShown = true;
        engine::Log::Of(engine).Info("Window: first frame shown");
        makeSounds();
      }
      if (quitAfterShot) break;

      // Vsync paces most displays; the cap keeps a faster display (or none) at the target rate.
      int target = engine.time().targetFrameRate;
      if (target > 0) WaitUntil(frameStart + freq / static_cast<Uint64>(target));
    }
    // The mixer goes before the engine; nothing torn down after this may reach it.
    audio.SetSink(nullptr);
  }
  SDL_Quit();
  return code;
}
