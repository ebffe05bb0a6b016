// Makes the shared fixtures of a test run into the folder given as the only
// argument, replacing what was there, and a list of their files' SHA-256
// digests (check-list) by which the run's end checks that no test changed them.
#include <filesystem>
#include <iostream>

#include "support/shared_fixtures.h"
#include "support/test_files.h"

int main(int argc, char** argv) {
  using namespace kv::test;
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::cerr << "usage: make_test_fixtures FOLDER\n";
    return 2;
  }
  const fs::path root = argv[1];
  std::error_code error;
  fs::remove_all(root, error);
  fs::create_directories(root, error);
  if (error) {
    std::cerr << "cannot make " << root << ": " << error.message() << "\n";
    return 1;
  }
  for (Fixture fixture : kAllFixtures) {
    const fs::path partial = root / (std::string(FixtureName(fixture)) + ".partial");
    fs::create_directories(partial);
    if (!MakeFixture(fixture, partial.string())) {
      std::cerr << "could not make the fixture " << FixtureName(fixture) << "\n";
      return 1;
    }
    fs::rename(partial, root / FixtureName(fixture));
  }
  if (Run("cd " + Quote(root.string()) + " && find . -type f ! -name check-list | sort | xargs sha256sum > check-list") != 0) {
    std::cerr << "could not list the fixtures' digests\n";
    return 1;
  }
  std::cout << "fixtures made in " << root.string() << "\n";
  return 0;
}
