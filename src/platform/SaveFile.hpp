// The save file: typed values (integer, boolean) by key, in "save.json" of the save folder.
#pragma once

#include <map>
#include <string>

namespace engine {

class Engine;

/// Every save is written to disk at once (see `Storage`). Loads come from memory, read when the
/// save file is first used and again whenever the save folder changes. A key holds one value of
/// one type: loading it as the other type yields the default. A missing file reads as empty; a
/// truncated, corrupt or wrongly typed one yields what can be read, is copied aside and logs one
/// error. Any string is a key.
class SaveFile {
 public:
  static constexpr const char* kFileName = "save.json";

  static SaveFile& Of(Engine& e);

  /// The stored integer, or `defaultValue` when the key holds none.
  int LoadInt(const std::string& key, int defaultValue) const;
  /// The stored flag, or `defaultValue` when the key holds none.
  bool LoadBool(const std::string& key, bool defaultValue) const;
  /// Stores the value (replacing one of the other type) and writes the file, unless the file
  /// already holds that very value.
  void SaveInt(const std::string& key, int value);
  void SaveBool(const std::string& key, bool value);
  /// Drops `key` (of either type) and writes the file; nothing when it holds no value.
  void Forget(const std::string& key);
  /// While one is alive, saves change the values in memory only; when the outermost one ends,
  /// everything saved meanwhile reaches the file in one write. A result that spans several values
  /// (a won level: its number, the pack's counter, the stars and the reward) is then on disk as a
  /// whole or not at all, whenever the game is killed.
  class Batch {
   public:
    explicit Batch(Engine& e);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SaveFile* file_;
  };

  bool HasKey(const std::string& key) const {
    return ints_.count(key) > 0 || bools_.count(key) > 0;
  }
  const std::map<std::string, int>& ints() const { return ints_; }
  const std::map<std::string, bool>& bools() const { return bools_; }

 private:
  explicit SaveFile(Engine& e) : engine_(&e) {}
  void Reload();
  void Write();
  Engine* engine_;
  bool unwritten_ = false;  // the last write was refused: the file may lag behind memory
  int batches_ = 0;
  bool batchDirty_ = false;
  std::map<std::string, int> ints_;
  std::map<std::string, bool> bools_;
};

}  // namespace engine
