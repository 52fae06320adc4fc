// What the game run lends the automation driver beyond the engine: its shared values.
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "platform/Engine.hpp"

class ValueRegistry;

/// One per engine. The app sets `values` when it registers the game (it owns the shared values);
/// the driver's "values" command answers with what it returns.
struct AutomationHooks {
  /// The engine's hooks, created empty on first use.
  static AutomationHooks& Of(engine::Engine& e);

  /// Every shared value by its name: {"Coins": 120, "IsTutorialComplted": true, ...}. Unset: the
  /// driver answers an empty object.
  std::function<nlohmann::json()> values;
  /// Sets the day (days since 1970-01-01) whose daily puzzle the daily entry plays (the driver's
  /// "date" command). Unset: the driver answers an error.
  std::function<void(int day)> setToday;

  /// The usual `values`: every integer and flag of `registry` (events have no value). The
  /// registry must outlive the engine.
  static std::function<nlohmann::json()> ValuesOf(const ValueRegistry& registry);
};
