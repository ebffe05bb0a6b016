#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "crypto/key_file.h"
#include "crypto/test_keys.h"

namespace kv {
namespace {

using testing::KeyPath;
using testing::ReadFileBytes;

TEST(KeyFile, KindsOfKeyFile) {
  const Bytes der = ReadFileBytes(KeyPath("rsa2048-a.der"));  // written by `openssl pkey`
  struct Case {
    const char* file;
    Status expected;
    bool isPfx;
  };
  const std::vector<Case> cases = {
      {"rsa2048-a.key", kOk, false},
      {"rsa2048-a-body.key", kOk, false},  // Base64 without header lines
      {"rsa4160.key", kOk, false},         // 520-byte modulus: a multiple of 8
      {"rsa2048-a.pfx", kOk, true},
      {"rsa2048-a-legacy.pfx", kOk, true},
      {"rsa2048-a-nopass.pfx", kOk, true},
      {"rsa2048-a-pkcs1.pem", kFail, false},      // not wrapped in PKCS #8
      {"rsa2048-a.der", kFail, false},            // binary, not Base64
      {"rsa2048-a-encrypted.key", kFail, false},  // PEM keys carry no password
      {"rsa1028.key", kFail, false},              // 129-byte modulus
      {"ec-p256.key", kFail, false},
      {"rsa2048-a.crt", kFail, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    bool isPfx = !c.isPfx;
    EXPECT_EQ(ValidateKeyFile(KeyPath(c.file), isPfx), c.expected);
    if (c.expected == kOk) {
      EXPECT_EQ(isPfx, c.isPfx);
    }

    Bytes key;
    isPfx = !c.isPfx;
    EXPECT_EQ(LoadKeyFile(KeyPath(c.file), key, isPfx), c.expected);
    EXPECT_EQ(isPfx, c.isPfx);
    if (c.isPfx) {
      EXPECT_EQ(key, ReadFileBytes(KeyPath(c.file)));
    } else if (c.expected == kOk && std::string(c.file).starts_with("rsa2048-a")) {
      EXPECT_EQ(key, der);
    } else if (c.expected == kFail) {
      EXPECT_EQ(key, ReadFileBytes(KeyPath(c.file)));  // the file's bytes, as read
    }
  }
}

TEST(KeyFile, OddContents) {
  const Bytes pfx = ReadFileBytes(KeyPath("rsa2048-a.pfx"));
  const Bytes pem = ReadFileBytes(KeyPath("rsa2048-a.key"));
  std::string headerOnly =
      "-----BEGIN PRIVATE KEY-----\n" + std::string(AsText(pem)).substr(28, 200);
  Bytes sparse;  // an over-long file is refused before it is read
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"short-pfx.pfx", Bytes(pfx.begin(), pfx.begin() + 31)},  // too short for PKCS #12
      {"empty.key", {}},
      {"text.key", ToBytes("not a key at all")},
      {"no-end.pem", ToBytes(headerOnly)},
      {"zeros.key", Bytes(4096, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = test::ProcessTempDir() / c.name;
    testing::WriteFileBytes(path, c.bytes);
    bool isPfx = true;
    EXPECT_EQ(ValidateKeyFile(path, isPfx), kFail);
    Bytes key;
    EXPECT_EQ(LoadKeyFile(path, key, isPfx), kFail);
  }
  EXPECT_EQ(IsPfxBlob(ByteSpan(pfx).first(31)), kFail);
  EXPECT_EQ(IsPfxBlob(pfx), kOk);
  EXPECT_EQ(IsPfxBlob(pem), kFail);

  Bytes empty;
  EXPECT_EQ(ValidatePemKey(empty), kFail);
  Bytes pkcs1 = ReadFileBytes(KeyPath("rsa2048-a-pkcs1.pem"));
  const Bytes before = pkcs1;
  EXPECT_EQ(ValidatePemKey(pkcs1), kFail);
  EXPECT_EQ(pkcs1, before);
}

TEST(KeyFile, FilesThatAreNotRegularOrTooLarge) {
  Bytes bytes{1, 2, 3};
  const std::string fifo = test::ProcessTempDir() / "pipe.key";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadKeyFile(fifo, bytes), 0u);  // must not wait for a writer
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(ReadKeyFile(test::ProcessTempDir().path().string(), bytes), 0u);
  EXPECT_EQ(ReadKeyFile(test::ProcessTempDir() / "missing.key", bytes), 0u);

  const std::string big = test::ProcessTempDir() / "big.key";
  testing::WriteFileBytes(big, {});
  std::filesystem::resize_file(big, kMaxKeyFileSize + 1);
  EXPECT_EQ(ReadKeyFile(big, bytes), 0u);
  std::filesystem::resize_file(big, kMaxKeyFileSize);
  EXPECT_EQ(ReadKeyFile(big, bytes), kMaxKeyFileSize);
}

TEST(KeyFile, PathsOfFewerThanFiveCharactersCountAsAbsent) {
  const Bytes pem = ReadFileBytes(KeyPath("rsa2048-a.key"));
  const Bytes pfx = ReadFileBytes(KeyPath("rsa2048-a.pfx"));
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(test::ProcessTempDir().path().string());
  struct Case {
    const char* path;  // relative to the scratch folder
    bool longEnough;
  };
  // Characters count, not bytes: "äö.p" is four characters in six bytes.
  const std::vector<Case> cases = {
      {"k.pe", false}, {"kk.pe", true}, {"äö.p", false}, {"äöü.p", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Status expected = c.longEnough ? kOk : kFail;
    testing::WriteFileBytes(c.path, pem);
    Bytes bytes;
    bool isPfx = false;
    EXPECT_EQ(ReadKeyFile(c.path, bytes) > 0, c.longEnough);
    EXPECT_EQ(ValidateKeyFile(c.path, isPfx), expected);
    EXPECT_EQ(CheckKeyPassword("", c.path, isPfx), expected);
    EXPECT_EQ(LoadKeyFile(c.path, bytes, isPfx), expected);
    testing::WriteFileBytes(c.path, pfx);
    isPfx = true;
    EXPECT_EQ(CheckKeyPassword(testing::kKeyPassword, c.path, isPfx), expected);
  }
  std::filesystem::current_path(previous);
}

TEST(KeyFile, Passwords) {
  struct Case {
    const char* file;
    const char* password;
    Status expected;
  };
  const std::vector<Case> cases = {
      {"rsa2048-a.pfx", "kv-test-pass", kOk},
      {"rsa2048-a.pfx", "kv-test-pas", kFail},
      {"rsa2048-a.pfx", "", kFail},
      {"rsa2048-a-legacy.pfx", "kv-test-pass", kOk},
      {"rsa2048-a-legacy.pfx", "wrong", kFail},
      {"rsa2048-a-nopass.pfx", "", kOk},
      {"rsa2048-a-nopass.pfx", "x", kFail},
      {"rsa2048-a-utf8.pfx", "pässwört", kOk},
      {"rsa2048-a-utf8.pfx", "passwort", kFail},
      {"rsa2048-a.key", "anything", kOk},  // the password of a PEM key is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " / " + c.password);
    bool isPfx = false;
    ASSERT_EQ(ValidateKeyFile(KeyPath(c.file), isPfx), kOk);
    EXPECT_EQ(CheckKeyPassword(c.password, KeyPath(c.file), isPfx), c.expected);
  }
}

TEST(KeyFile, ExcessiveKeyDerivationsAreRefusedAtOnce) {
  // Millions of iterations would take seconds each; such files are refused
  // before any derivation runs.
  for (const char* file : {"slow-bags.pfx", "slow-mac.pfx"}) {
    SCOPED_TRACE(file);
    bool isPfx = false;
    ASSERT_EQ(ValidateKeyFile(KeyPath(file), isPfx), kOk);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CheckKeyPassword(testing::kKeyPassword, KeyPath(file), isPfx), kFail);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  }
}

}  // namespace
}  // namespace kv
