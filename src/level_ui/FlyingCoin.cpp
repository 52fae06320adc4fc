#include "level_ui/FlyingCoin.hpp"

#include "platform/Inspect.hpp"

PC_INSPECT(FlyingCoin, isReward, ScatterPoint, TargetPoint)

// Out of line, so that this file (and the coin's automation fields) is linked wherever coins are
// made.
FlyingCoin::~FlyingCoin() = default;
