#pragma once
// Keys and certificates that the openssl tool made once per test run: an RSA
// signer, a second certificate for the same key under another serial, and an
// EC signer.
#include <string>

#include "support/shared_fixtures.h"

namespace kv::test {

struct SigningMaterial {
  std::string key;          // RSA 2048, PEM
  std::string cert;         // self-signed for `key`, PEM
  std::string certDer;      // the same, DER
  std::string twinCert;     // another self-signed certificate for `key`, PEM
  std::string ecKey;        // P-256, PEM
  std::string ecCertDer;    // self-signed for `ecKey`, DER
  bool ok = false;

  static const SigningMaterial& Get() {
    static const SigningMaterial material;
    return material;
  }

 private:
  SigningMaterial() {
    const std::string& dir = FixtureFolder(Fixture::SigningMaterial);
    ok = !dir.empty();
    key = dir + "/key.pem";
    cert = dir + "/cert.pem";
    certDer = dir + "/cert.der";
    twinCert = dir + "/twin.pem";
    ecKey = dir + "/ec.pem";
    ecCertDer = dir + "/ec.der";
  }
};

}  // namespace kv::test
