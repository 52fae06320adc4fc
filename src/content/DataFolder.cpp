#include "content/DataFolder.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/FileText.hpp"

namespace fs = std::filesystem;

DataFolder::DataFolder(const std::string& dir) {
  std::error_code ec;
  fs::path p = fs::canonical(fs::absolute(dir, ec), ec);
  if (!ec && fs::is_directory(p, ec)) {
    root_ = p.string();
    exists_ = true;
  }
}

bool DataFolder::Acceptable(const std::string& relative, std::string& why) const {
  if (relative.empty()) {
    why = "is an empty path";
    return false;
  }
  // The file system would stop reading the name at a NUL ("01.json\0.png" would open 01.json).
  if (std::any_of(relative.begin(), relative.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    // Built by appending: GCC 12 at -O2 misreads "\"" + ... as an overlapping copy.
    why = std::string(1, '"');
    why.append(relative, 0, relative.find('\0'));
    why.append("...\" holds a NUL or another control character");
    return false;
  }
  if (relative[0] == '/' || relative[0] == '\\') {
    why = "\"" + relative + "\" is an absolute path; paths are relative to the data folder";
    return false;
  }
  // A ".." step anywhere, between slashes or at either end.
  for (size_t from = 0; from <= relative.size();) {
    size_t to = relative.find('/', from);
    if (to == std::string::npos) to = relative.size();
    if (to - from == 2 && relative.compare(from, 2, "..") == 0) {
      why = "\"" + relative + "\" leaves the data folder (\"..\")";
      return false;
    }
    from = to + 1;
  }
  if (!exists_) {
    why = "the data folder does not exist";
    return false;
  }
  return true;
}

std::string DataFolder::Resolve(const std::string& relative, std::string& why) const {
  if (!Acceptable(relative, why)) return "";
  std::error_code ec;
  const fs::path full = fs::path(root_) / fs::path(relative);
  // One look at the file answers both whether it exists and whether it is a file (through any
  // link, as the file's real place would): each is a call out to the page in the browser.
  const fs::file_status status = fs::status(full, ec);
  if (!fs::exists(status)) {
    why = "\"" + relative + "\" does not exist";
    return "";
  }
#ifdef __EMSCRIPTEN__
  // In the browser the data folder is the game's preloaded package, which holds no links (the
  // packager copies what a link points to), and every step of resolving one is a call out to the
  // page: the path is where the file is.
  const fs::path real = full.lexically_normal();
#else
  // A link inside the folder may point anywhere; what counts is where the file really is.
  const fs::path real = fs::canonical(full, ec);
#endif
  const fs::path root(root_);
  if (ec || std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end()) {
    why = "\"" + relative + "\" leads out of the data folder through a link";
    return "";
  }
  if (!fs::is_regular_file(status)) {
    why = "\"" + relative + "\" is not a file";
    return "";
  }
  return real.string();
}

bool DataFolder::Read(const std::string& relative, std::string& text, std::string& why) const {
  text.clear();
  why.clear();
#ifdef __EMSCRIPTEN__
  // The preloaded package holds only files and folders, and no links (see Resolve): opening the
  // file is the one look that says whether it exists, and reading a folder fails as a folder.
  // Each look is a walk of the path in the page's file system, so the path is walked once.
  if (!Acceptable(relative, why)) return false;
  const std::string path = root_ + "/" + relative;
  switch (engine::ReadFileAt(path, text)) {
    case engine::FileRead::kRead:
      return true;
    case engine::FileRead::kMissing:
      why = "\"" + relative + "\" does not exist";
      return false;
    case engine::FileRead::kFolder:
      why = "\"" + relative + "\" is not a file";
      return false;
    case engine::FileRead::kFailed:
      return false;
  }
  return false;
#else
  // Elsewhere a path may be a link, a pipe or a device: Resolve looks before anything is opened.
  const std::string path = Resolve(relative, why);
  if (path.empty()) return false;
  return engine::ReadWholeFile(path, text);
#endif
}

bool DataFolder::IsPictureFile(const std::string& picture) {
  if (picture.size() < 4) return false;
  std::string ext = picture.substr(picture.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

const char* DataFolder::BuiltIn() {
  return PLACECARDS_DATA_DIR;
}
