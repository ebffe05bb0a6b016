#pragma once
// Where this build put its programs and where the tests keep their data.
// The folders are compiled into build_paths.cpp alone: on a command line they
// would make every test file differ between two clones of the project, and
// the compiler cache could not serve a second clone.
#include <string>

namespace kv::test {

// The folder of the built programs (keldravista-cli, signkit, ...).
std::string BinDir();
// tests/data in the source tree.
std::string TestDataDir();

}  // namespace kv::test
