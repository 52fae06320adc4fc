// A list of listeners that an interface element calls (a button's click).
#pragma once

#include <functional>
#include <vector>

namespace engine {

/// Listeners are called in the order they were added. Adding or removing listeners from inside a
/// listener takes effect from the next `Invoke`.
class UiAction {
 public:
  using Listener = std::function<void()>;

  /// Adds a listener; an empty function is ignored.
  void AddListener(Listener fn) {
    if (fn) listeners_.push_back(std::move(fn));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Calls every listener.
  void Invoke() {
    std::vector<Listener> copy = listeners_;
    for (auto& fn : copy)
      fn();
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
