#include "support/shared_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "support/test_files.h"
#include "support/build_paths.h"

namespace kv::test {
namespace {

std::string Kit(const std::string& args) {
  return Quote(kv::test::BinDir() + "/signkit") + " " + args + " >/dev/null 2>&1";
}

// Self-signed certificates for the RSA key and an EC key; the twin has the
// RSA key under another serial number.
bool MakeSigningMaterial(const std::string& dir) {
  auto in = [&dir](const char* name) { return Quote(dir + "/" + name); };
  const std::string subject = " -subj '/CN=Test Signer' -days 3650 2>/dev/null";
  return Run("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + in("key.pem") + " -out " + in("cert.pem") +
             " -set_serial 1" + subject) == 0 &&
         Run("openssl x509 -in " + in("cert.pem") + " -outform DER -out " + in("cert.der")) == 0 &&
         Run("openssl req -x509 -new -key " + in("key.pem") + " -out " + in("twin.pem") + " -set_serial 2" +
             subject) == 0 &&
         Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout " + in("ec.pem") +
             " -outform DER -out " + in("ec.der") + subject) == 0;
}

}  // namespace

const char* FixtureName(Fixture fixture) {
  switch (fixture) {
    case Fixture::KitKeys: return "kit-keys";
    case Fixture::SigningMaterial: return "signing-material";
    case Fixture::DemoSet: return "demo";
  }
  return "unknown";
}

bool MakeFixture(Fixture fixture, const std::string& dir) {
  switch (fixture) {
    case Fixture::KitKeys: return Run(Kit("keygen --out " + Quote(dir) + " --seed 77")) == 0;
    case Fixture::SigningMaterial: return MakeSigningMaterial(dir);
    case Fixture::DemoSet: return Run(Kit("demo --out " + Quote(dir))) == 0;
  }
  return false;
}

const std::string& FixtureFolder(Fixture fixture) {
  static std::mutex mutex;
  static std::string folders[std::size(kAllFixtures)];
  static bool looked[std::size(kAllFixtures)] = {};
  const auto index = static_cast<std::size_t>(fixture);
  std::lock_guard lock(mutex);
  std::string& folder = folders[index];
  if (looked[index]) return folder;
  looked[index] = true;
  // The run's folder holds a fixture only once it is complete (it is renamed
  // into place), so a folder that is there can be used as it is.
  if (const char* shared = std::getenv("KV_TEST_FIXTURES"); shared != nullptr && *shared != '\0') {
    std::string path = std::string(shared) + "/" + FixtureName(fixture);
    if (std::filesystem::is_directory(path)) return folder = path;
  }
  std::string own = ProcessTempDir() / FixtureName(fixture);
  std::error_code ignored;
  std::filesystem::create_directories(own, ignored);
  if (MakeFixture(fixture, own)) folder = own;
  return folder;
}

}  // namespace kv::test
