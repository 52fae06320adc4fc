// The game's command line: which backend, how long, with which seed, step and folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

/// Everything the command line can ask for. Unset options keep these defaults.
struct CommandLine {
  bool headless = false;
  bool automation = false;
  bool help = false;
  bool version = false;
  bool touch = false;
  bool validate = false;
  std::string validateDir;  // empty: the data folder
  long frames = -1;         // headless: frames to run; -1 until the window exists, then forever
  float dt = 1.0f / 60.0f;  // seconds per frame when running headless
  unsigned seed = 1;
  std::string saveDir;  // empty: the player's data folder
  std::string dataDir;  // empty: the installed data folder
  std::string record;   // file to record input commands to
  std::string replay;   // file to replay input commands from
  std::string screenshotFile;
  float screenshotAfter = -1;
  /// The day (days since 1970-01-01) whose daily puzzle the game plays; -1: today's.
  int dailyDate = -1;
  /// The day whose daily puzzle is printed (then the program ends); -1: none.
  int printDaily = -1;
  bool fullscreen = false;
  int windowWidth = 540, windowHeight = 960;
  std::vector<std::string> rest;
};

/// Parses argv. On a bad or unknown option, returns nothing and sets `error` to a message.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);

/// The text of --help.
std::string UsageText();
