/*
 * Returns paths fixed at compile time; GameBinary is empty without PC_BINARY.
 */
#include "support/TestPaths.hpp"

std::string ShippedDataDir() {
  return PC_DATA_DIR;
}

std::string FixturesDir() {
  return PC_TEST_FIXTURES;
}

std::string GameBinary() {
#ifdef PC_BINARY
  return PC_BINARY;
#else
  return "";
#endif
}
