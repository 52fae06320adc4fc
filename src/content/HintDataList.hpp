// A hint set: the hint lines of one set of a level.
#pragma once

#include <vector>

#include "content/HintInfo.hpp"

struct HintDataList {
  /// One entry per hint line, in display order.
  std::vector<HintInfo> HintInfos;
};
