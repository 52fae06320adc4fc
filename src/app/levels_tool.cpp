// placecards-levels: the level tool. `check` proves that every level's hints lead to exactly
// its own placement; `generate` proposes a new level for an author to edit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "app/AsSeenCheck.hpp"
#include "content/ContentLoader.hpp"
#include "content/DataFolder.hpp"
#include "content/GameContent.hpp"
#include "puzzle/LevelChecker.hpp"
#include "puzzle/LevelGenerator.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* kUsage =
    "Usage:\n"
    "  placecards-levels check [--data DIR] [--quiet] [--hints-only] [LEVEL.json ...]\n"
    "      Checks the given level files, or every level of the catalogue. For each set (or\n"
    "      the whole level, when all is shown at once) it counts the placements the hints\n"
    "      allow, and expects exactly one: the CorrectSlots. It lists hints the answer does\n"
    "      not need. Then, unless --hints-only, it looks at the level as the game shows it\n"
    "      (the as-seen rules). Exits 1 when a level is broken.\n"
    "  placecards-levels generate --size N [--sets K] [--all-at-once] [--spare S]\n"
    "                            [--style pack_1..pack_4] [--seed N] [--cast id,id,...]\n"
    "                            [--data DIR] [--out FILE]\n"
    "      Proposes a level of N characters in K sets with S empty seats that passes check\n"
    "      (the as-seen rules too: when a seed's level does not read as meant, the next seeds\n"
    "      are tried, up to 60), and writes it to FILE (or standard output). The same seed\n"
    "      gives the same level.\n";

// On failure `error` says why and `out` keeps its old value, because the parser throws before the
// assignment.
bool ReadJson(const fs::path& path, json& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path.string();
    return false;
  }
  try {
    out = json::parse(in);
  } catch (const json::exception& e) {
    error = path.string() + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  return true;
}

// Fills `cast` with display names by character id. A character without a "Name" is shown by its
// id, and a repeated id takes the last name read. The first malformed entry stops the reading, so
// after a false return `cast` may be partly filled.
bool ReadCast(const fs::path& data, CharacterNames& cast, std::string& error) {
  json j;
  if (!ReadJson(data / "characters.json", j, error)) return false;
  if (!j.contains("characters") || !j["characters"].is_array()) {
    error = "characters.json: \"characters\" must be a list";
    return false;
  }
  for (const auto& c : j["characters"]) {
    if (!c.is_object() || !c.contains("id") || !c["id"].is_string()) {
      error = "characters.json: every character needs an \"id\"";
      return false;
    }
    cast[c["id"].get<std::string>()] = c.value("Name", c["id"].get<std::string>());
  }
  return true;
}

