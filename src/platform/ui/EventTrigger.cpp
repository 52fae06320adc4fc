/*
 * Keeps functions beside their event kinds in one list, in the order added. Handles tells the
 * event system whether a kind is wanted, and Fire runs the functions of that kind.
 */
#include "platform/ui/EventTrigger.hpp"

#include <algorithm>

#include "platform/Inspect.hpp"

namespace engine {

EventTrigger::~EventTrigger() = default;

PC_INSPECT(EventTrigger)

void EventTrigger::Add(EventTriggerType type, Callback fn) {
  if (fn) entries_.emplace_back(type, std::move(fn));
}

void EventTrigger::Add(EventTriggerType type, std::function<void()> fn) {
  // Tested before wrapping, because the wrapping lambda would never count as empty.
  if (fn) entries_.emplace_back(type, [fn = std::move(fn)](PointerEventData&) { fn(); });
}

bool EventTrigger::Handles(EventTriggerType type) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [type](const auto& e) { return e.first == type; });
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& d) {
  // A callback may wire more callbacks; those run from the next event on.
  std::vector<Callback> run;
  // Copies also survive a callback that calls Clear.
  for (const auto& e : entries_)
    if (e.first == type) run.push_back(e.second);
  for (auto& fn : run)
    fn(d);
}

}  // namespace engine
