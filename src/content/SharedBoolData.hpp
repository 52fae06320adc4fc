// One flag that the save manager keeps, with its default on load.
#pragma once

class SharedBool;

/// A plain value record; `variable` outlives every scene (it belongs to the run's values).
struct SharedBoolData {
  SharedBool* variable = nullptr;
  bool defaultValue = false;

  SharedBool* Variable() const { return variable; }
  void Variable(SharedBool* v) { variable = v; }
  bool DefaultValue() const { return defaultValue; }
};
