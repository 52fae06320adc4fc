// One character of a set and the seat where it belongs.
#pragma once

#include "platform/Ref.hpp"

class NpcInfo;
class Slots;  // a level component; content only refers to it

/// In a level instance, `CorrectSlot` is a seat of that same instance.
struct NpcData {
  /// The character (owned by the run's content; never null in loaded content).
  const ::NpcInfo* NpcInfo = nullptr;
  /// The seat where the character belongs; null once that seat's object is destroyed.
  engine::Ref<Slots> CorrectSlot;
};
