// The preferences store: integers by key, in "prefs.json" of the save folder.
#pragma once

#include <map>
#include <string>

namespace engine {

class Engine;

/// Every set is written to disk at once (see `Storage`). Reads come from memory, loaded when the
/// store is first used and again whenever the save folder changes. A missing file reads as empty;
/// a bad one yields what can be read, is copied aside and logs one error. Any string is a key.
class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.json";

  static Prefs& Of(Engine& e);

  /// The stored integer, or `defaultValue` when the key holds none.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  /// Stores `value` and writes the file, unless the file already holds that very value.
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
  /// Forgets the key and writes the file.
  void DeleteKey(const std::string& key);
  /// Every stored key and value, for tests and automation.
  const std::map<std::string, int>& values() const { return values_; }

 private:
  explicit Prefs(Engine& e) : engine_(&e) {}
  void Reload();
  void Write();
  Engine* engine_;
  bool unwritten_ = false;  // the last write was refused: the file may lag behind memory
  std::map<std::string, int> values_;
};

}  // namespace engine
