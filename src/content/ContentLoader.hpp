// Reads and checks the content folder: catalogue.json, characters.json, values.json, levels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.hpp"

/// Every problem is one line "file: where: what is wrong" (file relative to the data folder; where
/// names the pack, level, set, hint or field). Content with any problem is refused as a whole.
class ContentLoader {
 public:
  /// Loads `dataDir`. On success returns the content and leaves `problems` empty; otherwise
  /// returns null with every problem found appended to `problems`. Never throws.
  static std::unique_ptr<GameContent> Load(const std::string& dataDir,
                                           std::vector<std::string>& problems);
  /// Reads one level document (the shape of a level file, made by the generator, say) against
  /// the loaded `content`'s cast into `out`, whose `file` names it in the messages. Returns
  /// whether it is sound; every problem is appended to `problems`.
  static bool ReadLevel(const nlohmann::json& level, GameContent& content, LevelDesc& out,
                        std::vector<std::string>& problems);
  /// Only the problems (empty: the content is sound).
  static std::vector<std::string> Validate(const std::string& dataDir);
  /// One line summing up sound content ("content ok: 2 packs, 6 levels, 8 characters, 31 values").
  static std::string Summary(const GameContent& content);
};

/// The same load in pieces, for a start-up that gives the browser its turn between them: each
/// `Step` reads one piece (values, characters, the catalogue's fields, then each pack's fields and
/// each level file).
/// `Finish(problems)` reads whatever is left and answers as `ContentLoader::Load` does.
class ContentLoading {
 public:
  explicit ContentLoading(const std::string& dataDir);
  ~ContentLoading();
  ContentLoading(const ContentLoading&) = delete;
  ContentLoading& operator=(const ContentLoading&) = delete;

  /// Reads the next piece; false once everything is read (or the folder is missing). Never throws.
  bool Step();
  std::unique_ptr<GameContent> Finish(std::vector<std::string>& problems);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
