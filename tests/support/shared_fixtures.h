#pragma once
// Fixtures that are slow to make (key pairs, the kit's demo set), shared by
// every test of a run. ctest runs make_test_fixtures first, which makes them
// all under the folder that KV_TEST_FIXTURES then names for each test; a test
// program run by hand, without that variable, makes the ones it uses itself,
// once, in a temporary folder of its own.
#include <string>

namespace kv::test {

enum class Fixture {
  KitKeys,          // the kit's operator key pair (seed 77): .key, .crt, .p12, .password
  SigningMaterial,  // openssl's RSA and EC signers and a twin certificate
  DemoSet,          // the kit's demo documents and the operator's key files
};

inline constexpr Fixture kAllFixtures[] = {Fixture::KitKeys, Fixture::SigningMaterial, Fixture::DemoSet};

// The fixture's folder name under KV_TEST_FIXTURES.
const char* FixtureName(Fixture fixture);

// Makes `fixture` into the existing, empty folder `dir`; false when a tool failed.
bool MakeFixture(Fixture fixture, const std::string& dir);

// The folder that holds `fixture`, complete; the empty text when it could
// not be made.
const std::string& FixtureFolder(Fixture fixture);

}  // namespace kv::test
