// Each level's best stars: what a replay may still add to the stars value, and how saves from
// before levels kept their own stars get theirs.
#pragma once

class LevelListData;
class SharedInt;
struct PackData;

/// Stateless. Reads and writes the per-level values on `PackData::BestStars` (0..3 each); a pack
/// without them (content that keeps none) counts every win whole, as the road always did.
class LevelStars {
 public:
  /// Levels of `pack` already won on the road: its last-played value less one, within 0..n.
  static int Passed(const PackData& pack);
  /// The best stars won on level `level` of `pack` (0 out of range or without a value).
  static int Best(const PackData& pack, int level);
  /// The pack's best stars over all its levels.
  static int PackTotal(const PackData& pack);
  /// A win with `hearts` left on level `level` of `pack`: raises that level's best to `hearts`
  /// (0..3) when it is higher and returns the stars this adds to the stars value: only the part
  /// above the old best, so a replay can add stars but never take any away.
  static int RecordWin(const PackData& pack, int level, int hearts);
  /// A save written before levels kept their own stars: every level passed on the road gets as
  /// its best the stars value shared evenly over the passed levels (rounded down, at most 3), so
  /// the total is unchanged and a replay adds only what beats that share. Runs once: it sets
  /// `shared` to 1 and does nothing while `shared` is not 0. Null `shared`: nothing.
  static void ShareOldStars(const LevelListData& catalogue, const SharedInt* stars,
                            SharedInt* shared);
};
