// Whether the scenery lets the player see the seats: the box each scenery kind takes up, and the
// line from the player's camera down to a seat.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

/// Sight lines of a level file. Stateless.
class SightLine {
 public:
  /// An axis-aligned box in level space (world units).
  struct Box {
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
  };

  /// Where the player's camera sits relative to the seat it frames (world units): the level
  /// camera's follow offset, looking down from above and from the -z side.
  static constexpr double kCameraY = 12, kCameraZ = -10.5;
  /// How high a seated figure's head is above its hold point (world units): the figure must show
  /// too, not only the seat.
  static constexpr double kHeadHeight = 0.8;

  /// The space a scenery item of the level file takes up (its `kind`, `position`, `rotation` yaw
  /// in degrees and `scale`): one box per solid part, a little larger than the art draws it. An
  /// unknown kind gets the art's fallback box of one unit.
  static std::vector<Box> BoxesOf(const nlohmann::json& item);

  /// Whether `box` crosses the line from the camera framing the seat at (`seatX`, `seatZ`) to
  /// the point `height` world units above that seat.
  static bool Hides(const Box& box, double seatX, double seatZ, double height);

  /// Whether the item would hide any of the level's `seats` (seat objects of a level file) or
  /// the figure seated there. A seat's own group item (its `table`) never counts: the seat is on
  /// it.
  static bool HidesAnySeat(const nlohmann::json& item, const nlohmann::json& seats);

  /// One line per seat of the level file that an item hides ("s1 behind the umbrella at
  /// (0, -2)"); empty when the player sees every seat. Only items of `kinds` count; empty counts
  /// every item.
  static std::vector<std::string> HiddenSeats(const nlohmann::json& level,
                                              const std::set<std::string>& kinds = {});
};
