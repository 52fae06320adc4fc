// A named flag that outlives every scene: tutorial done, a pack unlocked, ...
#pragma once

#include <functional>
#include <string>

#include "content/Listeners.hpp"

/// Created by the `ValueRegistry` of the game run and never moved, so scene fields may hold a plain
/// `SharedBool*`. Its name is its identity in the save file.
class SharedBool {
 public:
  explicit SharedBool(std::string name, bool value = false)
      : name_(std::move(name)), value_(value) {}
  SharedBool(const SharedBool&) = delete;
  SharedBool& operator=(const SharedBool&) = delete;

  /// The authored name, unique among the run's shared values.
  const std::string& name() const { return name_; }
  bool Value() const { return value_; }
  /// Sets the flag and tells every listener, on every call, also when the flag is unchanged.
  void SetValue(bool v);
  /// Adds a change listener (called with the new flag); with an `owner`, it ends when that
  /// object or component is destroyed. Returns an id for `RemoveListener`.
  int AddListener(std::function<void(bool)> fn, const engine::Tracked* owner = nullptr) {
    return listeners_.Add(std::move(fn), owner);
  }
  void RemoveListener(int id) { listeners_.Remove(id); }
  size_t listenerCount() const { return listeners_.count(); }

 private:
  std::string name_;
  bool value_;
  Listeners<bool> listeners_;
};

// Scenes may be built without some value (a test scene, say); these read false and write nothing
// then.
inline bool ValueOf(const SharedBool* v) {
  return v && v->Value();
}
inline void Set(SharedBool* v, bool value) {
  if (v) v->SetValue(value);
}
