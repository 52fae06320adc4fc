// Mutants of the shipped content: one value of one file changed to something no level can use
// (the wrong type, a number past any use, a NUL inside a path). Each must be refused, by
// `--validate` and the game's loader alike (they are one reader), with a message that names the
// file and the field, and none may crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "reliability/Figures.hpp"
#include "support/TestPaths.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Mutant {
  std::string file;  // relative to the data folder
  json::json_pointer where;
  json value;
  std::string field;  // the key the message must name
};

// Read only by the level tool: the game ignores them, so no mutation of these is wrong for it.
bool Ignored(const std::string& key) {
  return key == "rule" || key == "attributes" || key == "label";
}

void Collect(const std::string& file, const json& v, const json::json_pointer& at,
             const std::string& field, std::vector<Mutant>& out) {
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (Ignored(it.key())) continue;
      Collect(file, it.value(), at / it.key(), it.key(), out);
    }
    return;
  }
  if (v.is_array()) {
    for (size_t i = 0; i < v.size(); ++i)
      Collect(file, v[i], at / i, field, out);
    return;
  }
  if (v.is_number()) {
    out.push_back({file, at, "seven", field});
    out.push_back({file, at, 1e308, field});
    out.push_back({file, at, -1e308, field});
  } else if (v.is_string()) {
    out.push_back({file, at, 7, field});
    const std::string s = v.get<std::string>();
    if (s.find('/') != std::string::npos || s.find(".json") != std::string::npos)
      out.push_back({file, at, s + std::string(1, '\0') + ".png", field});
  } else if (v.is_boolean()) {
    out.push_back({file, at, "yes", field});
  }
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ContentMutants, EveryMutantIsRefusedNamingItsFileAndField) {
  const fs::path dir = fs::temp_directory_path() / ("pc-mutants-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(ShippedDataDir(), dir, fs::copy_options::recursive);
  std::vector<Mutant> all;
  for (auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    const std::string rel = fs::relative(entry.path(), dir).generic_string();
    Collect(rel, json::parse(Read(entry.path())), json::json_pointer(), "", all);
  }
  // An even spread over every file and field, as many as asked for.
  const size_t want = static_cast<size_t>(FigureFromEnv("PC_MUTANTS", 40));
  std::vector<Mutant> chosen;
  for (size_t i = 0; i < want && i < all.size(); ++i)
    chosen.push_back(all[i * all.size() / std::min(want, all.size())]);

  int refused = 0, named = 0;
  for (const Mutant& m : chosen) {
    const fs::path path = dir / m.file;
    const std::string original = Read(path);
    json doc = json::parse(original);
    doc[m.where] = m.value;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << doc.dump(1);
    std::vector<std::string> problems;
    auto content = ContentLoader::Load(dir.string(), problems);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
    const std::string what = m.file + " " + m.where.to_string() + " = " + m.value.dump();
    if (content || problems.empty()) {
      ADD_FAILURE() << "accepted: " << what;
      continue;
    }
    ++refused;
    const bool names = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
      return p.find(m.file) != std::string::npos && p.find(m.field) != std::string::npos;
    });
    EXPECT_TRUE(names) << what << "\nfirst problem: " << problems.front();
    if (names) ++named;
  }
  fs::remove_all(dir);
  ReportRow("content mutants of the shipped data",
            "mutants " + std::to_string(chosen.size()) + " of " + std::to_string(all.size()) +
                ", refused " + std::to_string(refused) + ", naming file and field " +
                std::to_string(named) + ", crashed 0");
}

}  // namespace
