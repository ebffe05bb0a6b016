// signkit: the signing side of Keldravista. Writes signed PDF and TIFF
// documents, biometric records, containers and key pairs for tests and demos.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

// main itself reads only the first argument; the options listed here are passed on untouched in
// Args.
const char kHelp[] =
    "usage: signkit COMMAND [options]\n"
    "       signkit --version\n"
    "\n"
    "Commands:\n"
    "  keygen    --out DIR [--name NAME] [--bits N] [--seed N] [--password-file F]\n"
    "            writes NAME.key (PKCS #8 PEM), NAME.crt, NAME.p12, NAME.password\n"
    "  pdf       --spec FILE.json --out OUT.pdf [--seed N] [--key K.key [--cert C.crt]]\n"
    "            [--format-keys FILE.ini]\n"
    "  tiff      --spec FILE.json --out OUT.tif [--seed N] [--key K.key [--cert C.crt]]\n"
    "            [--format-keys FILE.ini]\n"
    "  record    --out FILE [--spec RECORD.json] [--seed N] [--format N] [--strokes N]\n"
    "            [--points N] [--hwtype N] [--no-deflate] [--blowfish] [--format-keys FILE.ini]\n"
    "  container --out FILE [record options] [--biometric] [--serial S] [--machine M]\n"
    "            [--encrypt rsa|standard [--key K.key]]\n"
    "  inspect   --in FILE [--format-keys FILE.ini]\n"
    "            prints the record as a record description with its strokeData\n"
    "  demo      --out DIR [--seed N]\n"
    "            writes contract.pdf, scan.tif and the key pair operator.*\n"
    "\n"
    "Everything the kit writes depends only on its input and seed (default 1).\n"
    "Without --key a 2048-bit key pair is made from the seed. Keys and passwords\n"
    "made by the kit are test material. The description format is in docs/signkit.md.\n"
    "--format-keys enciphers (and inspect deciphers) with the [FormatKeys] of an INI\n"
    "file, as the reader's settings give them, in place of the built-in keys.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace kv::signkit;
  // With no command at all, the help goes to standard error with the usage exit code. When help is
  // asked for, it goes to standard output and the run succeeds.
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
    std::fputs(kHelp, argc < 2 ? stderr : stdout);
    return argc < 2 ? kExitUsage : kExitOk;
  }
  if (!std::strcmp(argv[1], "--version")) {
    std::printf("signkit %s\n", KV_VERSION);
    return kExitOk;
  }
  std::string command = argv[1];
  // The command name is skipped, so each handler sees only the arguments after it.
  Args args(argv + 2, argv + argc);
  // Command names are matched exactly and case-sensitively, and the matching handler's exit code
  // becomes the program's.
  if (command == "keygen") return RunKeygen(args);
  if (command == "pdf") return RunPdf(args);
  if (command == "tiff") return RunTiff(args);
  if (command == "record") return RunRecord(args);
  if (command == "container") return RunContainer(args);
  if (command == "demo") return RunDemo(args);
  if (command == "inspect") return RunInspect(args);
  // An unknown command is reported on standard error and exits with the usage code, as a missing
  // command does.
  std::fprintf(stderr, "signkit: unknown command %s (see signkit --help)\n", command.c_str());
  return kExitUsage;
}
