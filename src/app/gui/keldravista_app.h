#pragma once
// The application: reads the command line, prepares Qt for the user's
// language, runs the main window until it closes and returns the exit code.
#include <string>
#include <vector>

#include "app/command_line.h"

namespace kv::gui {

class CKeldravistaApp {
 public:
  int Run(int argc, char** argv);

  const CCustomCommandLineInfo& commandLine() const { return commandLine_; }

 private:
  CCustomCommandLineInfo commandLine_;
};

// What --help prints.
std::string UsageText();

}  // namespace kv::gui
