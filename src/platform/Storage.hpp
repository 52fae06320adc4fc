// The save folder: JSON files read whole and replaced atomically, for preferences and saves.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Engine;

/// One folder of small JSON files. With no folder (the default in headless runs and tests),
/// nothing touches the disk: reads find no file and writes succeed at once.
///
/// Every write is atomic: a uniquely named temporary file "<name>.tmp-..." in the same folder is
/// written, flushed and synced, renamed over the old file, then the folder is synced. A crash at
/// any point leaves either the old file or the new one, never a mix; leftover temporary files are
/// swept when the folder is set. File names are the services' own; keys inside files are data.
class Storage {
 public:
  /// The steps of a write, in order, as the fault hook sees them.
  enum class WriteStep { kTempWritten, kTempSynced, kRenamed, kFolderSynced };

  /// The outcome of reading one file.
  struct ReadResult {
    /// kMissing: no such file, the only "nothing saved yet". kCorrupt: something is there but it
    /// holds no readable document (bad JSON, a folder, a FIFO, a device, too big). kUnreadable:
    /// a file is there but could not be opened or read (permissions, an I/O error): it may hold
    /// the player's progress, so it is left as it is.
    enum class Status { kMissing, kOk, kCorrupt, kUnreadable };
    Status status = Status::kMissing;
    /// The parsed document (kOk), or null.
    nlohmann::json doc;
    /// Why the file could not be read (kCorrupt, kUnreadable), for the log.
    std::string problem;
  };

  /// Far above any real save or preferences file; a bigger one is damaged.
  static constexpr long long kMaxFileBytes = 1 << 20;

  static Storage& Of(Engine& e);

  /// Uses `folder` from now on (created when missing; "" = no disk), sweeps leftover temporary
  /// files there and tells the services that read files to read them again.
  void SetFolder(const std::string& folder);
  const std::string& folder() const { return folder_; }
  bool hasFolder() const { return !folder_.empty(); }
  /// The player's data folder when none is given, the one the window and the browser use:
  /// $XDG_DATA_HOME/Placecards/Placecards, else $HOME/.local/share/Placecards/Placecards, else ""
  /// (no disk); in the browser "/save", the folder web/pre.js keeps in IndexedDB.
  static std::string DefaultFolder();

  /// Reads and parses `fileName` in the folder. Only a regular file of at most `kMaxFileBytes`
  /// is read; it is opened so that nothing (a FIFO, a device) can block the game.
  ReadResult Read(const std::string& fileName) const;
  /// Replaces `fileName` with `doc` atomically. False (after logging one error) when the disk
  /// refused, or at once when the file is kept as it is for this session (`Keep`); the old file
  /// is then untouched.
  bool Write(const std::string& fileName, const nlohmann::json& doc);
  /// Sets a bad file aside as "<name>.corrupt-<UTC time>" (unique) and returns that path, or ""
  /// when there was nothing to keep. A regular file within the size limit is copied (it stays in
  /// place until the next write replaces it); anything else (a folder, a FIFO, a link to a device,
  /// a huge file) is moved aside, since it holds nothing the game could read.
  std::string KeepAside(const std::string& fileName);
  /// From now on, for this session, `fileName` is never written over (an unreadable save may
  /// still hold the player's progress).
  void Keep(const std::string& fileName);
  bool isKept(const std::string& fileName) const;

  /// What the player should be told about the save folder (a short line for the home screen),
  /// or "" when all is well. Set when a file could not be read, was damaged, or a write failed.
  const std::string& notice() const { return notice_; }
  void SetNotice(const std::string& text) { notice_ = text; }
  /// The notice, which is then cleared (each one is shown once).
  std::string TakeNotice() { return std::exchange(notice_, std::string()); }
  /// Reads `fileName` as an object of keyed values, handing each entry to `take`, which returns
  /// false for a value it cannot hold (the entry is then skipped). A missing file reads as empty.
  /// An unreadable file, one that is no object, or one with a value `take` refused is copied
  /// aside and logged once as "<what>: <path> is damaged (...)", the first refused key named as
  /// "\"<key>\"<refusal>". True when the file was damaged: the caller should write back what it
  /// took, so the damage is reported once rather than at every start. `take` lives for the call.
  bool ReadEntries(
      const std::string& fileName, const std::string& what, const std::string& refusal,
      const std::function<bool(const std::string& key, const nlohmann::json& value)>& take);
  /// True when `v` is a whole number that fits an int (the type the services store).
  static bool FitsInt(const nlohmann::json& v);

  /// Called with the file's path after every successful write (the web build syncs its store).
  void SetAfterWrite(std::function<void(const std::string& path)> hook) {
    afterWrite_ = std::move(hook);
  }
  /// For tests: called after each step of a write with the temporary file's path; returning
  /// false stops the write right there, as if the program had died (nothing is cleaned up).
  void SetFaultHook(std::function<bool(WriteStep, const std::string& tempPath)> hook) {
    faultHook_ = std::move(hook);
  }
  /// Called after every `SetFolder`; the preferences and the save file reload through this.
  /// Returns an id for `RemoveFolderListener`.
  int AddFolderListener(std::function<void()> fn);
  void RemoveFolderListener(int id);

  /// Temporary files swept by the last `SetFolder`.
  int sweptFiles() const { return swept_; }

 private:
  explicit Storage(Engine& e) : engine_(&e) {}
  std::string PathOf(const std::string& fileName) const;
  Engine* engine_;
  std::string folder_;
  std::function<void(const std::string&)> afterWrite_;
  std::function<bool(WriteStep, const std::string&)> faultHook_;
  std::vector<std::pair<int, std::function<void()>>> folderListeners_;
  int nextListener_ = 1;
  int swept_ = 0;
  unsigned tempCounter_ = 0;
  std::vector<std::string> kept_;
  std::string notice_;
};

}  // namespace engine
