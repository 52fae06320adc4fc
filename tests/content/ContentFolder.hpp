// A scratch copy of the fixture content that a test may break one file at a time.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/TestPaths.hpp"

namespace content_test {

namespace fs = std::filesystem;

inline fs::path FixtureContent() {
  return fs::path(FixturesDir()) / "content";
}

/// Copies the fixture content into a fresh folder named after `name` and this process (so two
/// test runs at once never share one), removed on destruction.
class ContentFolder {
 public:
  explicit ContentFolder(const std::string& name) {
    std::string clean = name;
    for (char& c : clean)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    root_ = fs::temp_directory_path() /
            ("placecards-content-" + clean + "-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    dir_ = root_ / "data";
    fs::copy(FixtureContent(), dir_, fs::copy_options::recursive);
  }
  ~ContentFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  /// The data folder.
  std::string dir() const { return dir_.string(); }
  /// The folder around it (for files that content must not reach).
  const fs::path& outside() const { return root_; }

  nlohmann::json Read(const std::string& file) const {
    std::ifstream in(dir_ / file);
    return nlohmann::json::parse(in);
  }
  void Write(const std::string& file, const nlohmann::json& doc) const {
    WriteText(file, doc.dump(2));
  }
  void WriteText(const std::string& file, const std::string& text) const {
    fs::create_directories((dir_ / file).parent_path());
    std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc) << text;
  }
  /// Reads `file`, lets `edit` change it, writes it back.
  void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& edit) const {
    nlohmann::json doc = Read(file);
    edit(doc);
    Write(file, doc);
  }

 private:
  fs::path root_;
  fs::path dir_;
};

}  // namespace content_test
