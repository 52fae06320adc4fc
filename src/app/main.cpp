// Placecards: the program's entry point. Picks the backend from the command line and runs the
// game in it.
#include <cstdio>
#include <iostream>

#include "app/Automation.hpp"
#include "app/CommandLine.hpp"
#include "app/Game.hpp"
#include "content/ContentLoader.hpp"
#include "content/DataFolder.hpp"
#include "platform/Engine.hpp"
#ifdef PLACECARDS_WINDOW
#include "app/DesktopMain.hpp"
#endif

namespace {

// Registers the game, loads the first scene and only then runs the frames, each with the same step
// `cl.dt`, so simulated time does not follow the clock. A negative frame count would run none;
// main replaces it before calling.
int RunHeadless(const CommandLine& cl) {
  engine::Engine engine;
  engine.time().fixedStep = cl.dt;
  if (!RegisterGame(engine, cl)) return 1;
  engine.LoadSceneNow(engine.FirstSceneIndex());
  for (long f = 0; f < cl.frames; ++f)
    engine.Frame(cl.dt);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto cl = ParseCommandLine(argc, argv, error);
  if (!cl) {
    std::fprintf(stderr, "placecards: %s\n", error.c_str());
    return 2;
  }
  if (cl->help) {
    std::cout << UsageText();
    return 0;
  }
  if (cl->version) {
    std::cout << "placecards " << PLACECARDS_VERSION << "\n";
    return 0;
  }
  // The directory given for validation wins over the general data directory, and that over the
  // built-in one. Problems are printed even when the content loads; only missing content gives
  // exit code 1.
  if (cl->validate) {
    // The same check the game makes before it starts; the report goes to standard output.
    const std::string dir = !cl->validateDir.empty() ? cl->validateDir
                            : !cl->dataDir.empty()   ? cl->dataDir
                                                     : std::string(DataFolder::BuiltIn());
    std::vector<std::string> problems;
    std::unique_ptr<GameContent> content = ContentLoader::Load(dir, problems);
    for (const std::string& p : problems)
      std::cout << p << "\n";
    if (!content) return 1;
    std::cout << ContentLoader::Summary(*content) << "\n";
    return 0;
  }
  // A negative value means the option was not given, so 0 is a real request.
  if (cl->printDaily >= 0) return PrintDaily(*cl);
  // A replay comes here only when headless; otherwise it goes on to the window, where the build
  // has one.
  if (cl->automation || (cl->headless && !cl->replay.empty())) return RunAutomation(*cl);
#ifdef PLACECARDS_WINDOW
  if (!cl->headless && !cl->automation) return RunWindow(*cl);
#endif
  if (!cl->headless) {
    std::fprintf(stderr, "placecards: no window yet; running headless for 600 frames\n");
    cl->headless = true;
    if (cl->frames < 0) cl->frames = 600;
  }
  // Zero is kept and runs no frames.
  if (cl->frames < 0) cl->frames = 600;
  return RunHeadless(*cl);
}
