/*
 * Keeps a table of component type names, each with a type test and the writers that put its fields
 * into JSON. Registrations noted at start-up wait in a queue until something next reads the table,
 * which installs them first. Field queries run the writers of every entry whose test passes, so a
 * component also gets its bases' fields.
 */
#include "platform/Inspect.hpp"

#include <algorithm>

namespace engine {

namespace {

struct TypeEntry {
  std::string name;
  Inspect::Test is;
  std::vector<Inspect::Writer> writers;
};

// Function-local, so that registrations from other files' start-up find them constructed.
std::vector<TypeEntry>& Types() {
  static std::vector<TypeEntry> types;
  return types;
}

// The name stays a bare pointer until installation, so it must live that long; `write` has lost
// its type, and only the matching `install` can restore it.
struct Noted {
  const char* name;
  void (*install)(const char*, void (*)());
  void (*write)();
};

std::vector<Noted>& NotedAtStart() {
  static std::vector<Noted> noted;
  return noted;
}

// The registry, with what the program's start noted installed first.
std::vector<TypeEntry>& Registry() {
  std::vector<Noted>& noted = NotedAtStart();
  if (!noted.empty()) {
    // Taken out first: each installer registers, which reads the registry again.
    std::vector<Noted> installing;
    installing.swap(noted);
    for (const Noted& n : installing)
      n.install(n.name, n.write);
  }
  return Types();
}

// The result points into the vector, so use it before another type is registered.
const TypeEntry* FindType(const std::string& name) {
  for (const TypeEntry& t : Registry())
    if (t.name == name) return &t;
  return nullptr;
}

}  // namespace

int Inspect::Note(const char* name, Installer install, void (*write)()) {
  NotedAtStart().push_back({name, install, write});
  return 0;
}

int Inspect::Register(const char* name, Test is, Writer write) {
  auto& types = Registry();
  for (TypeEntry& t : types)
    if (t.name == name) {
      // A repeated name keeps the first test and drops the new one, so several declarations for
      // one type share an entry.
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
  // Writers run in registration order; when two assign the same key, the later value stays.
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
