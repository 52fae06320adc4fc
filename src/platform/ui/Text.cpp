#include "platform/ui/Text.hpp"

#include "platform/Inspect.hpp"

namespace engine {

PC_INSPECT(Text, text, fontSize, alignment)

}  // namespace engine
