// One level of a pack's level strip: its number, its best stars, locked or next to play.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class LevelStrip;

/// Made by the strip from its `TilePrefab`, filled by `Show`. A tap on an unlocked tile asks the
/// strip to start its level; a locked tile swallows the tap.
class LevelTile : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  /// The level's index in its pack (the tile shows it plus 1).
  int Level = 0;
  /// Best stars won on the level, 0..3.
  int Stars = 0;
  /// Not reached yet on the road: cannot be started.
  bool Locked = false;
  /// The road's next level: the tile stands out.
  bool Next = false;
  engine::Ref<engine::Text> Number;
  /// The three star pictures, first star first.
  std::vector<engine::Ref<engine::Image>> StarImages;
  /// Earned and missed star pictures.
  std::string Star = "icon:star", StarInactive = "icon:star_empty";
  /// The tile's background: `Plain` normally, `NextLook` for the road's next level.
  engine::Ref<engine::Image> Background;
  std::string Plain = "card", NextLook = "button_green";
  /// The lock mark over a locked tile.
  engine::Ref<engine::SceneObject> Lock;
  /// Set by the strip.
  engine::Ref<::LevelStrip> LevelStrip;

  /// Fills the tile for level `level` (index from 0).
  void Show(int level, int stars, bool locked, bool next);
  /// The tile's button: starts the level through the strip, unless it is locked.
  void Pressed();
};
