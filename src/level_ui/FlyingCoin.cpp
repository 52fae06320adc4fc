#include "level_ui/FlyingCoin.hpp"

#include "platform/Inspect.hpp"

PC_INSPECT(FlyingCoin, isReward, ScatterPoint, TargetPoint)
