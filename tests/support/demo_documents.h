#pragma once
// The kit's demo set (contract.pdf, scan.tif and the operator's key pair),
// written once per test program.
#include <gtest/gtest.h>

#include <string>

#include "support/kit_documents.h"
#include "support/test_files.h"

namespace kv::test {

class Demo {
 public:
  static const Demo& Get() {
    static Demo demo;
    return demo;
  }
  std::string operator/(const std::string& name) const { return dir_ / name; }
  // --key and --password-file for the operator's PKCS #12 file.
  std::string KeyArgs() const {
    return "--key " + KitQuote(dir_ / "operator.p12") + " --password-file " + KitQuote(dir_ / "operator.password");
  }

 private:
  Demo() { EXPECT_EQ(kittest::Kit("demo --out " + KitQuote(dir_.path().string())).status, 0); }
  TempDir dir_;
};

}  // namespace kv::test
