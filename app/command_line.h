// The program's command line: what it asks for, parsed without starting
// anything, and the texts of --help and of a usage error.
#pragma once

#include <string>

struct CommandLine {
  bool help = false;
  bool version = false;
  bool desktop = false;     // started from the desktop's menu or at login
  std::string dir;          // --dir: the settings directory; empty for none
  int transfer = 0;         // --transfer: 1 start, 2 end; 0 for the resident program
  std::string address;      // --address: the own address for --transfer; empty to look it up
  bool signIn = false;      // --sign-in: the mail's OAuth 2.0 sign-in, without any window
  bool history = false;     // --history: print HISTORY.CSV's rows
  std::string since;        // --since: only the rows from this date or time on (checked by its reader)
  std::string test;         // --test: ftp, mail or url; empty for none
  int testEntry = 0;        // --test url N: the update list's entry, from 1
  std::string error;        // why the command line is not usable; empty when it is
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The --help text (UTF-8), and the line that a usage error ends with.
std::string HelpText(const std::string& program);
std::string UsageHint(const std::string& program);
