/*
 * Runs the kit's commands. Each one parses its arguments against its own sets of valued options
 * and switches. Bad arguments return kExitUsage after a message, and read, parse, build or write
 * failures return kExitFailed. Commands that make keys install a seeded random source before
 * generating them, so the same seed reproduces keys, passwords and documents. The record and
 * container commands share the record options and RecordFromOptions, which merges a JSON
 * description with command-line overrides. Inspect goes the other way, turning a record file back
 * into a description.
 */
#include "commands.h"

#include <cstdio>
#include <optional>

#include "base/ini_file.h"
#include "base/input_file.h"
#include "biometric/record_writer.h"
#include "container.h"
#include "crypto/blowfish.h"
#include "crypto/format_keys.h"
#include "description.h"
#include "files.h"
#include "keys.h"
#include "options.h"
#include "pdf_document.h"
#include "record_reader.h"
#include "rng.h"
#include "tiff_document.h"

namespace kv::signkit {
namespace {

// Usage problems report a pointer to --help and exit with kExitUsage; Failed below is for
// everything else.
int Usage(const std::string& text) {
  std::fprintf(stderr, "signkit: %s (see signkit --help)\n", text.c_str());
  return kExitUsage;
}

int Failed(const std::string& text) {
  std::fprintf(stderr, "signkit: %s\n", text.c_str());
  return kExitFailed;
}

// --seed when given.
bool ReadSeed(const Options& o, std::optional<std::uint64_t>* seed, std::string* error) {
  long long v = 0;
  // Accepts 0 to the largest signed 64-bit value. Range errors are reported through error.
  if (!o.GetInt("--seed", 0, 0x7fffffffffffffffll, &v, error)) return false;
  // seed is set only when the option is present, so callers can tell "not given" from 0.
  if (o.Has("--seed")) *seed = static_cast<std::uint64_t>(v);
  return true;
}

// The key pair from --key/--cert, or one made from the installed random source.
KeyPair KeysFor(const Options& o, std::string* error) {
  if (o.Has("--key")) return LoadKeyPair(o.Get("--key"), o.Get("--cert"), error);
  // Without --key, a 2048-bit pair is generated from whatever random source was installed before
  // this call, so callers install one first.
  KeyPair pair = GenerateKeyPair(2048, "signkit operator");
  if (!pair) *error = "key generation failed";
  return pair;
}

// The format keys from the [FormatKeys] group of --format-keys, as the reader
// takes them from its settings; the built-in keys without the option. A key
// the reader would ignore is refused here, so no document is silently
// written with a key other than the one asked for.
bool FormatKeysFor(const Options& o, FormatKeySettings* keys, std::string* error) {
  // Without the option, keys is left as the caller constructed it.
  if (!o.Has("--format-keys")) return true;
  std::optional<IniFile> ini = IniFile::Load(o.Get("--format-keys"));
  if (!ini) {
    *error = "cannot read " + o.Get("--format-keys");
    return false;
  }
  std::vector<std::string> problems;
  *keys = FormatKeySettings::FromIni(*ini, problems);
  if (problems.empty()) return true;
  *error = o.Get("--format-keys") + ": " + problems.front();
  return false;
}

std::optional<Json> ReadSpec(const std::string& path, std::string* error) {
  auto text = ReadRegularFile(path);
  if (!text) {
    *error = "cannot read " + path;
    return std::nullopt;
  }
  std::string parseError;
  auto json = kitjson::ParseJsonText(AsText(*text), &parseError);
  // Parse errors carry the file path so the user knows which file failed.
  if (!json) *error = path + ": " + parseError;
  return json;
}

// Shared by record and container. Container copies and extends both sets rather than changing
// them.
const std::set<std::string> kRecordValued = {"--out", "--spec", "--seed", "--format", "--strokes", "--points",
                                             "--hwtype", "--format-keys"};
const std::set<std::string> kRecordSwitches = {"--no-deflate", "--blowfish"};

// A record from --spec (a JSON record description) with the command-line
// options on top.
bool RecordFromOptions(const Options& o, RecordSpec* record, std::uint64_t* seedOut, std::string* error) {
  std::optional<std::uint64_t> seed;
  if (!ReadSeed(o, &seed, error)) return false;
  Json desc = Json::object();
  if (o.Has("--spec")) {
    auto json = ReadSpec(o.Get("--spec"), error);
    if (!json) return false;
    desc = *json;
  }
  // A file holding just null would otherwise skip every override below.
  if (desc.is_null()) desc = Json::object();  // a null description reads as an empty one
  struct IntOption {
    const char* option;
    const char* key;
    long long lo, hi;
  };
  // Each option is range-checked even when the description lacks the member. Values overwrite the
  // description's member under the JSON key named here.
  for (const IntOption& io : {IntOption{"--format", "format", 0, 0xffffffffll},
                              IntOption{"--strokes", "strokes", 1, 2000},
                              IntOption{"--points", "points", 1, 30000},
                              IntOption{"--hwtype", "hwType", -32768, 32767}}) {
    long long v = 0;
    if (!o.GetInt(io.option, io.lo, io.hi, &v, error)) return false;
    // A description that is neither null nor an object gets no overrides and goes to
    // ParseRecordSpec as written.
    if (o.Has(io.option) && desc.is_object()) desc[io.key] = v;
  }
  if (desc.is_object()) {
    if (o.Has("--no-deflate")) desc["deflate"] = false;
    if (o.Has("--blowfish")) desc["blowfish"] = true;
  }
  *seedOut = seed.value_or(static_cast<std::uint64_t>(kitjson::Int(desc, "seed", 1)));
  return ParseRecordSpec(desc, *seedOut, 0, record, error);
}

}  // namespace

int RunKeygen(const Args& args) {
  Options o;
  std::string error;
  if (!o.Parse(args, {"--out", "--name", "--bits", "--seed", "--password-file"}, {}, &error)) return Usage(error);
  if (!o.Has("--out")) return Usage("keygen needs --out DIR");
  std::optional<std::uint64_t> seed;
  long long bits = 2048;
  if (!ReadSeed(o, &seed, &error) || !o.GetInt("--bits", 1024, 8192, &bits, &error)) return Usage(error);
  // Installed before MakePassword and GenerateKeyPair, so both follow the seed (1 when none is
  // given).
  InstallSeededRandom(seed.value_or(1));
  std::string password;
  if (o.Has("--password-file")) {
    auto text = ReadRegularFile(o.Get("--password-file"));
    if (!text) return Failed("cannot read " + o.Get("--password-file"));
    password = std::string(AsText(*text));
    // Only the first line counts. For example, "secret\r\n" gives "secret".
    password = password.substr(0, password.find_first_of("\r\n"));
  } else {
    password = MakePassword(16);
  }
  std::string name = o.Get("--name", "operator");
  KeyPair pair = GenerateKeyPair(static_cast<int>(bits), "signkit " + name);
  if (!pair) return Failed("key generation failed");
  // The folder is created only after key generation succeeds, so a failed run leaves nothing
  // behind.
  if (!MakeFolder(o.Get("--out"))) return Failed("cannot create " + o.Get("--out"));
  if (!WriteKeyFiles(pair, o.Get("--out"), name, password, &error)) return Failed(error);
  return kExitOk;
}

int RunPdf(const Args& args) {
  Options o;
  std::string error;
  if (!o.Parse(args, {"--spec", "--out", "--seed", "--key", "--cert", "--format-keys"}, {}, &error))
    return Usage(error);
  if (!o.Has("--spec") || !o.Has("--out")) return Usage("pdf needs --spec FILE and --out FILE");
  FormatKeySettings formatKeys;
  if (!FormatKeysFor(o, &formatKeys, &error)) return Failed(error);
  std::optional<std::uint64_t> seed;
  if (!ReadSeed(o, &seed, &error)) return Usage(error);
  auto json = ReadSpec(o.Get("--spec"), &error);
  if (!json) return Failed(error);
  PdfSpec spec;
  // The command-line seed, when present, is handed to ParsePdfSpec, which settles spec.seed.
  if (!ParsePdfSpec(*json, seed ? &*seed : nullptr, &spec, &error)) return Failed(o.Get("--spec") + ": " + error);
  // Must come before KeysFor, so that generated keys follow the document's seed.
  InstallSeededRandom(spec.seed);
  KeyPair pair = KeysFor(o, &error);
  if (!pair) return Failed(error);
  // An empty result means the build failed, with the reason in error.
  Bytes pdf = BuildPdf(spec, pair, formatKeys, &error);
  if (pdf.empty()) return Failed(error);
  if (!WriteWholeFile(o.Get("--out"), pdf)) return Failed("cannot write " + o.Get("--out"));
  return kExitOk;
}

int RunTiff(const Args& args) {
  Options o;
  std::string error;
  if (!o.Parse(args, {"--spec", "--out", "--seed", "--key", "--cert", "--format-keys"}, {}, &error))
    return Usage(error);
  if (!o.Has("--spec") || !o.Has("--out")) return Usage("tiff needs --spec FILE and --out FILE");
  FormatKeySettings formatKeys;
  if (!FormatKeysFor(o, &formatKeys, &error)) return Failed(error);
  std::optional<std::uint64_t> seed;
  if (!ReadSeed(o, &seed, &error)) return Usage(error);
  auto json = ReadSpec(o.Get("--spec"), &error);
  if (!json) return Failed(error);
  TiffSpec spec;
  // Same sequence as RunPdf: format keys, seed, spec, then random source and keys before building.
  if (!ParseTiffSpec(*json, seed ? &*seed : nullptr, &spec, &error)) return Failed(o.Get("--spec") + ": " + error);
  InstallSeededRandom(spec.seed);
  KeyPair pair = KeysFor(o, &error);
  if (!pair) return Failed(error);
  Bytes tiff = BuildTiff(spec, pair, formatKeys, &error);
  if (tiff.empty()) return Failed(error);
  if (!WriteWholeFile(o.Get("--out"), tiff)) return Failed("cannot write " + o.Get("--out"));
  return kExitOk;
}

int RunRecord(const Args& args) {
  Options o;
  std::string error;
  // Accepts exactly the shared record options and switches.
  if (!o.Parse(args, kRecordValued, kRecordSwitches, &error)) return Usage(error);
  if (!o.Has("--out")) return Usage("record needs --out FILE");
  FormatKeySettings formatKeys;
  if (!FormatKeysFor(o, &formatKeys, &error)) return Failed(error);
  RecordSpec record;
  std::uint64_t seed = 1;
  if (!RecordFromOptions(o, &record, &seed, &error)) return Failed(error);
  // EncodeRecord signals failure with empty bytes.
  Bytes bytes = EncodeRecord(record, formatKeys);
  if (bytes.empty()) return Failed("the record cannot be encoded");
  if (!WriteWholeFile(o.Get("--out"), bytes)) return Failed("cannot write " + o.Get("--out"));
  return kExitOk;
}

int RunContainer(const Args& args) {
  Options o;
  std::string error;
  std::set<std::string> valued = kRecordValued;
  valued.insert({"--serial", "--machine", "--encrypt", "--key", "--cert"});
  std::set<std::string> switches = kRecordSwitches;
  switches.insert("--biometric");
  if (!o.Parse(args, valued, switches, &error)) return Usage(error);
  if (!o.Has("--out")) return Usage("container needs --out FILE");
  // Defaults to "none", which writes the container unencrypted.
  std::string method = o.Get("--encrypt", "none");
  if (method != "none" && method != "rsa" && method != "standard")
    return Usage("--encrypt must be rsa or standard");
  FormatKeySettings formatKeys;
  if (!FormatKeysFor(o, &formatKeys, &error)) return Failed(error);
  RecordSpec record;
  std::uint64_t seed = 1;
  if (!RecordFromOptions(o, &record, &seed, &error)) return Failed(error);
  Bytes bytes = EncodeRecord(record, formatKeys);
  if (bytes.empty()) return Failed("the record cannot be encoded");
  ContainerSpec c;
  c.base64 = o.Has("--biometric");
  c.padSerial = o.Get("--serial", "54000123");
  c.machine = o.Get("--machine", "FRONTDESK-07");
  // Blowfish ECB works on 8-byte blocks, so the standard method needs a container whose length is
  // a multiple of 8.
  c.padTo = method == "standard" ? 8 : 1;
  Bytes out = BuildContainer(c, bytes);
  if (method == "standard") {
    SecretBytes key = formatKeys.Key(FormatKey::Standard);
    // Encrypts in place over the whole container, using the standard format key from the settings.
    BlowfishEncryptEcb(key.data(), key.size(), out.data(), out.size(), out.data());
  } else if (method == "rsa") {
    // The record's seed also drives the random source here, before any key generation in KeysFor.
    InstallSeededRandom(seed);
    KeyPair pair = KeysFor(o, &error);
    if (!pair) return Failed(error);
    out = RsaEncryptBlocks(pair, out);
    if (out.empty()) return Failed("RSA encryption failed");
  }
  if (!WriteWholeFile(o.Get("--out"), out)) return Failed("cannot write " + o.Get("--out"));
  return kExitOk;
}

int RunInspect(const Args& args) {
  Options o;
  std::string error;
  if (!o.Parse(args, {"--in", "--format-keys"}, {}, &error)) return Usage(error);
  if (!o.Has("--in")) return Usage("inspect needs --in FILE");
  FormatKeySettings formatKeys;
  if (!FormatKeysFor(o, &formatKeys, &error)) return Failed(error);
  std::optional<Bytes> bytes = ReadRegularFile(o.Get("--in"));
  if (!bytes) return Failed("cannot read " + o.Get("--in"));
  // The record is decoded with the same format key settings that writing uses, so a record written
  // with --format-keys is read back with the same file.
  std::optional<RecordSpec> record = ReadRecord(*bytes, formatKeys, &error);
  if (!record) return Failed(o.Get("--in") + ": " + error);
  // The description is printed to standard output, and error messages go to standard error.
  std::fputs(RecordDescriptionJson(*record).c_str(), stdout);
  return kExitOk;
}

}  // namespace kv::signkit
