#include "content/DataFolder.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

DataFolder::DataFolder(const std::string& dir) {
  std::error_code ec;
  fs::path p = fs::canonical(fs::absolute(dir, ec), ec);
  if (!ec && fs::is_directory(p, ec)) {
    root_ = p.string();
    exists_ = true;
  }
}

std::string DataFolder::Resolve(const std::string& relative, std::string& why) const {
  if (relative.empty()) {
    why = "is an empty path";
    return "";
  }
  // The file system would stop reading the name at a NUL ("01.json\0.png" would open 01.json).
  if (std::any_of(relative.begin(), relative.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    // Built by appending: GCC 12 at -O2 misreads "\"" + ... as an overlapping copy.
    why = std::string(1, '"');
    why.append(relative, 0, relative.find('\0'));
    why.append("...\" holds a NUL or another control character");
    return "";
  }
  const fs::path p(relative);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory() || relative[0] == '\\') {
    why = "\"" + relative + "\" is an absolute path; paths are relative to the data folder";
    return "";
  }
  for (const fs::path& part : p)
    if (part == "..") {
      why = "\"" + relative + "\" leaves the data folder (\"..\")";
      return "";
    }
  if (!exists_) {
    why = "the data folder does not exist";
    return "";
  }
  std::error_code ec;
  const fs::path full = fs::path(root_) / p;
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
