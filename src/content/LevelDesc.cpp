/*
 * Converts a parsed level file into the form the game plays, swapping character ids for pointers
 * through the caller's lookup. The copying overload clones the file and passes it to the moving
 * one, so the conversion is written once.
 */
#include "content/LevelDesc.hpp"

const LevelDesc::Seat* LevelDesc::FindSeat(const std::string& id) const {
  for (const Seat& s : seats)
    if (s.id == id) return &s;
  return nullptr;
}

LevelDesc LevelDesc::Of(const LevelFile& f,
                        const std::function<const NpcInfo*(const std::string& id)>& character) {
  return Of(LevelFile(f), character);
}

LevelDesc LevelDesc::Of(LevelFile&& f,
                        const std::function<const NpcInfo*(const std::string& id)>& character) {
  // An empty id becomes null without reaching the lookup.
  auto find = [&](const std::string& id) -> const NpcInfo* {
    return id.empty() ? nullptr : character(id);
  };
  LevelDesc L;
  // Assigns the shared record part only; the description's file name is not set here and stays
  // empty for the caller to fill.
  static_cast<LevelRecord&>(L) = f;
  L.seats = std::move(f.seats);
  L.scenery = std::move(f.scenery);
  for (auto& w : f.walkers)
    L.walkers.push_back({find(w.character), std::move(w.PathPoints)});
  for (auto& set : f.LevelOrder) {
    std::vector<Placement> placed;
    placed.reserve(set.size());
    for (auto& p : set)
      placed.push_back({find(p.character), std::move(p.seat)});
    L.LevelOrder.push_back(std::move(placed));
  }
  for (auto& set : f.HintOrders) {
    std::vector<Hint> hints;
    hints.reserve(set.size());
    for (auto& h : set) {
      Hint line{std::move(h.text), {}, std::move(h.rule)};
      // With ids "a" and "x" where "x" is unknown, the line keeps just "a".
      for (const auto& who : h.RefId)
        if (const NpcInfo* npc = find(who)) line.RefId.push_back(npc);
      hints.push_back(std::move(line));
    }
    L.HintOrders.push_back(std::move(hints));
  }
  return L;
}
