/*
 * Stores the new flag before notifying, so a listener that calls `Value()` already reads it.
 */
#include "content/SharedBool.hpp"

void SharedBool::SetValue(bool v) {
  value_ = v;
  listeners_.Notify(v);
}
