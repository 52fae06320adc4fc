/*
 * Turns lines of JSON text into actions on the running game and answers each with one JSON object.
 * `Handle` and `HandleRead` share the parsing and exception guard in `Answer` and differ only in
 * the handler they pass it. `Run` takes input, time, date, screenshot and quit commands and hands
 * the rest to `Read`. Typed and replayed input both go through `input_`, and both are timed by the
 * number of the next frame. `RunAutomation` sets up the output, engine, game, replay and record in
 * that order, loads the first scene, then plays the replay out or reads commands until quit or end
 * of input.
 */
#include "app/Automation.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/AutomationHooks.hpp"
#include "app/AutomationProbe.hpp"
#include "app/Game.hpp"
#include "content/PlayDays.hpp"
#include "platform/Camera.hpp"
#include "platform/Haptics.hpp"
#include "platform/Input.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Renderer.hpp"
#include "platform/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"

using nlohmann::json;

namespace {

// Longest run one command may ask for, so that a typo cannot hang a tester's session.
constexpr long long kMaxFrames = 1000000;
// Longest accepted input line, in bytes.
constexpr size_t kMaxLine = 1 << 20;

json Fail(const std::string& why) {
  return {{"ok", false}, {"error", why}};
}

// Answers and records are written with invalid UTF-8 replaced, so that odd input never makes the
// answer itself unwritable.
std::string Dump(const json& j) {
  // An indent of -1 keeps the whole answer on one line, so a reader can split the answer stream at
  // newlines.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

Automation::Automation(engine::Engine& e, float dt) : engine_(&e), dt_(dt), input_(e) {
  engine::Input::Of(e);
  // The sink holds `this`, so it must be removed before this object goes; the destructor does
  // that.
  logSink_ = engine::Log::Of(e).AddSink([this](const engine::LogLine& l) {
    // When the queue is full the oldest lines stay and newer ones are only counted, until a "logs"
    // command empties it.
    if (pendingLogs_.size() >= kMaxPendingLogs) {
      ++droppedLogs_;
      return;
    }
    pendingLogs_.push_back({{"level", l.level == engine::LogLevel::kError ? "error" : "info"},
                            {"text", l.text},
                            {"frame", l.frame}});
  });
}

// Needs the engine still alive: closing the record reads its frame count. The log is looked up
// again instead of being assumed present.
Automation::~Automation() {
  Finish();
  if (engine::Log* log = engine_->TryGet<engine::Log>()) log->RemoveSink(logSink_);
}

bool Automation::StartRecording(const std::string& path, unsigned seed, bool touch,
                                std::string& error) {
  // After a failed start the flag stays false, so no command is recorded and `Finish` does
  // nothing.
  recording_ = record_.StartRecording(path, dt_, seed, touch, error);
  return recording_;
}

bool Automation::LoadReplay(const std::string& path, std::string& error) {
  // Loaded aside and moved in only on success, so a failed load leaves an earlier replay in place.
  auto r = std::make_unique<AutomationReplay>();
  if (!r->Load(path, error)) return false;
  replay_ = std::move(r);
  return true;
}

// May be called twice: `RunAutomation` calls it and so does the destructor, but the cleared flag
// makes the second call do nothing.
void Automation::Finish() {
  if (recording_) record_.FinishRecording(engine_->time().frameCount);
  recording_ = false;
}

void Automation::RunFrame() {
  // The count is still that of the last finished frame, so the frame about to run is one higher.
  // Input is applied first so that this frame sees it. `Run` records with the same + 1: a command
  // sent at count 10 is stored under 11 and replayed just before frame 11.
  if (replay_) replay_->ApplyDue(engine_->time().frameCount + 1, input_);
  engine_->Frame(dt_);
}

void Automation::RunReplayToEnd() {
  if (!replay_) return;
  // Commands recorded before the first frame (and a load at the very end) apply too.
  while (engine_->time().frameCount < replay_->endFrame())
    RunFrame();
  // With an end frame of 100, the last pass of the loop applies what is due for frame 100; a
  // command stored under 101 is left for this call.
  replay_->ApplyDue(engine_->time().frameCount + 1, input_);
}

json Automation::Handle(const std::string& line) {
  return Answer(line, &Automation::Run);
}

json Automation::HandleRead(const std::string& line) {
  return Answer(line, &Automation::Read);
}

json Automation::Answer(const std::string& line,
                        json (Automation::*run)(const json&, const std::string&)) {
  if (line.size() > kMaxLine) return Fail("line too long (at most 1 MiB)");
  // Exceptions are switched off here, so bad text comes back as a discarded value, which the next
  // line tests.
  json command = json::parse(line, nullptr, false);
  if (command.is_discarded()) return Fail("not valid JSON");
  if (!command.is_object()) return Fail("each line must be one JSON object");
  auto cmdIt = command.find("cmd");
  if (cmdIt == command.end() || !cmdIt->is_string()) return Fail("missing \"cmd\" (a string)");
  // A command that throws gives an error answer and the session goes on, but whatever it changed
  // before the throw stays changed, such as frames already run.
  try {
    return (this->*run)(command, cmdIt->get<std::string>());
  } catch (const std::exception& ex) {
    return Fail(std::string("the command failed: ") + ex.what());
  } catch (...) {
    return Fail("the command failed");
  }
}

json Automation::Run(const json& c, const std::string& cmd) {
  json answer = {{"ok", true}};
  engine::Engine& e = *engine_;

  if (AutomationInput::IsInputCommand(cmd)) {
    std::string why = input_.Apply(c, answer);
    if (!why.empty()) return Fail(why);
    // Reached only when the input was accepted, so refused commands never enter the record.
    if (recording_) record_.Record(e.time().frameCount + 1, c);
    return answer;
  }
  if (cmd == "step" || cmd == "wait") {
    long long frames = 1;
    double seconds = 0;
    if (cmd == "step") {
      // Without "frames" one frame runs, and 0 is allowed and runs none. 2.0 is refused, because
      // JSON numbers with a fraction part are not integers here.
      if (auto it = c.find("frames"); it != c.end()) {
        if (!it->is_number_integer()) return Fail("step needs a whole number of \"frames\"");
        frames = it->get<long long>();
      }
      // Checked before the first frame, so a refused step runs nothing. An unsigned value too big
      // for `long long` turns negative in the conversion and is refused too.
      if (frames < 0 || frames > kMaxFrames)
        return Fail("step takes 0 to " + std::to_string(kMaxFrames) + " frames");
      for (long long i = 0; i < frames; ++i)
        RunFrame();
    } else {
      auto it = c.find("seconds");
      if (it == c.end() || !it->is_number()) return Fail("wait needs a number of \"seconds\"");
      seconds = it->get<double>();
      // The limit is on frames, not seconds: at a step of 0.02, 30000 seconds would be 1500000
      // frames and is refused.
      if (!std::isfinite(seconds) || seconds < 0 || seconds / dt_ > double(kMaxFrames))
        return Fail("wait takes 0 or more seconds, at most " + std::to_string(kMaxFrames) +
                    " frames' worth");
      // The same tolerance as delayed steps, so "wait 0.85" lands on the frame a 0.85 s step
      // resumes in.
      const double until = e.time().time + seconds - 1e-6;
      while (e.time().time < until)
        RunFrame();
    }
    answer["frame"] = e.time().frameCount;
    answer["time"] = e.time().time;
    return answer;
  }
  if (cmd == "date") {
    auto it = c.find("date");
    // -1 covers a missing or non-text date, so one test below handles those and a date that does
    // not parse.
    const int day = it != c.end() && it->is_string() ? PlayDays::Parse(it->get<std::string>()) : -1;
    if (day < 0) return Fail("date needs a \"date\" written YYYY-MM-DD");
    AutomationHooks* hooks = e.TryGet<AutomationHooks>();
    if (!hooks || !hooks->setToday) return Fail("this run has no daily puzzle to date");
    hooks->setToday(day);
    answer["day"] = day;
    return answer;
  }
  if (cmd == "screenshot") {
    auto it = c.find("path");
    if (it == c.end() || !it->is_string() || it->get<std::string>().empty())
      return Fail("screenshot needs a \"path\"");
    engine::Renderer* r = e.TryGet<engine::Renderer>();
    engine::Bitmap image;
    // Pixels are read before the path is touched, so a run without a picture leaves no file
    // behind.
    if (!r || !r->ReadPixels(image))
      return Fail("no picture to save: this run has no renderer that draws pixels");
    if (!engine::WritePng(it->get<std::string>(), image))
      return Fail("cannot write '" + it->get<std::string>() + "'");
    answer["path"] = it->get<std::string>();
    answer["size"] = {image.width, image.height};
    return answer;
  }
  if (cmd == "quit") {
    // Only sets a flag: the answer to this command is still written before the loop in
    // `RunAutomation` stops.
    quit_ = true;
    return answer;
  }
  return Read(c, cmd);
}

// Runs no frames, but is not free of effects: "screen" can resize the screen and "logs" empties
// the queue.
json Automation::Read(const json& c, const std::string& cmd) {
  json answer = {{"ok", true}};
  engine::Engine& e = *engine_;

  if (cmd == "scene") {
    answer["index"] = e.activeSceneIndex();
    answer["name"] = e.activeSceneName();
    return answer;
  }
  if (cmd == "screen") {
    engine::Screen& screen = engine::Screen::Of(e);
    // Returns the error text, or an empty string when the key is fine or absent. An absent key
    // leaves both numbers at 0, which a given one can't be since the least allowed is 1; the `> 0`
    // tests below rely on that.
    auto pair = [&](const char* key, float& a, float& b, float least) -> std::string {
      auto it = c.find(key);
      if (it == c.end()) return "";
      if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return std::string("\"") + key + "\" takes [width, height]";
      a = (*it)[0].get<float>();
      b = (*it)[1].get<float>();
      if (!std::isfinite(a) || !std::isfinite(b) || a < least || b < least || a > 1e5f || b > 1e5f)
        return std::string("\"") + key + "\" takes sizes from " + std::to_string(int(least)) +
               " to 100000";
      return "";
    };
    float w = 0, h = 0, sw = 0, sh = 0;
    if (std::string why = pair("size", w, h, 1); !why.empty()) return Fail(why);
    if (std::string why = pair("shape", sw, sh, 1); !why.empty()) return Fail(why);
    // Starts from the present margins, so a command that names only "top" keeps the other three.
    engine::SafeInsets safe = screen.safeArea();
    bool setSafe = false;
    if (auto it = c.find("safe"); it != c.end()) {
      if (!it->is_object())
        return Fail("\"safe\" takes {\"left\", \"right\", \"top\", \"bottom\"}");
      for (auto [key, field] : {std::pair{"left", &safe.left}, std::pair{"right", &safe.right},
                                std::pair{"top", &safe.top}, std::pair{"bottom", &safe.bottom}}) {
        auto v = it->find(key);
        if (v == it->end()) continue;
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0)
          return Fail(std::string("\"safe\" margins are 0 or more logical pixels"));
        *field = v->get<float>();
      }
      setSafe = true;
    }
    // Nothing is set until every key has passed, so a refused command leaves the screen as it was.
    // The answer is then read back from the screen, not copied from the command.
    if (w > 0) screen.SetSize({w, h});
    if (sw > 0) screen.SetShape(sw, sh);
    if (setSafe) screen.SetSafeArea(safe);
    const engine::SafeInsets now = screen.safeArea();
    answer["size"] = {screen.width(), screen.height()};
    answer["safe"] = {
        {"left", now.left}, {"right", now.right}, {"top", now.top}, {"bottom", now.bottom}};
    return answer;
  }
  if (cmd == "find") {
    auto it = c.find("type");
    if (it == c.end() || !it->is_string() || it->get<std::string>().empty())
      return Fail("find needs a \"type\", such as \"Button\"");
    const std::string type = it->get<std::string>();
    // Tells a mistyped type, which is an error, from a known type with no objects, which gives an
    // empty list.
    if (!engine::Inspect::IsKnown(type)) {
      std::string known;
      for (const std::string& n : engine::Inspect::TypeNames())
        known += (known.empty() ? "" : ", ") + n;
      return Fail("unknown type '" + type + "' (known: " + known + ")");
    }
    answer["objects"] = Find(type);
    return answer;
  }
  if (cmd == "values") {
    AutomationHooks* hooks = e.TryGet<AutomationHooks>();
    answer["values"] = hooks && hooks->values ? hooks->values() : json::object();
    return answer;
  }
  if (cmd == "logs") {
    answer["lines"] = std::move(pendingLogs_);
    answer["dropped"] = droppedLogs_;
    // The move leaves the queue without its array; setting a new one makes the next answer an
    // empty list, not null, when nothing was logged.
    pendingLogs_ = json::array();
    droppedLogs_ = 0;
    return answer;
  }
  if (cmd == "haptics") {
    json played = json::array();
    for (engine::HapticKind k : engine::Haptics::Of(e).TakePlayed())
      played.push_back(engine::HapticName(k));
    answer["played"] = played;
    return answer;
  }
  return Fail("unknown command '" + cmd + "'");
}

// Gives null when there is no main camera or the object is behind it. Objects on an overlay
// canvas, or with a `UiRect` and no canvas, already have positions in screen units and skip the
// camera.
json Automation::ScreenOf(const engine::SceneObject* obj) const {
  engine::Vec3 p = obj->transform()->position();
  const engine::Canvas* canvas = engine::Canvas::FindFor(obj);
  bool overlay = canvas ? canvas->renderMode == engine::CanvasMode::kScreenOverlay
                        : obj->GetComponent<engine::UiRect>() != nullptr;
  if (overlay) return engine::ToInspectJson(engine::Vec2{p.x, p.y});
  const engine::Camera* cam = engine::Camera::main(*engine_);
  if (!cam) return nullptr;
  engine::Vec3 s = cam->WorldToScreenPoint(p);
  if (s.z < 0) return nullptr;  // behind the camera: not on the screen
  return engine::ToInspectJson(engine::Vec2{s.x, s.y});
}

// One entry for each matching component, so an object with two of them appears twice. Inactive
// objects are listed with "active" false; dying ones are left out. "rect" is present only where
// there is a `UiRect`.
json Automation::Find(const std::string& type) const {
  json out = json::array();
  for (engine::Component* c : engine_->components()) {
    if (!c->life()->alive || c->gameObject()->isDestroying()) continue;
    if (!engine::Inspect::IsA(*c, type)) continue;
    const engine::SceneObject* o = c->gameObject();
    json j = {{"id", o->id()}, {"name", o->name()}, {"active", o->activeInHierarchy()}};
    j["screen"] = ScreenOf(o);
    if (const auto* r = o->GetComponent<engine::UiRect>()) {
      engine::Rect sr = r->ScreenRect();
      j["rect"] = {engine::ToInspectJson(sr.x), engine::ToInspectJson(sr.y),
                   engine::ToInspectJson(sr.width), engine::ToInspectJson(sr.height)};
    }
    j["fields"] = engine::Inspect::Fields(*c);
    out.push_back(std::move(j));
  }
  return out;
}

int RunAutomation(const CommandLine& options) {
  // Answers get the real standard output; everything else printed to it (by any part of the
  // game) goes to standard error instead, so the answer stream stays clean.
  std::fflush(stdout);
  // The copy must be made before `dup2` below, which makes the standard output descriptor point at
  // standard error.
  int answerFd = dup(STDOUT_FILENO);
  std::FILE* answers = answerFd >= 0 ? fdopen(answerFd, "w") : nullptr;
  if (!answers) {
    std::fprintf(stderr, "placecards: cannot open standard output for answers\n");
    return 1;
  }
  dup2(STDERR_FILENO, STDOUT_FILENO);

  int code = 0;
  {
    engine::Engine engine;
    // Step, seed and touch are set before the game registers, so whatever it does while
    // registering already sees them.
    engine.time().fixedStep = options.dt;
    engine::Random::Of(engine).Seed(options.seed);
    engine::Input::Of(engine).SetTouchSupported(options.touch);
    engine::Log::Of(engine).SetEcho(true);  // to standard error
    if (!RegisterGame(engine, options)) {
      std::fclose(answers);
      return 1;
    }
    AutomationProbe::RegisterScene(engine);

    // Declared after the engine and so destroyed before it, as the destructor of `Automation`
    // needs.
    Automation session(engine, options.dt);
    std::string error;
    if (!options.replay.empty()) {
      if (!session.LoadReplay(options.replay, error)) {
        std::fprintf(stderr, "placecards: %s\n", error.c_str());
        std::fclose(answers);
        return 1;
      }
      const AutomationReplay* r = session.replay();
      // Differences from the record only warn, and the run keeps its own settings. A step of 0 or
      // less, or a negative seed, counts as not recorded and is not compared.
      if (r->recordedDt() > 0 && std::fabs(r->recordedDt() - options.dt) > 1e-6f)
        std::fprintf(stderr, "placecards: the record was made with --dt %g, this run uses %g\n",
                     r->recordedDt(), options.dt);
      if (r->recordedSeed() >= 0 && r->recordedSeed() != static_cast<long long>(options.seed))
        std::fprintf(stderr, "placecards: the record was made with --seed %lld, this run uses %u\n",
                     r->recordedSeed(), options.seed);
      if (r->recordedTouch() != options.touch)
        std::fprintf(stderr, "placecards: the record was made %s --touch\n",
                     r->recordedTouch() ? "with" : "without");
    }
    if (!options.record.empty() &&
        !session.StartRecording(options.record, options.seed, options.touch, error)) {
      std::fprintf(stderr, "placecards: %s\n", error.c_str());
      std::fclose(answers);
      return 1;
    }
    if (engine.FirstSceneIndex() >= 0) engine.LoadSceneNow(engine.FirstSceneIndex());

    // Without automation standard input is not read. With it, a loaded replay still plays, its
    // input applied as "step" and "wait" run frames.
    if (!options.automation) {
      session.RunReplayToEnd();
    } else {
      // One command a line, read with the C library (no streams: the browser build links this
      // file too, and a stream would bring the whole of the standard library's locale with it).
      char* buffer = nullptr;
      size_t capacity = 0;
      // Holds the address of the pointer, not the buffer, because `getline` may move the buffer as
      // it grows; the current one is freed on leaving the block.
      std::unique_ptr<char*, void (*)(char**)> release(&buffer, [](char** b) { std::free(*b); });
      ssize_t got = 0;
      // Quit is tested before reading, otherwise the loop would wait for one more line after a
      // quit.
      while (!session.quitRequested() && (got = getline(&buffer, &capacity, stdin)) >= 0) {
        std::string line(buffer, static_cast<size_t>(got));
        // The newline goes first so that a "\r" before it becomes the last character and can go
        // too. An empty line is still handled and gets an error answer, which keeps one answer to
        // each line.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        json answer = session.Handle(line);
        std::fprintf(answers, "%s\n", Dump(answer).c_str());
        // Flushed each time, since a tester on a pipe may wait for this answer before sending the
        // next command.
        std::fflush(answers);
      }
    }
    session.Finish();
  }
  std::fclose(answers);
  return code;
}
