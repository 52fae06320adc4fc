// A set of a level: the characters shown together in the tray.
#pragma once

#include <vector>

#include "content/NpcData.hpp"

struct OrderSequence {
  /// The set's characters, in tray order.
  std::vector<NpcData> Datas;
};
