// A named integer that outlives every scene: coins, stars, the pack and level being played, ...
#pragma once

#include <functional>
#include <string>

#include "content/Listeners.hpp"

/// Created by the `ValueRegistry` of the game run and never moved, so scene fields may hold a plain
/// `SharedInt*`. Its name is its identity in the save file.
class SharedInt {
 public:
  explicit SharedInt(std::string name, int value = 0) : name_(std::move(name)), value_(value) {}
  SharedInt(const SharedInt&) = delete;
  SharedInt& operator=(const SharedInt&) = delete;

  /// The authored name, unique among the run's shared values.
  const std::string& name() const { return name_; }
  int Value() const { return value_; }
  /// Sets the value and tells every listener, on every call, also when the value is unchanged.
  void SetValue(int v);
  /// Adds a change listener (called with the new value); with an `owner`, it ends when that
  /// object or component is destroyed. Returns an id for `RemoveListener`.
  int AddListener(std::function<void(int)> fn, const engine::Tracked* owner = nullptr) {
    return listeners_.Add(std::move(fn), owner);
  }
  void RemoveListener(int id) { listeners_.Remove(id); }
  size_t listenerCount() const { return listeners_.count(); }

 private:
  std::string name_;
  int value_;
  Listeners<int> listeners_;
};

// Scenes may be built without some value (a test scene, say); these read 0 and write nothing then.
inline int ValueOf(const SharedInt* v) {
  return v ? v->Value() : 0;
}
inline void Set(SharedInt* v, int value) {
  if (v) v->SetValue(value);
}
