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

  /// Reads the existing regular file `relative` names into `text`, with what Resolve checks. False
  /// when Resolve would refuse it (`why` says why, in its words) or when it cannot be read (`why`
  /// empty). In the browser it is one look a file where Resolve and a read are two.
  bool Read(const std::string& relative, std::string& text, std::string& why) const;

  /// Whether a picture string names a PNG file (else it names a picture the game draws).
  static bool IsPictureFile(const std::string& picture);

  /// The data/ folder of the checkout the game was built from: where the game and its tools look
  /// when no folder is given. Only this file's build knows the path, so a checkout in another
  /// place compiles everything else to the same objects (and the compiler cache finds them).
  static const char* BuiltIn();

 private:
  // The checks made on the path's text alone; false with `why` set when it is refused.
  bool Acceptable(const std::string& relative, std::string& why) const;

  std::string root_;
  bool exists_ = false;
};
