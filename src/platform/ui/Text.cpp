/*
 * Holds the label's destructor and the list of its inspected fields.
 */
#include "platform/ui/Text.hpp"

#include "platform/Inspect.hpp"

namespace engine {

Text::~Text() = default;

PC_INSPECT(Text, text, fontSize, alignment)

}  // namespace engine
