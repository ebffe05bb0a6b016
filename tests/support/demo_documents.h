#pragma once
// The kit's demo set (contract.pdf, scan.tif and the operator's key pair),
// made once per test run.
#include <gtest/gtest.h>

#include <string>

#include "support/shared_fixtures.h"
#include "support/test_files.h"

namespace kv::test {

class Demo {
 public:
  static const Demo& Get() {
    static Demo demo;
    return demo;
  }
  std::string operator/(const std::string& name) const { return dir_ + "/" + name; }
  // --key and --password-file for the operator's PKCS #12 file.
  std::string KeyArgs() const {
    return "--key " + Quote(*this / "operator.p12") + " --password-file " + Quote(*this / "operator.password");
  }

 private:
  Demo() : dir_(FixtureFolder(Fixture::DemoSet)) { EXPECT_FALSE(dir_.empty()) << "the kit made no demo set"; }
  std::string dir_;
};

}  // namespace kv::test
