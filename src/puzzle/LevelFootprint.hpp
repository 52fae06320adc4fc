// What a player must see of a level: the space each seat takes up with its furniture, its seated
// figure and the name over it, and the landmarks the level's hints name. The opening view frames
// these, and the level tool's as-seen check measures them.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/LevelDesc.hpp"
#include "platform/Math.hpp"
#include "puzzle/SightLine.hpp"

/// Stateless. Boxes are axis-aligned, in level space (world units).
class LevelFootprint {
 public:
  using Box = SightLine::Box;

  /// The space a seat's model takes up (a seat of a level file: `model`, `position`, `rotation`
  /// yaw), as the art draws it.
  static Box SeatFurniture(const nlohmann::json& seat);
  /// A seat as the player needs to see it: its sitting place and the figure that will sit there.
  static Box SeatSpace(const nlohmann::json& seat);
  /// The seat's space with the name drawn over a seated figure.
  static Box SeatWithName(const nlohmann::json& seat);

  /// The scenery kind a seat feature stands for ("flowers": "flowerbed"); empty for a feature of
  /// the seat itself (the end of a row).
  static std::string FeatureKind(const std::string& feature);
  /// Adds the features and the seat groups a rule (and the rules inside an `all`) names.
  static void Names(const nlohmann::json& rule, std::set<std::string>& features,
                    std::set<std::string>& tables);

  /// A seat or scenery item of `level` as the level file writes it.
  static nlohmann::json SeatJson(const LevelDesc::Seat& seat);
  static nlohmann::json SceneryJson(const LevelDesc::Scenery& item);

  /// Every box the opening view of `level` must show: each seat with its furniture, figure and
  /// name, each seat group (table, bench, sofa), and each landmark a hint names (the items of a
  /// feature's kind, the groups a `table` rule names).
  static std::vector<Box> Framed(const LevelDesc& level);
  /// The corners of those boxes (level space).
  static std::vector<engine::Vec3> FramedCorners(const LevelDesc& level);
};
