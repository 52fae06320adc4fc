// The style of a pack's level scene.
#pragma once

/// Fixed values. Figures get the `Pack_1` animator controller for pack_1 and `Pack_2` for every
/// other value; figures settling in a pack_2 level turn around first.
enum class WorldType { pack_1 = 0, pack_2 = 1, pack_3 = 2, pack_4 = 3 };

/// "pack_1" .. "pack_4".
const char* WorldTypeName(WorldType t);
