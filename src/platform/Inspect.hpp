// Field exposure: a component type declares, beside its code, which of its fields a tester may
// read (the automation's "find" answers with them).
//
// In the component's .cpp, which must define at least one of the class's virtual functions (its
// destructor will do): the linker then keeps the file, and so the declaration, in every program
// that uses the class. A .cpp holding only the declaration may be left out of the program.
//
//   PC_INSPECT(LevelManager, Icons, isGameWin, isGameFail, CanSelectIcons)
//   PC_INSPECT_COMPUTED(LevelManager, "shown", [](const LevelManager& m) {
//     return m.gameObject()->activeSelf();
//   })
//
// `PC_INSPECT(Type)` with no fields still makes the type findable by its name. Each field is
// written under its own name through `ToInspectJson`:
//   bool, whole numbers, float, double (NaN and infinities as null), strings;
//   Vec2, Vec3, Quat, Color as arrays ([x, y], [x, y, z], [x, y, z, w], [r, g, b, a]);
//   enumerations as their number;
//   a scene object, component or transform (pointer or engine::Ref) as {"id": …, "name": …}, or
//   null when unset or destroyed;
//   std::vector of any of these as an array; a ready nlohmann::json as it is.
// Game code adds overloads for its own types in the global namespace, before the macro, e.g.
//   nlohmann::json ToInspectJson(const NpcInfo* npc);      // a character as its Name
//   nlohmann::json ToInspectJson(const SharedInt* value);  // a shared value as its value
// A field of a type with no overload fails to compile, naming the field.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"

namespace engine {

/// The registry of inspectable component types. Filled by the macros while the program starts;
/// read-only afterwards. Type names are the class names as written in code.
class Inspect {
 public:
  using Writer = std::function<void(const Component&, nlohmann::json&)>;
  using Test = std::function<bool(const Component&)>;

  /// Adds `write` to the type called `name` (created on first registration, tested by `is`).
  static int Register(const char* name, Test is, Writer write);
  /// What the macros run while the program starts: `write` is noted with the type's installer,
  /// which registers it as above the first time the registry is read. A player's program never
  /// reads it (only a tester's queries do), so its start-up makes no test or writer of the
  /// hundred and fifty declarations; they are installed in the order they were noted. Returns a
  /// dummy so that the macros can run it at start-up.
  template <class T>
  static int Register(const char* name, void (*write)(const T&, nlohmann::json&)) {
    return Note(name, &Install<T>, reinterpret_cast<void (*)()>(write));
  }

  /// Whether some registration used this type name.
  static bool IsKnown(const std::string& typeName);
  /// Every registered type name, sorted.
  static std::vector<std::string> TypeNames();
  /// Whether `c` is of the named type or derives from it. Unknown names: false.
  static bool IsA(const Component& c, const std::string& typeName);
  /// The exposed fields of `c`: those of every registered type that `c` is (its own and its
  /// bases'), as one JSON object. Empty object when none.
  static nlohmann::json Fields(const Component& c);
  /// {"id": …, "name": …} of an object, or null for a null or destroyed one.
  static nlohmann::json ObjectRef(const SceneObject* obj);