// Gives "1 level" but "0 levels" and "2 levels"; it suits only words that take a plain s.
std::string Plural(int n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Checks each file in two stages: LevelChecker looks at the hints, then AsSeenCheck looks at the
// level inside the loaded content, and its findings join the same report. The result is 1 as soon
// as anything counts as broken; notes are tallied for the summary but do not change the exit code.
int Check(const fs::path& data, std::vector<std::string> files, bool quiet, bool hintsOnly) {
  CharacterNames cast;
  std::string error;
  if (!ReadCast(data, cast, error)) {
    std::fprintf(stderr, "placecards-levels: %s\n", error.c_str());
    return 1;
  }
  int broken = 0, notes = 0;
  // The game's own scene shows each level for the as-seen rules: the catalogue's levels where
  // the catalogue puts them, other files as a first pack of their own.
  std::vector<std::pair<int, int>> where;
  // Remembered before the catalogue fills `files`, since afterwards an empty list can no longer
  // tell the two modes apart, and the choice of loader below depends on it.
  const bool catalogued = files.empty();
  if (files.empty()) {
    json catalogue;
    if (!ReadJson(data / "catalogue.json", catalogue, error)) {
      std::fprintf(stderr, "placecards-levels: %s\n", error.c_str());
      return 1;
    }
    // Holds canonical paths, so a catalogue entry and a file found on disk match even when the
    // same path is spelled differently.
    std::set<fs::path> listed;
    const json packs = catalogue.value("AllPacks", json::array());
    for (size_t p = 0; p < packs.size(); ++p) {
      const json list = packs[p].value("LevelsList", json::array());
      for (size_t i = 0; i < list.size(); ++i) {
        const json& l = list[i];
        // Entries that are not strings are skipped but still use up their index, so `where` keeps
        // the true pack and level positions in the catalogue. It grows in step with `files`, and
        // the loop below pairs the two by index.
        if (l.is_string()) {
          where.push_back({static_cast<int>(p), static_cast<int>(i)});
          files.push_back((data / l.get<std::string>()).string());
          listed.insert(fs::weakly_canonical(data / l.get<std::string>()));
        }
      }
    }
    // A level file the catalogue forgets is never played.
    if (fs::is_directory(data / "levels"))
      for (const auto& e : fs::recursive_directory_iterator(data / "levels"))
        if (e.is_regular_file() && e.path().extension() == ".json" &&
            !listed.count(fs::weakly_canonical(e.path()))) {
          std::printf("%s: note: not in the catalogue, never played\n", e.path().c_str());
          ++notes;
        }
  }
  std::vector<std::string> problems;
  std::unique_ptr<GameContent> content;
  // Nothing is loaded here: `content` stays null, which also switches off the as-seen stage for
  // each level below.
  if (hintsOnly) {
  } else if (catalogued) {
    content = ContentLoader::Load(data.string(), problems);
  } else {
    std::vector<fs::path> paths(files.begin(), files.end());
    // Files named on the command line all belong to pack 0, numbered in the order they were given.
    content = AsSeenCheck::LoadWith(data, paths, problems);
    for (int i = 0; i < static_cast<int>(files.size()); ++i)
      where.push_back({0, i});
  }
  for (const auto& p : problems)
    std::printf("error: the game cannot show the levels: %s\n", p.c_str());
  // Content that fails to load counts as one broken item of its own, so the tool exits with 1 even
  // if every level's hints hold, and the broken count can exceed the number of levels.
  if (!content && !hintsOnly) ++broken;
  for (size_t index = 0; index < files.size(); ++index) {
    const std::string& file = files[index];
    json level;
    // Shows a path relative to the data folder where it can: with data "/d", "/d/levels/a.json"
    // becomes "levels/a.json". A file outside that folder gives an empty path or one starting with
    // "..", and is then shown as it was given.
    std::string shown = fs::path(file).lexically_relative(data).string();
    if (shown.empty() || shown.rfind("..", 0) == 0) shown = file;
    if (!ReadJson(file, level, error)) {
      std::printf("%s: error: %s\n", shown.c_str(), error.c_str());
      // An unreadable file is counted and passed over, so the remaining levels still get their
      // report.
      ++broken;
      continue;
    }
    LevelReport rep = LevelChecker::Check(level, shown, cast);
    // Only a level whose hints hold is worth looking at.
    if (rep.ok() && content && index < where.size())
      for (const auto& seen :
           AsSeenCheck::Check(*content, where[index].first, where[index].second, level))
        rep.errors.push_back(seen);
    std::ostringstream line;
    line << shown << ": " << (rep.setBySet ? "set by set" : "all at once") << ", "
         << Plural(rep.characters, "character") << ", " << Plural(rep.sets, "set") << ", "
         << Plural(rep.hints, "hint");
    for (const auto& p : rep.puzzles) {
      // Sets are numbered from zero in the report and from one in the output.
      line << (rep.setBySet ? "; set " + std::to_string(p.set + 1) + ": " : "; ");
      // A count that has reached kSolutionCap is printed as a lower bound, not as an exact number.
      line << (p.solutions >= LevelChecker::kSolutionCap ? "at least " : "")
           << Plural(p.solutions, "solution");
    }
    std::printf("%s%s\n", line.str().c_str(), rep.ok() ? "" : "  BROKEN");
    for (const auto& e : rep.errors)
      std::printf("  error: %s\n", e.c_str());
    for (const auto& p : rep.puzzles)
      for (const auto& r : p.redundant) {
        // The temporary string behind c_str() lives until the whole printf statement ends, so the
        // pointer stays valid for the call.
        std::printf("  redundant%s: \"%s\"\n",
                    rep.setBySet ? (" in set " + std::to_string(p.set + 1)).c_str() : "",
                    r.c_str());
        ++notes;
      }
    // Quiet mode leaves these warnings out of the note count as well; redundant hints are still
    // printed and counted.
    if (!quiet)
      for (const auto& w : rep.warnings) {
        std::printf("  note: %s\n", w.c_str());
        ++notes;
      }
    if (!rep.ok()) ++broken;
  }
  std::printf("%s checked: %d broken, %s\n",
              Plural(static_cast<int>(files.size()), "level").c_str(), broken,
              Plural(notes, "note").c_str());
  return broken ? 1 : 0;
}

// Level files stay readable: short objects and lists of numbers on one line.
std::string Pretty(const nlohmann::ordered_json& j, int indent) {
  // Lists of plain values stay on one line at any length. Other values do so only when their text
  // plus the indent is under 96 characters and they have fewer than 9 members: 60 characters at
  // indent 4 fit, 93 do not. The rest get one member per line, each written by a recursive call
  // two spaces deeper.
  std::string flat = j.dump();
  bool scalars = j.is_array() &&
                 std::all_of(j.begin(), j.end(), [](const auto& v) { return v.is_primitive(); });
  if (j.is_primitive() || scalars || (flat.size() + indent < 96 && j.size() < 9)) {
    if (j.is_primitive() || j.empty()) return flat;
    // nlohmann writes {"a":1}; a space after each colon and comma reads better.
    std::string out;
    // Tracks whether the scan is inside a quoted text, so punctuation there gets no extra space:
    // {"a":"x:y","b":2} becomes {"a": "x:y", "b": 2}.
    bool inString = false;
    for (size_t i = 0; i < flat.size(); ++i) {
      char c = flat[i];
      out += c;
      if (c == '"' && (i == 0 || flat[i - 1] != '\\')) inString = !inString;
      if (!inString && (c == ':' || c == ',')) out += ' ';
    }
    return out;
  }
  std::string pad(indent + 2, ' '), out = j.is_array() ? "[\n" : "{\n";
  size_t n = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++n) {
    out += pad;
    // The key is dumped as a JSON string of its own so that quotes and backslashes in it are
    // escaped.
    if (j.is_object()) out += nlohmann::ordered_json(it.key()).dump() + ": ";
    out += Pretty(*it, indent + 2);
    out += n + 1 < j.size() ? ",\n" : "\n";
  }
  return out + std::string(indent, ' ') + (j.is_array() ? "]" : "}");
}

