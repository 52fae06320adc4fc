/*
 * Finds an engine's hooks and builds the usual values function, which reads the registry's
 * integers and flags afresh at each call, keyed by name.
 */
#include "app/AutomationHooks.hpp"

#include "content/ValueRegistry.hpp"

AutomationHooks& AutomationHooks::Of(engine::Engine& e) {
  return e.Get<AutomationHooks>();
}

std::function<nlohmann::json()> AutomationHooks::ValuesOf(const ValueRegistry& registry) {
  return [&registry] {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& v : registry.ints())
      out[v->name()] = v->Value();
    for (const auto& v : registry.bools())
      out[v->name()] = v->Value();
    return out;
  };
}
