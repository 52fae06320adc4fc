// One integer that the save manager keeps, with its default on load.
#pragma once

class SharedInt;

/// A plain value record; `variable` outlives every scene (it belongs to the run's values).
struct SharedIntData {
  SharedInt* variable = nullptr;
  int defaultValue = 0;

  SharedInt* Variable() const { return variable; }
  void Variable(SharedInt* v) { variable = v; }
  int DefaultValue() const { return defaultValue; }
};