 private:
  using Installer = void (*)(const char* name, void (*write)());
  static int Note(const char* name, Installer install, void (*write)());
  template <class T>
  static void Install(const char* name, void (*raw)()) {
    const auto write = reinterpret_cast<void (*)(const T&, nlohmann::json&)>(raw);
    Register(
        name, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        [write](const Component& c, nlohmann::json& out) {
          write(*dynamic_cast<const T*>(&c), out);
        });
  }
};

// ---- value conversions ----

// Only a real bool: a pointer to a type without its own overload must not read as true.
template <class T, std::enable_if_t<std::is_same_v<T, bool>, int> = 0>
nlohmann::json ToInspectJson(T v) {
  return v;
}
/// A computed entry may build its JSON itself.
inline nlohmann::json ToInspectJson(const nlohmann::json& j) {
  return j;
}
inline nlohmann::json ToInspectJson(const std::string& v) {
  return v;
}
inline nlohmann::json ToInspectJson(const char* v) {
  return v ? nlohmann::json(v) : nlohmann::json();
}
inline nlohmann::json ToInspectJson(double v) {
  return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json();
}
inline nlohmann::json ToInspectJson(float v) {
  return ToInspectJson(static_cast<double>(v));
}
template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
nlohmann::json ToInspectJson(T v) {
  return v;
}
template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
nlohmann::json ToInspectJson(T v) {
  return static_cast<int64_t>(v);
}
inline nlohmann::json ToInspectJson(Vec2 v) {
  return nlohmann::json::array({ToInspectJson(v.x), ToInspectJson(v.y)});
}
inline nlohmann::json ToInspectJson(Vec3 v) {
  return nlohmann::json::array({ToInspectJson(v.x), ToInspectJson(v.y), ToInspectJson(v.z)});
}
inline nlohmann::json ToInspectJson(Quat q) {
  return nlohmann::json::array(
      {ToInspectJson(q.x), ToInspectJson(q.y), ToInspectJson(q.z), ToInspectJson(q.w)});
}
inline nlohmann::json ToInspectJson(Color c) {
  return nlohmann::json::array(
      {ToInspectJson(c.r), ToInspectJson(c.g), ToInspectJson(c.b), ToInspectJson(c.a)});
}
inline nlohmann::json ToInspectJson(const SceneObject* o) {
  return Inspect::ObjectRef(o);
}
inline nlohmann::json ToInspectJson(const Transform* t) {
  return Inspect::ObjectRef(t ? t->gameObject() : nullptr);
}
template <class T, std::enable_if_t<std::is_base_of_v<Component, T>, int> = 0>
nlohmann::json ToInspectJson(const T* c) {
  // A raw pointer may outlive its target; only live components are followed.
  return Inspect::ObjectRef(c && c->life()->alive ? c->gameObject() : nullptr);
}
inline nlohmann::json ToInspectJson(SceneObject* o) {
  return Inspect::ObjectRef(o);
}
inline nlohmann::json ToInspectJson(Transform* t) {
  return ToInspectJson(static_cast<const Transform*>(t));
}
template <class T>
nlohmann::json ToInspectJson(const Ref<T>& r);
template <class T, class A>
nlohmann::json ToInspectJson(const std::vector<T, A>& list);

namespace inspect_detail {
// Unqualified, so that overloads the game declares beside its own types are found too.
template <class V>
nlohmann::json Write(const V& v) {
  return ToInspectJson(v);
}
}  // namespace inspect_detail

template <class T>
nlohmann::json ToInspectJson(const Ref<T>& r) {
  return inspect_detail::Write(r.get());
}
template <class T, class A>
nlohmann::json ToInspectJson(const std::vector<T, A>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& v : list)
    out.push_back(inspect_detail::Write(v));
  return out;
}
inline nlohmann::json ToInspectJson(const std::vector<bool>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (bool v : list)
    out.push_back(v);
  return out;
}

}  // namespace engine

// ---- the declarations ----

#define PC_INSPECT_CAT2(a, b) a##b
#define PC_INSPECT_CAT(a, b) PC_INSPECT_CAT2(a, b)
#define PC_INSPECT_PARENS ()
#define PC_INSPECT_EXPAND(...) \
  PC_INSPECT_EXPAND3(PC_INSPECT_EXPAND3(PC_INSPECT_EXPAND3(PC_INSPECT_EXPAND3(__VA_ARGS__))))
#define PC_INSPECT_EXPAND3(...) \
  PC_INSPECT_EXPAND2(PC_INSPECT_EXPAND2(PC_INSPECT_EXPAND2(PC_INSPECT_EXPAND2(__VA_ARGS__))))
#define PC_INSPECT_EXPAND2(...) \
  PC_INSPECT_EXPAND1(PC_INSPECT_EXPAND1(PC_INSPECT_EXPAND1(PC_INSPECT_EXPAND1(__VA_ARGS__))))
#define PC_INSPECT_EXPAND1(...) __VA_ARGS__
#define PC_INSPECT_FOR_EACH(m, ...) \
  __VA_OPT__(PC_INSPECT_EXPAND(PC_INSPECT_FOR_EACH_STEP(m, __VA_ARGS__)))
#define PC_INSPECT_FOR_EACH_STEP(m, a, ...) \
  m(a) __VA_OPT__(PC_INSPECT_FOR_EACH_AGAIN PC_INSPECT_PARENS(m, __VA_ARGS__))
#define PC_INSPECT_FOR_EACH_AGAIN() PC_INSPECT_FOR_EACH_STEP
#define PC_INSPECT_FIELD(f) pc_out[#f] = ::engine::inspect_detail::Write(pc_obj.f);

/// Makes `Type` findable by its class name and exposes the listed public fields (up to 64).
#define PC_INSPECT(Type, ...)                                                                  \
  [[maybe_unused]] static const int PC_INSPECT_CAT(pc_inspect_, __LINE__) =                    \
      ::engine::Inspect::Register<Type>(#Type, []([[maybe_unused]] const Type& pc_obj,         \
                                                  [[maybe_unused]] ::nlohmann::json& pc_out) { \
        PC_INSPECT_FOR_EACH(PC_INSPECT_FIELD, __VA_ARGS__)                                     \
      });

/// Exposes a computed entry `key` of `Type`: the last argument is a function of `const Type&`
/// returning any value `ToInspectJson` takes.
#define PC_INSPECT_COMPUTED(Type, key, ...)                                                       \
  [[maybe_unused]] static const int PC_INSPECT_CAT(pc_inspect_, __LINE__) =                       \
      ::engine::Inspect::Register<Type>(#Type, [](const Type& pc_obj, ::nlohmann::json& pc_out) { \
        pc_out[key] = ::engine::inspect_detail::Write((__VA_ARGS__)(pc_obj));                     \
      });
