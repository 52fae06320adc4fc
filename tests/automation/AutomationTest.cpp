// The automation driver end to end: the real program, started in automation mode, driven through
// its standard input as a tester would, on the probe scene.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TestPaths.hpp"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A scratch folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "pc-automation-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy of the
    // template.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    path_ = mkdtemp(buf.data());
  }
  ~TempDir() {
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return (fs::path(path_) / name).string(); }

 private:
  std::string path_;
};

// The program in automation mode, with pipes on its standard input and output. Standard error
// goes to a file. It plays the small fixture content, which stays valid while the shipped content
// is being written.
class Driver {
 public:
  /// `save` names the save folder inside `dir`, so that runs can keep their saves apart.
  Driver(const TempDir& dir, std::vector<std::string> extra, const std::string& save = "save")
      : errPath_(dir / (save + "-stderr.txt")) {
    std::vector<std::string> args = {GameBinary(), "--headless", "--save-dir",
                                     dir / save,   "--data",     FixturesDir() + "/content"};
    args.insert(args.end(), extra.begin(), extra.end());
    int in[2], out[2];
    // Both pipes must exist before the fork, so that parent and child share them.
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, STDERR_FILENO);
      // If the child kept the write end of its own input, it would never see the end of input when
      // the parent closes its side.
      close(in[1]);
      close(out[0]);
      std::vector<char*> argv;
      for (std::string& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit leaves without running the exit handlers or flushing
      // the buffers copied from the test process, and 127 is the shell's code for a command not
      // found.
      _exit(127);
    }
    // The parent gives up the child's ends. With its own copy of the output's write end still
    // open, ReadLine would never see the end of output after the program exits.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  // Closing the input comes first because the end of input is what ends an automation run; waiting
  // before that could block. After Finish the process is already reaped and must not be waited for
  // again.
  ~Driver() {
    CloseInput();
    if (fromChild_ >= 0) close(fromChild_);
    if (pid_ > 0 && !reaped_) Wait();
  }

