/*
 * Maps a world type to its text name; a value outside the four named ones gives "pack_1".
 */
#include "content/WorldType.hpp"

const char* WorldTypeName(WorldType t) {
  switch (t) {
    case WorldType::pack_1:
      return "pack_1";
    case WorldType::pack_2:
      return "pack_2";
    case WorldType::pack_3:
      return "pack_3";
    case WorldType::pack_4:
      return "pack_4";
  }
  return "pack_1";
}
