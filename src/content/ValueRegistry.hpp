// Every shared value and event of one game run, by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/SharedBool.hpp"
#include "content/SharedEvent.hpp"
#include "content/SharedInt.hpp"

/// Owned by the game run (not by a scene); the objects it creates keep their address until it is
/// destroyed. Ints, bools and events share one name space: two objects never share a name.
class ValueRegistry {
 public:
  /// A new integer starting at `value`; null when the name is empty or already taken.
  SharedInt* AddInt(const std::string& name, int value = 0);
  /// A new flag starting at `value`; null when the name is empty or already taken.
  SharedBool* AddBool(const std::string& name, bool value = false);
  /// A new event; null when the name is empty or already taken.
  SharedEvent* AddEvent(const std::string& name);

  /// The object of that name and kind, or null.
  SharedInt* FindInt(const std::string& name) const;
  SharedBool* FindBool(const std::string& name) const;
  SharedEvent* FindEvent(const std::string& name) const;
  /// Whether any object (of any kind) has this name.
  bool Has(const std::string& name) const;

  /// In creation order.
  const std::vector<std::unique_ptr<SharedInt>>& ints() const { return ints_; }
  const std::vector<std::unique_ptr<SharedBool>>& bools() const { return bools_; }
  const std::vector<std::unique_ptr<SharedEvent>>& events() const { return events_; }

 private:
  std::vector<std::unique_ptr<SharedInt>> ints_;
  std::vector<std::unique_ptr<SharedBool>> bools_;
  std::vector<std::unique_ptr<SharedEvent>> events_;
};
