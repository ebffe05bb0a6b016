#pragma once
// Runs the built signkit and the outside checking tools (qpdf, pdfsig,
// openssl, tiffinfo) from tests, in a private temporary folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

#include "base/bytes.h"

namespace kv::kittest {

struct RunResult {
  int status = -1;
  std::string output;  // standard output and standard error together
};

inline RunResult Shell(const std::string& command) {
  RunResult r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Paths in these tests come from mkdtemp and fixed names only; quoting keeps
// them whole.
inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline RunResult Kit(const std::string& args) { return Shell(Quote(std::string(KV_BIN_DIR) + "/signkit") + " " + args); }

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "signkit-test-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline Bytes ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, std::string_view data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
}

inline void WriteAll(const std::string& path, ByteSpan data) { WriteAll(path, AsText(data)); }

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

inline Bytes FromHex(std::string_view hex) {
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])));
  return out;
}

inline bool Contains(ByteSpan hay, std::string_view needle) {
  return AsText(hay).find(needle) != std::string_view::npos;
}

// One key pair for a whole test binary: key generation is the slow part.
class SharedKeys {
 public:
  static const SharedKeys& Get() {
    static SharedKeys keys;
    return keys;
  }
  std::string key() const { return dir_ / "operator.key"; }
  std::string cert() const { return dir_ / "operator.crt"; }
  std::string p12() const { return dir_ / "operator.p12"; }
  std::string password() const { return dir_ / "operator.password"; }
  std::string KeyArgs() const { return "--key " + Quote(key()) + " --cert " + Quote(cert()); }
  bool ok() const { return ok_; }

 private:
  SharedKeys() { ok_ = Kit("keygen --out " + Quote(dir_.path()) + " --seed 77").status == 0; }
  TempDir dir_;
  bool ok_ = false;
};

// Decrypts PKCS #1 v1.5 blocks one by one with the openssl tool; empty when a
// block does not decrypt.
inline Bytes OpensslDecryptBlocks(const TempDir& dir, const std::string& key, ByteSpan data,
                                  std::size_t block = 256) {
  Bytes plain;
  for (std::size_t off = 0; off + block <= data.size(); off += block) {
    WriteAll(dir / "block.bin", data.subspan(off, block));
    RunResult r = Shell("openssl pkeyutl -decrypt -inkey " + Quote(key) +
                        " -pkeyopt rsa_padding_mode:pkcs1 -in " + Quote(dir / "block.bin") +
                        " -out " + Quote(dir / "plain.bin"));
    if (r.status != 0) return {};
    Bytes part = ReadAll(dir / "plain.bin");
    plain.insert(plain.end(), part.begin(), part.end());
  }
  return plain;
}

// The same with the test binary's shared key.
inline Bytes OpensslDecrypt(const TempDir& dir, ByteSpan data) {
  return OpensslDecryptBlocks(dir, SharedKeys::Get().key(), data);
}

}  // namespace kv::kittest
