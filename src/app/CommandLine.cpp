/*
 * Turns the program's arguments into a CommandLine and holds the help text. ParseCommandLine walks
 * the arguments once from left to right, and an option that takes a value also consumes what
 * follows it. The first bad option ends the walk with an empty result and the reason in error.
 * When an option with a required value is repeated, the last one wins.
 */
#include "app/CommandLine.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/PlayDays.hpp"

namespace {

// Succeeds only when the entire text is a decimal number: 12 passes, while 12x and an empty text
// fail and leave out unchanged.
bool ParseLong(const char* s, long& out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (!s[0] || *end) return false;
  out = v;
  return true;
}

// Same whole-text rule as ParseLong. strtof also reads forms such as 1e-2, inf and nan, so limits
// are up to the caller.
bool ParseFloat(const char* s, float& out) {
  char* end = nullptr;
  float v = std::strtof(s, &end);
  if (!s[0] || *end) return false;
  out = v;
  return true;
}

}  // namespace

// The defaults quoted here are plain text, so a changed default has to be changed here too.
std::string UsageText() {
  return "Usage: placecards [options]\n"
         "\n"
         "Plays Placecards. Without --headless the game opens a window.\n"
         "\n"
         "  --headless            run without a window\n"
         "  --frames N            headless: run N frames, then exit 0\n"
         "  --dt S                seconds per frame when headless (default 0.016667)\n"
         "  --seed N              seed of the random source (default 1)\n"
         "  --automation          headless: read JSON commands on standard input\n"
         "  --touch               the device reports touch support\n"
         "  --save-dir DIR        where progress and settings are kept\n"
         "  --data DIR            the content folder (default: the installed data)\n"
         "  --record FILE         write the input commands to FILE\n"
         "  --replay FILE         play back input commands from FILE\n"
         "  --validate [DIR]      check the content and exit (1 when it has problems)\n"
         "  --window WxH          window size in pixels (default 540x960); headless, the\n"
         "                        screen's shape (412x915: a 1080 x 2398 logical screen)\n"
         "  --fullscreen          start full screen\n"
         "  --screenshot-after S FILE   save a PNG of the frame after S seconds\n"
         "  --daily-date DATE     play the daily puzzle of DATE (YYYY-MM-DD), not today's\n"
         "  --print-daily DATE    print the daily puzzle of DATE as a level file and exit\n"
         "  --help                show this text\n"
         "  --version             show the version\n";
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
  CommandLine c;
  // Steps i onto the value, so the loop does not then read it as an option. A value may itself
  // start with a dash: --save-dir --touch names a directory called --touch. With nothing left it
  // sets error and returns null, and the caller must stop.
  auto need = [&](int& i, const char* flag) -> const char* {
    if (i + 1 >= argc) {
      error = std::string(flag) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = nullptr;
    if (a == "--headless") {
      c.headless = true;
    } else if (a == "--automation") {
      c.automation = true;
    } else if (a == "--touch") {
      c.touch = true;
    } else if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "--fullscreen") {
      c.fullscreen = true;
    } else if (a == "--validate") {
      c.validate = true;
      // The folder is optional, so the next argument is taken only when it does not start with a
      // dash; in --validate --touch the second stays an option of its own.
      if (i + 1 < argc && argv[i + 1][0] != '-') c.validateDir = argv[++i];
    } else if (a == "--frames") {
      if (!(v = need(i, "--frames"))) return std::nullopt;
      if (!ParseLong(v, c.frames) || c.frames < 0) {
        error = "--frames takes a whole number of frames, 0 or more";
        return std::nullopt;
      }
    } else if (a == "--dt") {
      if (!(v = need(i, "--dt"))) return std::nullopt;
      // Written as a negated range so that nan, for which both comparisons are false, is refused
      // too.
      if (!ParseFloat(v, c.dt) || !(c.dt > 0 && c.dt <= 1)) {
        error = "--dt takes seconds per frame, above 0 and at most 1";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!(v = need(i, "--seed"))) return std::nullopt;
      // Read as a signed number first, so that -1 is refused instead of turning into a huge
      // unsigned seed.
      long s = 0;
      if (!ParseLong(v, s) || s < 0) {
        error = "--seed takes a whole number, 0 or more";
        return std::nullopt;
      }
      c.seed = static_cast<unsigned>(s);
    } else if (a == "--save-dir") {
      if (!(v = need(i, "--save-dir"))) return std::nullopt;
      c.saveDir = v;
    } else if (a == "--data") {
      if (!(v = need(i, "--data"))) return std::nullopt;
      c.dataDir = v;
    } else if (a == "--record") {
      if (!(v = need(i, "--record"))) return std::nullopt;
      c.record = v;
    } else if (a == "--replay") {
      if (!(v = need(i, "--replay"))) return std::nullopt;
      c.replay = v;
    } else if (a == "--window") {
      if (!(v = need(i, "--window"))) return std::nullopt;
      int w = 0, h = 0;
      char x = 0;
      // All three conversions must succeed: 540x960 gives 540, x and 960, while 540x gives only
      // two. Spaces before the x are refused, because %c reads the space itself as the separator.
      if (std::sscanf(v, "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 64 || h < 64) {
        error = "--window takes WIDTHxHEIGHT in pixels, for example 540x960";
        return std::nullopt;
      }
      c.windowWidth = w;
      c.windowHeight = h;
    } else if (a == "--daily-date" || a == "--print-daily") {
      if (!(v = need(i, a.c_str()))) return std::nullopt;
      const int day = PlayDays::Parse(v);
      // A negative day marks text that is not an accepted date, so day 0 is still valid. Both
      // options share this check, and the name in a picks the field to set.
      if (day < 0) {
        error = a + " takes a date written YYYY-MM-DD, for example 2026-12-25";
        return std::nullopt;
      }
      (a == "--daily-date" ? c.dailyDate : c.printDaily) = day;
    } else if (a == "--screenshot-after") {
      // Two values follow this option, so need, which takes one, is not used. With i at 3 the
      // values are arguments 4 and 5, argc must be at least 6, and i then moves to 5.
      if (i + 2 >= argc || !ParseFloat(argv[i + 1], c.screenshotAfter) || c.screenshotAfter < 0) {
        error = "--screenshot-after takes SECONDS and a FILE";
        return std::nullopt;
      }
      c.screenshotFile = argv[i + 2];
      i += 2;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  // Options are checked one by one, not against each other: --frames without --headless is
  // returned as given.
  return c;
}
