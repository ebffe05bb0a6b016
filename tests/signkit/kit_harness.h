#pragma once
// Runs the built signkit and the outside checking tools (qpdf, pdfsig,
// openssl, tiffinfo) from tests, in a private temporary folder.
#include <string>
#include <vector>

#include "base/bytes.h"
#include "support/shared_fixtures.h"
#include "support/test_files.h"
#include "support/build_paths.h"

namespace kv::kittest {

using test::FromHex;
using test::Quote;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

struct RunResult {
  int status = -1;
  std::string output;  // standard output and standard error together
};

inline RunResult Shell(const std::string& command) {
  RunResult r;
  r.status = test::Run(command + " 2>&1", &r.output);
  return r;
}

inline RunResult Kit(const std::string& args) { return Shell(Quote(kv::test::BinDir() + "/signkit") + " " + args); }

// Every value that follows `key` up to `close`, in file order.
inline std::vector<std::string> ValuesAfter(std::string_view text, std::string_view key, char close) {
  std::vector<std::string> out;
  for (std::size_t pos = text.find(key); pos != std::string_view::npos; pos = text.find(key, pos + 1)) {
    std::size_t start = pos + key.size();
    std::size_t end = text.find(close, start);
    if (end == std::string_view::npos) break;
    out.emplace_back(text.substr(start, end - start));
  }
  return out;
}

inline bool Contains(ByteSpan hay, std::string_view needle) {
  return AsText(hay).find(needle) != std::string_view::npos;
}

// One key pair for a whole test run: key generation is the slow part.
class SharedKeys {
 public:
  static const SharedKeys& Get() {
    static SharedKeys keys;
    return keys;
  }
  std::string key() const { return dir_ + "/operator.key"; }
  std::string cert() const { return dir_ + "/operator.crt"; }
  std::string p12() const { return dir_ + "/operator.p12"; }
  std::string password() const { return dir_ + "/operator.password"; }
  std::string KeyArgs() const { return "--key " + Quote(key()) + " --cert " + Quote(cert()); }
  bool ok() const { return !dir_.empty(); }

 private:
  SharedKeys() : dir_(test::FixtureFolder(test::Fixture::KitKeys)) {}
  std::string dir_;
};

// Decrypts PKCS #1 v1.5 blocks one by one with the openssl tool; empty when a
// block does not decrypt.
inline Bytes OpensslDecryptBlocks(const TempDir& dir, const std::string& key, ByteSpan data,
                                  std::size_t block = 256) {
  Bytes plain;
  for (std::size_t off = 0; off + block <= data.size(); off += block) {
    WriteFile(dir / "block.bin", data.subspan(off, block));
    RunResult r = Shell("openssl pkeyutl -decrypt -inkey " + Quote(key) +
                        " -pkeyopt rsa_padding_mode:pkcs1 -in " + Quote(dir / "block.bin") +
                        " -out " + Quote(dir / "plain.bin"));
    if (r.status != 0) return {};
    Bytes part = ReadFile(dir / "plain.bin");
    plain.insert(plain.end(), part.begin(), part.end());
  }
  return plain;
}

// The same with the test binary's shared key.
inline Bytes OpensslDecrypt(const TempDir& dir, ByteSpan data) {
  return OpensslDecryptBlocks(dir, SharedKeys::Get().key(), data);
}

}  // namespace kv::kittest
