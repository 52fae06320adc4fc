/*
 * Creates and finds the run's shared values by name. Each Add call first asks `Has`, which
 * searches all three lists, so a name held by an integer is refused to a flag or an event too. The
 * objects sit behind `unique_ptr`, so a pointer handed out stays good when its vector grows.
 */
#include "content/ValueRegistry.hpp"

namespace {

// Linear search; since names are unique, the first match is the only one.
template <class T>
T* FindIn(const std::vector<std::unique_ptr<T>>& list, const std::string& name) {
  for (auto& v : list)
    if (v->name() == name) return v.get();
  return nullptr;
}

}  // namespace

SharedInt* ValueRegistry::AddInt(const std::string& name, int value) {
  if (name.empty() || Has(name)) return nullptr;
  ints_.push_back(std::make_unique<SharedInt>(name, value));
  return ints_.back().get();
}

SharedBool* ValueRegistry::AddBool(const std::string& name, bool value) {
  if (name.empty() || Has(name)) return nullptr;
  bools_.push_back(std::make_unique<SharedBool>(name, value));
  return bools_.back().get();
}

SharedEvent* ValueRegistry::AddEvent(const std::string& name) {
  if (name.empty() || Has(name)) return nullptr;
  events_.push_back(std::make_unique<SharedEvent>(name));
  return events_.back().get();
}

SharedInt* ValueRegistry::FindInt(const std::string& name) const {
  return FindIn(ints_, name);
}

SharedBool* ValueRegistry::FindBool(const std::string& name) const {
  return FindIn(bools_, name);
}

SharedEvent* ValueRegistry::FindEvent(const std::string& name) const {
  return FindIn(events_, name);
}

bool ValueRegistry::Has(const std::string& name) const {
  return FindInt(name) || FindBool(name) || FindEvent(name);
}
