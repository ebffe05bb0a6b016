// The installed manual pages and bash completions: they render without a
// warning (mandoc, groff through man), load in a plain bash, and name every
// command and option that the programs' own --help names, so that a new
// option cannot be left out of either.
#include <sstream>

#include "install/install_support.h"

namespace kv::installtest {
namespace {

std::string Help(const Installation& install, const std::string& program, const std::string& args = "--help") {
  RunResult r = Shell(Quote(install / ("bin/" + program)) + " " + args);
  EXPECT_EQ(r.status, 0) << program << " " << args << ": " << r.output;
  return r.output;
}

// The page's source, with roff's escaped hyphens plain, so that options read
// as they are typed.
std::string ManSource(const Installation& install, const std::string& program) {
  RunResult r = Shell("gzip -dc " + Quote(install / ("share/man/man1/" + program + ".1.gz")));
  EXPECT_EQ(r.status, 0) << r.output;
  return std::regex_replace(r.output, std::regex(R"(\\-)"), "-");
}

bool NamesWord(const std::string& text, const std::string& word) {
  return std::regex_search(text, std::regex("(^|[^a-z-])" + word + "($|[^a-z-])"));
}

TEST(ManualPages, RenderWithoutWarnings) {
  Installation install;
  for (const char* program : {"keldravista-cli", "signkit"}) {
    SCOPED_TRACE(program);
    const std::string page = Quote(install / (std::string("share/man/man1/") + program + ".1.gz"));
    RunResult lint = Shell("gzip -dc " + page + " | mandoc -T lint -W warning");
    EXPECT_EQ(lint.status, 0) << lint.output;
    EXPECT_EQ(lint.output, "");
    // man -l with groff's warnings on (-ww); only its complaints reach here.
    RunResult man = Shell("MANWIDTH=80 man --warnings -l " + page + " 2>&1 >/dev/null");
    EXPECT_EQ(man.status, 0) << man.output;
    EXPECT_EQ(man.output, "");

    const std::string source = ManSource(install, program);
    EXPECT_NE(source.find(std::string("\"Keldravista ") + KV_VERSION + "\""), std::string::npos)
        << "the page's header names the build's version";
    for (const char* section : {"SYNOPSIS", "COMMANDS", "OPTIONS", "EXIT STATUS", "EXAMPLES"})
      EXPECT_NE(source.find(std::string(".SH ") + section), std::string::npos) << section;
  }
}

TEST(ManualPages, NameEveryCommandAndOptionOfTheHelp) {
  Installation install;
  const std::string cliPage = ManSource(install, "keldravista-cli");
  EXPECT_NE(cliPage.find(".SH JSON OUTPUT"), std::string::npos);
  const std::string cliHelp = Help(install, "keldravista-cli");
  for (const std::string& command : CliCommands(cliHelp)) {
    EXPECT_NE(cliPage.find(".SS " + command + "\n"), std::string::npos) << "no section for " << command;
    for (const std::string& option : LongOptionsIn(Help(install, "keldravista-cli", command + " --help")))
      EXPECT_TRUE(NamesWord(cliPage, option)) << command << " " << option;
  }
  for (const std::string& option : LongOptionsIn(cliHelp)) EXPECT_TRUE(NamesWord(cliPage, option)) << option;

  const std::string kitPage = ManSource(install, "signkit");
  const std::string kitHelp = Help(install, "signkit");
  for (const auto& [command, options] : SignkitCommands(kitHelp)) {
    EXPECT_TRUE(NamesWord(kitPage, command)) << command;
    for (const std::string& option : options) EXPECT_TRUE(NamesWord(kitPage, option)) << command << " " << option;
  }
  EXPECT_TRUE(NamesWord(kitPage, "--version"));
}

// What the installed completion script `script` offers for `words` (the last
// one is the word being completed), as bash would call it.
std::set<std::string> Complete(const Installation& install, const std::string& script,
                               const std::vector<std::string>& words) {
  // The function comes from the registration, as bash would find it.
  const char* driver =
      "source \"$1\" || exit 3; shift; "
      "spec=$(complete -p \"$1\") || exit 4; f=${spec#*-F }; f=${f%% *}; "
      "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}; "
      "\"$f\" \"$1\" \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD - 1]}\"; "
      "printf '%s\\n' \"${COMPREPLY[@]}\"";
  std::string command = "cd " + Quote(install.prefix()) + " && bash --norc --noprofile -c " + Quote(driver) +
                        " driver " + Quote(install / ("share/bash-completion/completions/" + script));
  for (const std::string& word : words) command += " " + Quote(word);
  RunResult r = Shell(command);
  EXPECT_EQ(r.status, 0) << r.output;
  std::set<std::string> offered;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) offered.insert(line);
  return offered;
}

std::set<std::string> Plus(std::set<std::string> set, std::initializer_list<std::string> more) {
  set.insert(more);
  return set;
}

TEST(BashCompletion, OffersTheCommandsAndOptionsOfTheHelp) {
  Installation install;
  const std::string cliHelp = Help(install, "keldravista-cli");
  const std::string kitHelp = Help(install, "signkit");
  std::set<std::string> cliCommands;
  for (const std::string& c : CliCommands(cliHelp)) cliCommands.insert(c);
  const auto kitCommands = SignkitCommands(kitHelp);
  std::set<std::string> kitCommandNames;
  for (const auto& [command, options] : kitCommands) kitCommandNames.insert(command);
  ASSERT_FALSE(cliCommands.empty());
  ASSERT_FALSE(kitCommandNames.empty());

  // Either script serves both programs, whichever bash loads first.
  for (const char* script : {"keldravista-cli", "signkit"}) {
    SCOPED_TRACE(script);
    EXPECT_EQ(Complete(install, script, {"keldravista-cli", ""}), Plus(cliCommands, {"--help", "--version"}));
    EXPECT_EQ(Complete(install, script, {"signkit", ""}), Plus(kitCommandNames, {"--help", "--version"}));
    EXPECT_EQ(Complete(install, script, {"keldravista-cli", "ex"}), std::set<std::string>{"export"});
  }
  for (const std::string& command : cliCommands) {
    std::set<std::string> inHelp = LongOptionsIn(Help(install, "keldravista-cli", command + " --help"));
    EXPECT_EQ(Complete(install, "keldravista-cli", {"keldravista-cli", command, "x.pdf", "--"}),
              Plus(inHelp, {"--help"}))
        << command;
  }
  for (const auto& [command, options] : kitCommands)
    EXPECT_EQ(Complete(install, "signkit", {"signkit", command, "--"}), options) << command;
}

TEST(BashCompletion, OffersTheFilesThatFitTheArgument) {
  Installation install;
  // The prefix is the working folder: it has the folders bin/ and share/ and
  // gets a few files of each kind.
  for (const char* name : {"a.pdf", "b.TIF", "c.tiff", "k.p12", "k.key", "c.crt", "d.json", "notes.txt"})
    test::WriteFile(install / name, "x");
  const std::set<std::string> folders = {"bin", "share"};
  struct Case {
    std::vector<std::string> words;
    std::set<std::string> offered;
  } cases[] = {
      {{"keldravista-cli", "show", ""}, Plus(folders, {"a.pdf", "b.TIF", "c.tiff"})},
      {{"keldravista-cli", "show", "a.pdf", "--key", ""}, Plus(folders, {"k.p12", "k.key"})},
      {{"keldravista-cli", "export", "a.pdf", "--out", ""}, folders},
      {{"keldravista-cli", "show", "a.pdf", "--password-file", "n"}, {"notes.txt"}},
      {{"signkit", "pdf", "--spec", ""}, Plus(folders, {"d.json"})},
      {{"signkit", "pdf", "--cert", ""}, Plus(folders, {"c.crt"})},
      {{"signkit", "demo", "--out", ""}, folders},
      {{"signkit", "container", "--encrypt", ""}, {"rsa", "standard"}},
      {{"signkit", "record", "--points", ""}, {}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    EXPECT_EQ(Complete(install, "keldravista-cli", c.words), c.offered) << line;
  }
}

}  // namespace
}  // namespace kv::installtest
