// The window's figures for the bench table (see FigureTable.cpp, which runs this program under a
// virtual X screen and reads what it prints): a bare SDL2 + GL ES 3 program that only clears and
// swaps, beside the game's level scene in the same kind of window, drawn by the game's renderer.
//
//   bench_WindowFigures bare WxH    the bare program's frame, start and peak memory
//   bench_WindowFigures triangle WxH  the same program drawing one triangle with the smallest
//                                   shader program each frame: what drawing anything at all
//                                   costs in memory with this driver (beside the peak rows)
//   bench_WindowFigures level WxH   the biggest level: a frame while the view is dragged (wall
//                                   time, and processor time of all threads), a frame when
//                                   nothing moves, draw calls, triangles, allocations, peak
//
// Every figure is printed as "name value" on its own line; "first frame shown" is printed on
// standard error the moment the first frame was swapped, for the start-up figure.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/LevelScene.hpp"
#include "app/art/PictureArt.hpp"
#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Renderer.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Screen.hpp"
#include "platform/desktop/SdlWindow.hpp"
#include "platform/gl/GlDevice.hpp"

#include "BenchSupport.hpp"

namespace {

using bench::Clock;
using bench::g_allocations;
using bench::Median;
using bench::MillisSince;

constexpr float kStep = 1.0f / 60.0f;

/// Processor time of every thread of the process (the software renderer's too), in ms.
double CpuMillis() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

/// Processor time of the calling thread alone, in ms: the software renderer does its vertex work
/// and sorts triangles into screen tiles on it, and only its other threads shade pixels.
double ThreadCpuMillis() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

/// The process's peak resident memory in kB (VmHWM).
long PeakKb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void FirstFrameShown() {
  std::fprintf(stderr, "first frame shown\n");
  std::fflush(stderr);
}

/// SDL and a window of `w` x `h` as the game opens one; false (and why, on standard error) if not.
bool OpenWindow(engine::SdlWindow& window, const char* title, int w, int h) {
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return false;
  std::string error;
  if (window.Open(title, w, h, false, error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

/// The smallest program that draws: one colour, positions only. Returns 0 if the driver refuses.
unsigned OneColourProgram() {
  const char* vs = "#version 300 es\nin vec2 a;\nvoid main() { gl_Position = vec4(a, 0, 1); }\n";
  const char* fs =
      "#version 300 es\nprecision mediump float;\nout vec4 o;\n"
      "void main() { o = vec4(0.95, 0.72, 0.29, 1); }\n";
  const unsigned program = glCreateProgram();
  for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
  }
  glBindAttribLocation(program, 0, "a");
  glLinkProgram(program);
  int linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  return linked ? program : 0;
}

int Bare(int w, int h, bool triangle) {
  engine::SdlWindow window;
  if (!OpenWindow(window, "bare", w, h)) return 1;
  unsigned program = 0;
  if (triangle) {
    program = OneColourProgram();
    if (!program) return 1;
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
    unsigned buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  }
  engine::Engine engine;  // only for its input, which the window's pump fills
  engine::Input& input = engine::Input::Of(engine);
  std::vector<double> frames, cpu, mainCpu, allocations;
  for (int i = 0; i < 200; ++i) {
    auto t0 = Clock::now();
    const double cpu0 = CpuMillis(), main0 = ThreadCpuMillis();
    size_t before = g_allocations;
    window.Pump(input, {});
    glViewport(0, 0, window.drawableWidth(), window.drawableHeight());
    glClearColor(0.53f, 0.74f, 0.86f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (program) {
      glUseProgram(program);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    window.Swap();
    if (i == 0) FirstFrameShown();
    if (i >= 20) {
      frames.push_back(MillisSince(t0));
      cpu.push_back(CpuMillis() - cpu0);
      mainCpu.push_back(ThreadCpuMillis() - main0);
      allocations.push_back(double(g_allocations - before));
    }
  }
  std::printf("frame_ms %.3f\n", Median(frames));
  std::printf("frame_cpu_ms %.3f\n", Median(cpu));
  std::printf("frame_main_thread_ms %.3f\n", Median(mainCpu));
  std::printf("allocations %.0f\n", Median(allocations));
  std::printf("peak_kb %ld\n", PeakKb());
  return 0;
}

std::string FindFont(const char* file) {
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/"}) {
    std::string p = std::string(dir) + file;
    if (std::ifstream(p)) return p;
  }
  return "";
}

int Level(int w, int h, int pack, int level, const std::string& shot) {
  engine::SdlWindow window;
  if (!OpenWindow(window, "level", w, h)) return 1;
  std::vector<std::string> problems;
  std::unique_ptr<GameContent> content = ContentLoader::Load(PC_DATA_DIR, problems);
  if (!content) return 1;
  {
    engine::Engine engine;
    engine::Log::Of(engine).SetEcho(false);
    auto device = std::make_unique<engine::GlDevice>(FindFont("DejaVuSans.ttf"),
                                                     FindFont("DejaVuSans-Bold.ttf"));
    std::string error;
    if (!device->Init(error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    engine::GlDevice* gl = device.get();
    engine::Renderer& renderer = engine::Renderer::Of(engine);
    renderer.SetDevice(std::move(device));
    auto art = std::make_shared<PictureArt>(PC_DATA_DIR);
    art->LoadCharacters();
    renderer.SetPictureProvider(PictureArt::MakeProvider(art));
    engine::Input& input = engine::Input::Of(engine);
    engine::Screen::Of(engine).SetShape(float(w), float(h));
    LevelScene::Register(engine, *content);
    engine::SaveFile& save = engine::SaveFile::Of(engine);
    save.SaveInt("DataCurrentWorld", pack);
    save.SaveInt("DataCurrentLevel", level);
    save.SaveBool("DataTutorialDone", true);
    engine.LoadSceneNow(LevelScene::BuildIndexOf(pack));

    // One frame as the window's loop makes it: events, the game's frame (drawn), the swap.
    auto frame = [&] {
      auto t0 = Clock::now();
      window.Pump(input, {});
      if (window.TakeResized()) {
        gl->SetDrawableSize(window.drawableWidth(), window.drawableHeight());
        engine::Screen::Of(engine).SetShape(float(window.drawableWidth()),
                                            float(window.drawableHeight()));
      }
      if (window.TakeExposed()) gl->RedrawNext();
      engine.Frame(kStep);
      if (gl->lastStats().drawn) window.Swap();
      return MillisSince(t0);
    };
    for (int i = 0; i < 120; ++i)
      frame();
    if (!shot.empty()) {
      engine::Bitmap b;
      if (renderer.ReadPixels(b)) engine::WritePng(shot, b);
    }

    // The wheel turned a notch at a time, in and then out again: the camera moves, so every
    // frame draws the whole scene again.
    std::vector<double> moving, cpu, mainCpu, allocations;
    std::vector<double> calls, triangles;
    int redrawnMoving = 0;
    for (int i = 0; i < 160; ++i) {
      input.AddScroll({0, (i / 20) % 2 ? 0.25f : -0.25f});
      size_t before = g_allocations;
      const double cpu0 = CpuMillis(), main0 = ThreadCpuMillis();
      double ms = frame();
      if (i >= 10) {
        moving.push_back(ms);
        cpu.push_back(CpuMillis() - cpu0);
        mainCpu.push_back(ThreadCpuMillis() - main0);
        allocations.push_back(double(g_allocations - before));
        calls.push_back(gl->lastStats().drawCalls);
        triangles.push_back(double(gl->lastStats().triangles));
        redrawnMoving += gl->lastStats().sceneDrawn;
      }
    }
    // Let the view settle, then nothing moves.
    for (int i = 0; i < 150; ++i)
      frame();
    std::vector<double> idle, idleAllocations;
    int redrawn = 0;
    for (int i = 0; i < 150; ++i) {
      size_t before = g_allocations;
      idle.push_back(frame());
      idleAllocations.push_back(double(g_allocations - before));
      redrawn += gl->lastStats().sceneDrawn;
    }
    std::printf("frame_ms %.3f\n", Median(moving));
    std::printf("frame_cpu_ms %.3f\n", Median(cpu));
    std::printf("frame_main_thread_ms %.3f\n", Median(mainCpu));
    std::printf("moving_scene_redrawn %d of %zu\n", redrawnMoving, moving.size());
    std::printf("draw_calls %.0f\n", Median(calls));
    std::printf("triangles %.0f\n", Median(triangles));
    std::printf("allocations %.0f\n", Median(allocations));
    std::printf("idle_ms %.3f\n", Median(idle));
    std::printf("idle_allocations %.0f\n", Median(idleAllocations));
    std::printf("idle_draw_calls %d\n", gl->lastStats().drawCalls);
    std::printf("idle_scene_redrawn %d\n", redrawn);
    std::printf("peak_kb %ld\n", PeakKb());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s bare|level WxH\n", argv[0]);
    return 2;
  }
  int w = 540, h = 960;
  std::sscanf(argv[2], "%dx%d", &w, &h);
  const std::string mode = argv[1];
  int rc = mode == "bare"       ? Bare(w, h, false)
           : mode == "triangle" ? Bare(w, h, true)
           : mode == "level"    ? Level(w, h, 3, 9, argc > 3 ? argv[3] : "")
                                : 2;
  SDL_Quit();
  return rc;
}
