// A pack's level strip on the home screen: every level as a numbered tile to replay it.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Template.hpp"

namespace engine {
class CanvasGroup;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class LevelLoader;
class LevelTile;
struct PackData;

/// Opened by the pack list for one unlocked pack (a card's levels button, a release on a finished
/// card, or the return from a replay), and closed by its close button. It opens like the pack
/// panels. Tiles are laid out `Columns` to a row, first level top left; a tile starts its level
/// through the pack list (`LevelLoader::PlayLevel`).
class LevelStrip : public engine::Component {
 public:
  /// Tiles per row, and the distance between two tile centres (logical pixels).
  static constexpr int Columns = 5;
  static constexpr float TileStepX = 160, TileStepY = 215;

  // ---- fields, in declaration order ----

  engine::Ref<engine::CanvasGroup> CanvasGroup;
  /// The body that scales in.
  engine::Ref<engine::SceneObject> Container;
  /// The pack's title, and its best stars over all levels ("17/30").
  engine::Ref<engine::Text> PackName, StarsText;
  /// Parent of the tiles; its position is the first tile's centre.
  engine::Ref<engine::Transform> TileHolder;
  /// The tile template (its root carries a `LevelTile`).
  engine::Template TilePrefab;
  /// The tiles of the open pack, in level order.
  std::vector<engine::Ref<LevelTile>> Tiles;
  /// The pack list; set when the scene is built.
  engine::Ref<::LevelLoader> LevelLoader;
  /// The pack shown, -1 while closed.
  int WorldID = -1;

  /// Fills the strip for `pack` (a new tile per level) and opens it.
  void OpenStrip(const PackData& pack);
  /// Closes the strip at once.
  void DisableAllItems();
  /// A tile's tap: the pack list starts that level of the open pack.
  void TilePressed(int level);
  /// Whether the strip is open.
  bool IsOpen() const;

  void Awake() override;
};
