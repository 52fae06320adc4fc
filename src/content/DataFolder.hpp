// The content folder, and the one way to turn a path written in content into a file in it.
#pragma once

#include <string>

/// Paths in content are relative to the data folder and stay inside it: an absolute path, a ".."
/// step, or a link that leads out of the folder is refused.
class DataFolder {
 public:
  /// `dir` may be relative to the working folder; it is made absolute and canonical.
  explicit DataFolder(const std::string& dir);

  /// Whether the folder exists.
  bool exists() const { return exists_; }
  /// The folder, absolute and canonical ("" when it does not exist).
  const std::string& root() const { return root_; }

  /// The absolute path of the existing regular file `relative` names, or "" with `why` saying
  /// what is wrong ("does not exist", "leaves the data folder", ...).
  std::string Resolve(const std::string& relative, std::string& why) const;

  /// Whether a picture string names a PNG file (else it names a picture the game draws).
  static bool IsPictureFile(const std::string& picture);

  /// The data/ folder of the checkout the game was built from: where the game and its tools look
  /// when no folder is given. Only this file's build knows the path, so a checkout in another
  /// place compiles everything else to the same objects (and the compiler cache finds them).
  static const char* BuiltIn();

 private:
  std::string root_;
  bool exists_ = false;
};
