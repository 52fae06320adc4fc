// The automation command reader: each line of an input is one command, answered by a session
// on the whole game (headless, saves in memory). Runs of frames are kept short so that an input
// takes milliseconds; every other argument goes through as written.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Automation.hpp"
#include "app/AutomationProbe.hpp"
#include "app/CommandLine.hpp"
#include "app/Game.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "support/TestPaths.hpp"

namespace {

/// At most this many frames per input, whatever its `step` and `wait` lines ask for.
constexpr long long kFramesPerInput = 120;
constexpr int kLinesPerInput = 64;

/// The line with its run of frames cut to what is left of the input's frames.
std::string Shortened(const std::string& line, long long& framesLeft) {
  nlohmann::json c = nlohmann::json::parse(line, nullptr, false);
  if (!c.is_object()) return line;
  const auto cmd = c.find("cmd");
  if (cmd == c.end() || !cmd->is_string()) return line;
  if (*cmd == "step") {
    const auto frames = c.find("frames");
    const long long asked = frames == c.end()             ? 1
                            : frames->is_number_integer() ? frames->get<long long>()
                                                          : -1;
    if (asked < 0) return line;  // refused as it stands
    const long long run = std::min(asked, framesLeft);
    framesLeft -= run;
    c["frames"] = run;
    return c.dump();
  }
  if (*cmd == "wait") {
    const auto seconds = c.find("seconds");
    if (seconds == c.end() || !seconds->is_number()) return line;
    const double asked = seconds->get<double>();
    if (!(asked >= 0) || asked > 1e9) return line;  // refused as it stands
    const long long run = std::min(static_cast<long long>(asked * 60) + 1, framesLeft);
    framesLeft -= run;
    c["seconds"] = static_cast<double>(run) / 60.0;
    return c.dump();
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine e;
  engine::Log::Of(e).SetEcho(false);
  CommandLine options;
  options.headless = options.automation = true;
  options.dataDir = ShippedDataDir();
  if (!RegisterGame(e, options)) std::abort();
  AutomationProbe::RegisterScene(e);
  Automation session(e, options.dt);
  if (e.FirstSceneIndex() >= 0) e.LoadSceneNow(e.FirstSceneIndex());
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  long long framesLeft = kFramesPerInput;
  for (int n = 0; n < kLinesPerInput && !session.quitRequested() && std::getline(lines, line);
       ++n) {
    const nlohmann::json answer = session.Handle(Shortened(line, framesLeft));
    // Every line is answered with ok true or false, and a refusal says why.
    if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) std::abort();
    if (!answer["ok"].get<bool>() && !answer.contains("error")) std::abort();
  }
  return 0;
}
