#include "content/LevelDesc.hpp"

const LevelDesc::Seat* LevelDesc::FindSeat(const std::string& id) const {
  for (const Seat& s : seats)
    if (s.id == id) return &s;
  return nullptr;
}