  /// Sends one line and returns the one answer line, parsed. A line that is no JSON object, or no
  /// answer, fails the test.
  json Send(const std::string& line) {
    std::string l = line + "\n";
    // The pipe blocks, so a line larger than its capacity goes through as the program reads it. A
    // short count therefore means failure.
    if (write(toChild_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) {
      ADD_FAILURE() << "could not write to the program";
      return json();
    }
    return Answer();
  }
  json Send(const json& command) { return Send(command.dump()); }

  /// Reads one answer line.
  json Answer() {
    std::string line;
    if (!ReadLine(line)) {
      ADD_FAILURE() << "no answer; standard error:\n" << StdErr();
      return json();
    }
    // With exceptions off, bad text yields a discarded value, which the next check reports as a
    // test failure along with the line itself.
    json j = json::parse(line, nullptr, false);
    EXPECT_TRUE(j.is_object() && j.contains("ok")) << "not an answer: " << line;
    return j;
  }

  /// Ends the input and returns the exit code.
  int Finish() {
    CloseInput();
    std::string rest;
    // Reads up to the end of output before waiting, both to catch stray lines and so that the
    // program cannot hang on a full pipe while the test waits for it to exit.
    while (ReadLine(rest))
      ADD_FAILURE() << "unexpected output after the last answer: " << rest;
    return Wait();
  }

  std::string StdErr() const {
    std::ifstream f(errPath_);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

 private:
  void CloseInput() {
    if (toChild_ >= 0) close(toChild_);
    toChild_ = -1;
  }
  // Returns one line without its newline and keeps the rest for the next call: a chunk holding
  // "a\nb" gives "a" and leaves "b" buffered until its newline arrives. Text cut off by the end of
  // output is not returned.
  bool ReadLine(std::string& line) {
    line.clear();
    for (;;) {
      size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      // A guard against a hung program, not a speed check.
      pollfd p{fromChild_, POLLIN, 0};
      // The limit is 120000 ms, two minutes for each wait for data. A timeout (0) and an error
      // (-1) both end as "no line".
      if (poll(&p, 1, 120000) <= 0) return false;
      char chunk[4096];
      ssize_t n = read(fromChild_, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    // A run ended by a signal gives 128 plus its number, as shells do: SIGKILL (9) becomes 137, so
    // a crash can never pass for exit code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string errPath_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int toChild_ = -1, fromChild_ = -1;
  std::string buffer_;
};

// The probe object of that name in a "find" answer (null json when missing).
json Object(const json& findAnswer, const std::string& name) {
  for (const json& o : findAnswer.value("objects", json::array()))
    if (o.value("name", "") == name) return o;
  ADD_FAILURE() << "no object named " << name << " in " << findAnswer.dump();
  return json();
}

// Takes `xy` in the form of an object's "screen" answer, so a found position can be passed
// straight back as input.
json Pointer(const char* phase, const json& xy) {
  return {{"cmd", "pointer"}, {"phase", phase}, {"x", xy[0]}, {"y", xy[1]}};
}

const json kStep = {{"cmd", "step"}, {"frames", 1}};
const json kLoadProbe = {{"cmd", "load"}, {"index", 900}};
// The game first plays its own start-up (a new player is taken into the first level behind a
// transition); three seconds see it through.
const json kSettle = {{"cmd", "wait"}, {"seconds", 3}};

// Lets the game start, opens the probe scene and forgets what start-up logged and played.
// Returns the frame count at which the probe scene opened.
long long OpenProbe(Driver& d) {
  d.Send(kSettle);
  json scene = d.Send(kLoadProbe);
  EXPECT_EQ(scene["name"], "AutomationProbe");
  // Reading the logs and haptics also empties them, so what a test reads later comes from its own
  // actions.
  d.Send({{"cmd", "logs"}});
  d.Send({{"cmd", "haptics"}});
  // Stepping zero frames reads the frame counter without advancing the game.
  return d.Send({{"cmd", "step"}, {"frames", 0}})["frame"].get<long long>();
}

// The parameter chooses the input path: true runs the program with --touch, false with the mouse.
class PressDragRelease : public ::testing::TestWithParam<bool> {};

TEST_P(PressDragRelease, CarriesTheCardOntoTheSlotAndReportsEveryStep) {
  const bool touch = GetParam();
  TempDir dir;
  std::vector<std::string> args = {"--automation"};
  if (touch) args.push_back("--touch");
  Driver d(dir, args);
  const long long f0 = OpenProbe(d);
  json found = d.Send({{"cmd", "find"}, {"type", "AutomationProbe"}});
  ASSERT_TRUE(found["ok"].get<bool>());
  json card = Object(found, "ProbeCard"), slot = Object(found, "ProbeSlot");
  EXPECT_EQ(card["rect"], json({200.0, 300.0, 200.0, 200.0}));
  EXPECT_EQ(card["fields"]["followsPointer"], true);
  json from = card["screen"], to = slot["screen"];

  // A pointer command only hands over input, and the step after it runs the frame that sees it.
  // Down, two moves and up thus fall on frames f0 + 1 to f0 + 4, which the log check below relies
  // on.
  EXPECT_EQ(d.Send(Pointer("down", from)), json({{"ok", true}}));
  json stepped = d.Send(kStep);
  EXPECT_EQ(stepped["frame"], f0 + 1);
  // A point between card and slot. The two moves make the two drags counted below, and the first
  // of them also begins the drag, hence the log line at frame 2.
  d.Send(Pointer("move", json({500, 900})));
  d.Send(kStep);
  d.Send(Pointer("move", to));
  d.Send(kStep);
  d.Send(Pointer("up", to));
  d.Send(kStep);

  found = d.Send({{"cmd", "find"}, {"type", "AutomationProbe"}});
  card = Object(found, "ProbeCard");
  slot = Object(found, "ProbeSlot");
  EXPECT_EQ(card["screen"], to) << "the card followed the pointer";
  EXPECT_EQ(card["fields"]["downs"], 1);
  EXPECT_EQ(card["fields"]["ups"], 1);
  EXPECT_EQ(card["fields"]["drags"], 2);
  EXPECT_EQ(card["fields"]["isDragging"], false);
  EXPECT_EQ(slot["fields"]["drops"], 1);
  EXPECT_EQ(slot["fields"]["lastDropped"], "ProbeCard");

  json logs = d.Send({{"cmd", "logs"}});
  json expected = json::array();
  // Frames are relative to the opening of the probe scene. The order inside frame 4 is part of the
  // check: up, then drop, then end of drag.
  for (auto [frame, text] :
       std::vector<std::pair<int, std::string>>{{1, "Probe ProbeCard down"},
                                                {2, "Probe ProbeCard begin drag"},
                                                {4, "Probe ProbeCard up"},
                                                {4, "Probe ProbeSlot drop ProbeCard"},
                                                {4, "Probe ProbeCard end drag"}})
    expected.push_back({{"level", "info"}, {"text", text}, {"frame", f0 + frame}});
  EXPECT_EQ(logs["lines"], expected);
  EXPECT_EQ(d.Send({{"cmd", "logs"}})["lines"], json::array()) << "only lines since the last call";
  EXPECT_NE(d.StdErr().find("Probe ProbeCard down"), std::string::npos) << "logs go to stderr too";
  EXPECT_EQ(d.Send({{"cmd", "scene"}})["index"], 900) << "nothing left the probe scene";
  EXPECT_EQ(d.Send({{"cmd", "quit"}}), json({{"ok", true}}));
  EXPECT_EQ(d.Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, PressDragRelease, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Touch" : "Mouse"; });

TEST(Automation, ButtonsAreFoundByNameAndATapPressesThem) {
  TempDir dir;
  Driver d(dir, {"--automation"});
  OpenProbe(d);
  json buttons = d.Send({{"cmd", "find"}, {"type", "Button"}});
  json button = Object(buttons, "ProbeButton");
  EXPECT_EQ(button["fields"]["interactable"], true);
  // Down and up at the same point with no move between them make a tap and not a drag.
  d.Send(Pointer("down", button["screen"]));
  d.Send(kStep);
  d.Send(Pointer("up", button["screen"]));
  d.Send(kStep);
  json lines = d.Send({{"cmd", "logs"}})["lines"];
  // Exactly one line proves that a tap presses once; start-up lines are already gone through
  // OpenProbe.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["level"], "error");
  // `rfind` with position 0 matches only at the start of the text, so whatever follows the prefix
  // is left open.
  EXPECT_EQ(lines[0]["text"].get<std::string>().rfind("Probe Button Pressed ", 0), 0u);
  EXPECT_EQ(d.Send({{"cmd", "haptics"}})["played"], json({"selection"}));
  EXPECT_EQ(d.Send({{"cmd", "haptics"}})["played"], json::array());
  // The 3D marker ahead of the camera shows at the centre of the screen.
  json marker = Object(d.Send({{"cmd", "find"}, {"type", "AutomationProbe"}}), "ProbeMarker");
  ASSERT_TRUE(marker["screen"].is_array());
  // 540 and 960 are the middle of a screen of 1080 by 1920 logical pixels.
  EXPECT_NEAR(marker["screen"][0].get<double>(), 540, 1e-3);
  EXPECT_NEAR(marker["screen"][1].get<double>(), 960, 1e-3);
  // An object in the 3D world answers with a screen point only; the card on the canvas has a
  // rectangle too.
  EXPECT_FALSE(marker.contains("rect"));
  EXPECT_EQ(d.Finish(), 0) << "the end of input ends the run";
}

TEST(Automation, WaitRunsFramesUntilTheTimeHasPassed) {
  TempDir dir;
  Driver d(dir, {"--automation", "--dt", "0.05"});
  json a = d.Send({{"cmd", "wait"}, {"seconds", 0.85}});
  // 0.85 s at 0.05 s a frame is 17 frames. Getting 17 and not 18 also shows that rounding in the
  // summed time adds no extra frame.
  EXPECT_EQ(a["frame"], 17);
  EXPECT_NEAR(a["time"].get<double>(), 0.85, 1e-5);
  // A wait of zero seconds and a step of zero frames are both accepted and run nothing, so the
  // counter stays at 17.
  a = d.Send({{"cmd", "wait"}, {"seconds", 0}});
  EXPECT_EQ(a["frame"], 17);
  a = d.Send({{"cmd", "step"}, {"frames", 0}});
  EXPECT_EQ(a["frame"], 17);
  EXPECT_EQ(d.Finish(), 0);
}

// A session that exercises the seeded random source, a key, a tap and a drag.
std::vector<json> Session() {
  // The first tap has a frame between down and up, while the second sends both before the same
  // frame, so the recording must keep several events per frame in order. The drag starts at 300,
  // 400, inside the card's rectangle.
  return {kSettle,
          kLoadProbe,
          {{"cmd", "pointer"}, {"phase", "down"}, {"x", 540}, {"y", 1700}},
          kStep,
          {{"cmd", "pointer"}, {"phase", "up"}, {"x", 540}, {"y", 1700}},
          {{"cmd", "step"}, {"frames", 3}},
          {{"cmd", "pointer"}, {"phase", "down"}, {"x", 540}, {"y", 1700}},
          {{"cmd", "pointer"}, {"phase", "up"}, {"x", 540}, {"y", 1700}},
          {{"cmd", "key"}, {"phase", "down"}, {"key", "C"}},
          {{"cmd", "step"}, {"frames", 2}},
          {{"cmd", "key"}, {"phase", "up"}, {"key", "C"}},
          {{"cmd", "scroll"}, {"delta", 1}},
          {{"cmd", "pointer"}, {"phase", "down"}, {"x", 300}, {"y", 400}},
          kStep,
          {{"cmd", "pointer"}, {"phase", "move"}, {"x", 800}, {"y", 1400}},
          {{"cmd", "wait"}, {"seconds", 0.5}},
          {{"cmd", "pointer"}, {"phase", "up"}, {"x", 800}, {"y", 1400}},
          {{"cmd", "step"}, {"frames", 5}}};
}

// Every file of a folder with its contents, by name.
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  // A folder that cannot be opened gives an empty map instead of an exception.
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream f(entry.path(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    // Relative names let the save folders of two runs be compared although their own names differ.
    out[fs::relative(entry.path(), folder).string()] = s.str();
  }
  return out;
}

// The state of a run at one frame, gathered by Read so that a live run and its replay can be
// compared part by part.
struct Outcome {
  json logs, found, values;
  long long frame = 0;
};

// None of these commands runs a frame, so all the parts describe the same moment. The logs are
// handed out only once, so a second Read would not return them again.
Outcome Read(Driver& d) {
  Outcome o;
  o.logs = d.Send({{"cmd", "logs"}})["lines"];
  o.found = d.Send({{"cmd", "find"}, {"type", "AutomationProbe"}})["objects"];
  o.values = d.Send({{"cmd", "values"}})["values"];
  o.frame = d.Send({{"cmd", "step"}, {"frames", 0}})["frame"].get<long long>();
  return o;
}

TEST(Automation, ARecordedSessionReplaysFrameForFrame) {
  TempDir dir;
  const std::string record = dir / "session.jsonl";
  Outcome live;
  {
    // The inner scope ends this run before the replay starts, and its save folder "live" keeps the
    // two saves apart.
    Driver d(dir, {"--automation", "--seed", "7", "--record", record}, "live");
    for (const json& c : Session())
      EXPECT_TRUE(d.Send(c)["ok"].get<bool>()) << c.dump();
    live = Read(d);
    d.Send({{"cmd", "quit"}});
    EXPECT_EQ(d.Finish(), 0);
  }
  // These two checks make sure that the session did something: without log lines and a completed
  // drop, two idle runs would compare equal and prove nothing.
  ASSERT_GE(live.logs.size(), 6u) << live.logs.dump();
  // Read keeps only the array of objects, so it is wrapped again into the shape of a "find" answer
  // that Object expects.
  EXPECT_EQ(Object(json{{"objects", live.found}}, "ProbeSlot")["fields"]["drops"], 1);

  // The replay runs the same frames with no live input at all.
  Outcome replayed;
  {
    Driver d(dir, {"--automation", "--seed", "7", "--replay", record}, "replayed");
    // Advances in one command exactly as many frames as the live run had counted, so both are read
    // at the same frame.
    json a = d.Send({{"cmd", "step"}, {"frames", live.frame}});
    EXPECT_EQ(a["frame"], live.frame);
    replayed = Read(d);
    EXPECT_EQ(d.Finish(), 0);
    EXPECT_EQ(d.StdErr().find("replay:"), std::string::npos) << d.StdErr();
  }
  EXPECT_EQ(replayed.logs, live.logs);
  EXPECT_EQ(replayed.found, live.found);
  EXPECT_EQ(replayed.values, live.values);
  EXPECT_EQ(Files(dir / "replayed"), Files(dir / "live")) << "the same save file";

  // Without --automation the replay plays to the recorded end by itself.
  Driver plain(dir, {"--replay", record, "--seed", "7"}, "plain");
  // Finish closes the input at once and sends nothing, so the recording alone has to carry this
  // run to its end.
  EXPECT_EQ(plain.Finish(), 0);
  std::string err = plain.StdErr();
  // Without automation there is no "logs" command to ask, so standard error is searched instead.
  // This checks that each text is present, not its order or frame.
  for (const json& l : live.logs)
    EXPECT_NE(err.find(l["text"].get<std::string>()), std::string::npos) << l.dump();

  // Another seed rolls other numbers: the rolls really come from the seeded source.
  Outcome other;
  {
    // Replays the same recorded input, so the seed is the only thing that differs from the live
    // run.
    Driver d(dir, {"--automation", "--seed", "8", "--replay", record}, "other");
    d.Send({{"cmd", "step"}, {"frames", live.frame}});
    other = Read(d);
    d.Finish();
  }
  EXPECT_NE(other.logs, live.logs);
}

struct BadLine {
  std::string line;
  std::string error;  // a part of the expected error text
};

TEST(Automation, MalformedInputIsAnsweredAndTheRunGoesOn) {
  // Close pairs pin down which check answers. 1e12 is written as a floating-point number and fails
  // as no whole number, while 100000000000 is an integer and fails on its range. The 600,000
  // brackets are still parsed and refused for not being an object, but the 2,097,152 spaces (2 <<
  // 20) are refused for their length alone.
  const std::vector<BadLine> cases = {
      {"garbage", "not valid JSON"},
      {"", "not valid JSON"},
      {"[1, 2]", "one JSON object"},
      {"42", "one JSON object"},
      {"{}", "missing \"cmd\""},
      {R"({"cmd": 5})", "missing \"cmd\""},
      {R"({"cmd": "dance"})", "unknown command 'dance'"},
      {R"({"cmd": "step", "frames": -1})", "step takes"},
      {R"({"cmd": "step", "frames": 1.5})", "whole number"},
      {R"({"cmd": "step", "frames": 1e12})", "whole number"},
      {R"({"cmd": "step", "frames": 100000000000})", "step takes"},
      {R"({"cmd": "wait"})", "seconds"},
      {R"({"cmd": "wait", "seconds": -2})", "wait takes"},
      {R"({"cmd": "wait", "seconds": 1e300})", "wait takes"},
      {R"({"cmd": "pointer", "phase": "sideways", "x": 1, "y": 1})", "phase"},
      {R"({"cmd": "pointer", "phase": "down", "x": "left", "y": 1})", "\"x\" and \"y\""},
      {R"({"cmd": "pointer", "phase": "down", "x": 1e30, "y": 1})", "\"x\" and \"y\""},
      {R"({"cmd": "touches", "points": "all"})", "points"},
      {R"({"cmd": "touches", "points": [{"id": 0, "x": 1}]})", "each touch needs"},
      {R"({"cmd": "touches", "points": [3]})", "each touch is an object"},
      {R"({"cmd": "touches", "points": [{"id": -4, "x": 1, "y": 1}]})", "touch ids"},
      {R"({"cmd": "touches", "points": [{"id": 1, "x": 1, "y": 1}, {"id": 1, "x": 2, "y": 2}]})",
       "share id 1"},
      {R"({"cmd": "key", "phase": "down"})", "\"key\""},
      {R"({"cmd": "key", "phase": "held", "key": "C"})", "phase"},
      {R"({"cmd": "scroll", "delta": "up"})", "delta"},
      {R"({"cmd": "find"})", "needs a \"type\""},
      {R"({"cmd": "find", "type": "NoSuchThing"})", "unknown type 'NoSuchThing'"},
      {R"({"cmd": "load", "index": 12345})", "no scene has build index 12345"},
      {R"({"cmd": "load", "index": "home"})", "whole-number"},
      {R"({"cmd": "screenshot"})", "path"},
      {R"({"cmd": "screenshot", "path": "/tmp/never.png"})", "no renderer"},
      {"{\"cmd\": \"\xff\xfe\"}", "not valid JSON"},
      {std::string(300000, '[') + std::string(300000, ']'), "one JSON object"},
      {std::string(2 << 20, ' '), "too long"},
  };
  TempDir dir;
  Driver d(dir, {"--automation"});
  // All cases share one running program, so a line that crashed it or put the answers out of step
  // would also fail the cases after it. The messages show 80 characters at most because some lines
  // are huge.
  for (const BadLine& c : cases) {
    json a = d.Send(c.line);
    EXPECT_EQ(a["ok"], false) << c.line.substr(0, 80);
    std::string error = a.value("error", "");
    EXPECT_NE(error.find(c.error), std::string::npos)
        << c.line.substr(0, 80) << " answered " << error;
  }
  json scene = d.Send({{"cmd", "scene"}});
  EXPECT_EQ(scene["ok"], true);
  // Still the first scene: no frame has run, and neither refused "load" changed anything.
  EXPECT_EQ(scene["index"], 0);
  // A step without "frames" runs one frame, so the counter reads 1 only if nothing before it
  // advanced the game.
  EXPECT_EQ(d.Send({{"cmd", "step"}})["frame"], 1) << "the bad lines ran no frames";
  EXPECT_EQ(d.Finish(), 0);
}

}  // namespace
