#pragma once
// Test keys (tests/data/keys, made by make-keys.sh there with the openssl
// tool) and small helpers that let the openssl tool encrypt and decrypt, so
// that our code is checked against an implementation we did not write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "base/bytes.h"
#include "support/test_files.h"
#include "support/build_paths.h"

namespace kv::testing {

inline constexpr const char* kKeyPassword = "kv-test-pass";

inline std::string KeyPath(const std::string& name) {
  return kv::test::TestDataDir() + "/keys/" + name;
}

inline Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, ByteSpan bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Runs a shell command built from our own fixed texts and scratch paths.
inline void RunTool(const std::string& command) {
  if (std::system((command + " 2>/dev/null").c_str()) != 0) {
    throw std::runtime_error("command failed: " + command);
  }
}

// PKCS #1 v1.5 encryption by the openssl tool, one block per `chunk` bytes of
// the message (the last block takes the rest), concatenated.
inline Bytes OpensslEncryptBlocks(const std::string& certOrKey, ByteSpan message,
                                  std::size_t chunk) {
  const bool isCert = certOrKey.ends_with(".crt");
  Bytes out;
  for (std::size_t pos = 0, n = 0; pos < message.size(); pos += chunk, ++n) {
    const std::string in = test::ProcessTempDir() / ("plain-" + std::to_string(n));
    const std::string enc = test::ProcessTempDir() / ("enc-" + std::to_string(n));
    WriteFileBytes(in, message.subspan(pos, std::min(chunk, message.size() - pos)));
    RunTool("openssl pkeyutl -encrypt " + std::string(isCert ? "-certin" : "") + " -inkey '" +
            certOrKey + "' -in '" + in + "' -out '" + enc + "'");
    Bytes block = ReadFileBytes(enc);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

}  // namespace kv::testing
