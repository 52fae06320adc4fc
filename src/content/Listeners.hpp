// A list of callbacks that a shared value or event calls, each optionally tied to an owner.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Ref.hpp"

/// Callbacks called in the order they were added. A listener tied to an owner (a scene object or
/// component) is dropped once that owner is gone, so a scene's wiring ends with its scene.
/// Listeners added while notifying are first called at the next notification; one removed while
/// notifying is not called again.
template <class... Args>
class Listeners {
 public:
  using Fn = std::function<void(Args...)>;

  /// Adds `fn`; `owner` null keeps it until `Remove`. Returns an id for `Remove` (never 0).
  int Add(Fn fn, const engine::Tracked* owner = nullptr) {
    entries_.push_back(
        {nextId_, std::move(fn), owner ? owner->life() : engine::LifeToken{}, owner != nullptr});
    return nextId_++;
  }
  /// Removes the listener with this id; unknown ids are ignored.
  void Remove(int id) {
    for (auto& e : entries_)
      if (e.id == id) e.id = 0;
    if (depth_ == 0) Compact();
  }
  /// Calls every live listener with `args`.
  void Notify(Args... args) {
    ++depth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (entries_[i].id == 0) continue;
      if (entries_[i].owned && !(entries_[i].owner && entries_[i].owner->alive)) {
        entries_[i].id = 0;
        continue;
      }
      // Copied: the callback may add listeners, which can move the list.
      Fn fn = entries_[i].fn;
      fn(args...);
    }
    if (--depth_ == 0) Compact();
  }
  /// Listeners still registered whose owner (if any) lives.
  size_t count() const {
    size_t c = 0;
    for (auto& e : entries_)
      if (e.id != 0 && (!e.owned || (e.owner && e.owner->alive))) ++c;
    return c;
  }

 private:
  struct Entry {
    int id;
    Fn fn;
    engine::LifeToken owner;
    bool owned;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) {
      return e.id == 0 || (e.owned && !(e.owner && e.owner->alive));
    });
  }
  std::vector<Entry> entries_;
  int nextId_ = 1;
  int depth_ = 0;
};
