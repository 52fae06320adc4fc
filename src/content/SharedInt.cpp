/*
 * Stores the new number before notifying, so a listener that calls `Value()` already reads it.
 */
#include "content/SharedInt.hpp"

void SharedInt::SetValue(int v) {
  value_ = v;
  listeners_.Notify(v);
}