// Proposes a level for `options` that passes the hint check and the as-seen rules (see
// `AsSeenCheck::Propose`), saying on standard error which seed it took, or what the last seed's
// level broke when none would do.
bool GenerateAsSeen(const fs::path& data, const GenerateOptions& options,
                    const CharacterNames& cast, nlohmann::ordered_json& out) {
  AsSeenCheck::Proposal p;
  if (AsSeenCheck::Propose(data, options, cast, AsSeenCheck::kSeedsTried, p)) {
    // When the level came from a later seed, the skipped range ends just before it: starting at 5
    // and succeeding at 8 reports seeds 5 to 7. The message goes to standard error because
    // standard output may be carrying the level itself.
    if (p.seed != options.seed)
      std::fprintf(stderr,
                   "placecards-levels: seeds %u to %u gave levels that do not read as meant; "
                   "this is seed %u\n",
                   options.seed, p.seed - 1, p.seed);
    out = std::move(p.level);
    return true;
  }
  // A failure without findings has only an error text to show; with findings, the last level tried
  // is explained line by line.
  if (p.findings.empty()) {
    std::fprintf(stderr, "placecards-levels: %s\n", p.error.c_str());
    return false;
  }
  std::fprintf(stderr,
               "placecards-levels: no level of seeds %u to %u reads as its hints mean on the "
               "screen; the last one:\n",
               options.seed, options.seed + AsSeenCheck::kSeedsTried - 1);
  for (const auto& f : p.findings)
    std::fprintf(stderr, "  %s\n", f.c_str());
  std::fprintf(stderr, "Try other options (more spare seats, another style) or another seed.\n");
  return false;
}

