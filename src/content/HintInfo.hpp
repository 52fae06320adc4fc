// One hint line's text and the characters it is about.
#pragma once

#include <string>
#include <vector>

class NpcInfo;

struct HintInfo {
  /// Shown unchanged on the hint line.
  std::string Hint;
  /// The characters the hint is about (owned by the run's content). Empty: solved at the first
  /// right placement made while the line is shown.
  std::vector<const NpcInfo*> RefId;
};
