// Everything the game plays for one run: catalogue, cast, shared values, level files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelBuildResult.hpp"
#include "content/LevelDesc.hpp"
#include "content/LevelListData.hpp"
#include "content/LevelSceneValues.hpp"
#include "content/NpcInfo.hpp"
#include "content/PlayModeValues.hpp"
#include "content/ProgressValues.hpp"
#include "content/SharedBoolData.hpp"
#include "content/SharedIntData.hpp"
#include "content/ValueRegistry.hpp"
#include "content/WorldType.hpp"
#include "platform/Engine.hpp"

class SaveManager;

/// Builds one level instance's objects (root, seats with their `Slots`, scenery, walkers) at the
/// scene root and reports each seat id's `Slots` in `result`. Returns the root (null: failed).
using LevelTemplateFactory =
    std::function<engine::SceneObject*(engine::Engine&, const LevelDesc&, LevelBuildResult&)>;
/// Builds one figure of `character` at the scene root (its root carries a `worldicon`).
using FigureTemplateFactory = std::function<engine::SceneObject*(engine::Engine&, const NpcInfo&)>;

/// Made by `ContentLoader::Load` and owned by the app for the whole run; never moved (records
/// point into it). Scenes, and every engine that plays it, must end before it does.
class GameContent {
 public:
  GameContent() = default;
  GameContent(const GameContent&) = delete;
  GameContent& operator=(const GameContent&) = delete;

  /// The data folder it was loaded from (absolute).
  std::string dataDir;
  LevelListData catalogue;
  LevelSceneValues levelScene;
  /// The cast, in file order.
  std::vector<std::unique_ptr<NpcInfo>> characters;
  ValueRegistry values;
  ProgressValues progress;
  /// What the save manager keeps and resets (values.json).
  std::vector<SharedIntData> datas;
  std::vector<SharedBoolData> Booldatas;
  std::vector<SharedIntData> ResettebaleValues;
  /// worldTypes[p] styles the level scene of pack p.
  std::vector<WorldType> worldTypes;
  /// levels[p][l] is the description of `catalogue.AllPacks[p].LevelsList[l]`.
  std::vector<std::vector<LevelDesc>> levels;

  /// A level made by the generator (today's puzzle, a table of the endless table), read like a
  /// level file; no sets while there is none. Replaced by the next one made.
  LevelDesc made;
  /// Values the play modes keep (see `PlayModeValues`).
  PlayModeValues modes;

  /// The character with this id, or null.
  const NpcInfo* FindCharacter(const std::string& id) const;

  /// Makes every `LevelsList` entry a template: each instantiation calls `factory`, then adds and
  /// fills a `LevelData` on the root whose `CorrectSlot`s are that instance's seats.
  void InstallLevelBuilder(LevelTemplateFactory factory);
  /// Makes every character's `CharacterPrefab` call `factory`.
  void InstallFigureBuilder(FigureTemplateFactory factory);
  /// Builds one instance of level `level` of pack `pack` (what its template does), or null when
  /// no builder is installed, the indices are out of range or the builder failed.
  engine::SceneObject* BuildLevel(engine::Engine& e, int pack, int level) const;

  /// A template that builds `made` as it stands when instantiated; empty while there is none.
  engine::Template MadeLevel() const;

  /// Gives a save manager (before it wakes) the lists of what it keeps and resets.
  void AuthorSaveManager(SaveManager& manager) const;

 private:
  engine::SceneObject* BuildDesc(engine::Engine& e, const LevelDesc& desc) const;
  LevelTemplateFactory levelFactory_;
};
