// A named event that outlives every scene: a right placement, a camera move, a zoom.
#pragma once

#include <functional>
#include <string>

#include "content/Listeners.hpp"

/// Code raises it; listeners wired by the scenes respond. Created by the `ValueRegistry` of the
/// game run and never moved, so scene fields may hold a plain `SharedEvent*`.
class SharedEvent {
 public:
  explicit SharedEvent(std::string name) : name_(std::move(name)) {}
  SharedEvent(const SharedEvent&) = delete;
  SharedEvent& operator=(const SharedEvent&) = delete;

  const std::string& name() const { return name_; }
  /// Calls every listener, in the order they were added.
  void Raise() { listeners_.Notify(); }
  /// With an `owner`, the listener ends when that object or component is destroyed (so a scene's
  /// wiring ends with its scene). Returns an id for `RemoveListener`.
  int AddListener(std::function<void()> fn, const engine::Tracked* owner = nullptr) {
    return listeners_.Add(std::move(fn), owner);
  }
  void RemoveListener(int id) { listeners_.Remove(id); }
  size_t listenerCount() const { return listeners_.count(); }

 private:
  std::string name_;
  Listeners<> listeners_;
};
