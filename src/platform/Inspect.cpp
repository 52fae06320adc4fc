#include "platform/Inspect.hpp"

#include <algorithm>

namespace engine {

namespace {

struct TypeEntry {
  std::string name;
  Inspect::Test is;
  std::vector<Inspect::Writer> writers;
};

// Function-local, so that registrations from other files' start-up find it constructed.
std::vector<TypeEntry>& Registry() {
  static std::vector<TypeEntry> types;
  return types;
}

const TypeEntry* FindType(const std::string& name) {
  for (const TypeEntry& t : Registry())
    if (t.name == name) return &t;
  return nullptr;
}

}  // namespace

int Inspect::Register(const char* name, Test is, Writer write) {
  auto& types = Registry();
  for (TypeEntry& t : types)
    if (t.name == name) {
      if (write) t.writers.push_back(std::move(write));
      return 0;
    }
  TypeEntry e{name, std::move(is), {}};
  if (write) e.writers.push_back(std::move(write));
  types.push_back(std::move(e));
  return 0;
}

bool Inspect::IsKnown(const std::string& typeName) {
  return FindType(typeName) != nullptr;
}

std::vector<std::string> Inspect::TypeNames() {
  std::vector<std::string> out;
  for (const TypeEntry& t : Registry())
    out.push_back(t.name);
  std::sort(out.begin(), out.end());
  return out;
}

bool Inspect::IsA(const Component& c, const std::string& typeName) {
  const TypeEntry* t = FindType(typeName);
  return t && t->is(c);
}

nlohmann::json Inspect::Fields(const Component& c) {
  nlohmann::json out = nlohmann::json::object();
  for (const TypeEntry& t : Registry())
    if (t.is(c))
      for (const Writer& w : t.writers)
        w(c, out);
  return out;
}

nlohmann::json Inspect::ObjectRef(const SceneObject* obj) {
  if (!obj || !obj->life()->alive) return nullptr;
  return {{"id", obj->id()}, {"name", obj->name()}};
}

}  // namespace engine
