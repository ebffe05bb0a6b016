/*
 * Returns the program and test-data folders taken from the KV_BIN_DIR and KV_TEST_DATA macros.
 */
#include "support/build_paths.h"

namespace kv::test {

std::string BinDir() { return KV_BIN_DIR; }
std::string TestDataDir() { return KV_TEST_DATA; }

}  // namespace kv::test