// Succeeds only when the whole text is one decimal number: "12" passes, while "12x" and an empty
// text fail. A minus sign is accepted here, so the caller must check the range.
bool ParseInt(const char* s, long& out) {
  char* end = nullptr;
  out = std::strtol(s, &end, 10);
  return s[0] && !*end;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "help") {
    // Help that was asked for goes to standard output with exit code 0; a call without a command
    // is an error, with the same text on standard error and exit code 2.
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  std::string command = argv[1];
  fs::path data = DataFolder::BuiltIn();
  bool quiet = false, hintsOnly = false;
  std::vector<std::string> files;
  GenerateOptions options;
  std::string out, castList;
  // Lets `generate` insist on an explicit --size instead of quietly using the default in
  // `options`.
  bool sizeGiven = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current option and advances `i` through the captured reference,
    // so the loop does not read the value as an option. A missing value ends the program.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "placecards-levels: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    // Reads the option's value through `value` and accepts both bounds; anything else ends the
    // program with exit code 2.
    auto number = [&](long lo, long hi) {
      long v = 0;
      const char* s = value();
      if (!ParseInt(s, v) || v < lo || v > hi) {
        std::fprintf(stderr, "placecards-levels: %s wants a whole number from %ld to %ld\n",
                     a.c_str(), lo, hi);
        std::exit(2);
      }
      return v;
    };
    if (a == "--data") {
      data = value();
    } else if (command == "check" && a == "--quiet") {
      quiet = true;
    } else if (command == "check" && a == "--hints-only") {
      hintsOnly = true;
    } else if (command == "generate" && a == "--size") {
      options.characters = static_cast<int>(number(1, 24));
      sizeGiven = true;
    } else if (command == "generate" && a == "--sets") {
      options.sets = static_cast<int>(number(1, 24));
    } else if (command == "generate" && a == "--spare") {
      options.spareSeats = static_cast<int>(number(0, 6));
    } else if (command == "generate" && a == "--seed") {
      options.seed = static_cast<uint32_t>(number(0, 4294967295L));
    } else if (command == "generate" && a == "--style") {
      options.style = value();
    } else if (command == "generate" && a == "--all-at-once") {
      options.setBySet = false;
    } else if (command == "generate" && a == "--cast") {
      castList = value();
    } else if (command == "generate" && a == "--out") {
      out = value();
    } else if (command == "check" && !a.empty() && a[0] != '-') {
      // Only `check` takes bare arguments. Under an unknown command, anything other than --data
      // ends in the branch below, before the command itself is looked at.
      files.push_back(a);
    } else {
      std::fprintf(stderr, "placecards-levels: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  if (command == "check") return Check(data, files, quiet, hintsOnly);
  if (command != "generate") {
    std::fprintf(stderr, "placecards-levels: unknown command %s\n%s", command.c_str(), kUsage);
    return 2;
  }
  if (!sizeGiven) {
    std::fprintf(stderr, "placecards-levels: generate needs --size\n");
    return 2;
  }
  CharacterNames cast;
  std::string error;
  if (!ReadCast(data, cast, error)) {
    std::fprintf(stderr, "placecards-levels: %s\n", error.c_str());
    return 1;
  }
  // Empty parts are dropped, so "a,,b" gives two ids; an empty list leaves options.cast as it was.
  // The ids are not compared with `cast` here.
  std::stringstream ids(castList);
  for (std::string id; std::getline(ids, id, ',');)
    if (!id.empty()) options.cast.push_back(id);
  nlohmann::ordered_json level;
  if (!GenerateAsSeen(data, options, cast, level)) return 1;
  std::string text = Pretty(level, 0) + "\n";
  if (out.empty()) {
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  std::ofstream file(out);
  file << text;
  // A stream that failed to open stays failed through the write, so this one test covers a bad
  // path too.
  if (!file) {
    std::fprintf(stderr, "placecards-levels: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
