#include "app/command_line.h"

#include <cstdlib>
#include <string_view>

namespace {

// A dotted IPv4 address of four numbers 0..255.
bool IsIpv4(std::string_view text) {
  int parts = 0;
  while (true) {
    std::size_t digits = 0;
    int value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 3) {
      value = value * 10 + (text[digits] - '0');
      ++digits;
    }
    if (digits == 0 || value > 255) return false;
    text.remove_prefix(digits);
    if (++parts == 4) return text.empty();
    if (text.empty() || text.front() != '.') return false;
    text.remove_prefix(1);
  }
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cmd;
  bool addressGiven = false;
  bool dirGiven = false;
  for (int i = 1; i < argc && cmd.error.empty(); ++i) {
    std::string_view arg = argv[i];
    std::string_view name = arg;
    std::string value;
    bool hasValue = false;
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    const bool takesValue = name == "--dir" || name == "--transfer" || name == "--address";
    if (takesValue && !hasValue) {
      if (i + 1 >= argc) {
        cmd.error = "option " + std::string(name) + " needs a value";
        break;
      }
      value = argv[++i];
    } else if (!takesValue && hasValue) {
      cmd.error = "option " + std::string(name) + " takes no value";
      break;
    }
    if (name == "--help" || name == "-h") {
      cmd.help = true;
    } else if (name == "--version") {
      cmd.version = true;
    } else if (name == "--desktop") {
      cmd.desktop = true;
    } else if (name == "--dir") {
      if (value.empty()) cmd.error = "--dir needs a directory";
      cmd.dir = value;
      dirGiven = true;
    } else if (name == "--transfer") {
      if (value == "start") {
        cmd.transfer = 1;
      } else if (value == "end") {
        cmd.transfer = 2;
      } else {
        cmd.error = "--transfer takes start or end, not '" + value + "'";
      }
    } else if (name == "--address") {
      if (!IsIpv4(value)) cmd.error = "--address takes an IPv4 address, not '" + value + "'";
      cmd.address = value;
      addressGiven = true;
    } else {
      cmd.error = "unknown option '" + std::string(arg) + "'";
    }
  }
  if (cmd.error.empty() && dirGiven && cmd.desktop) cmd.error = "--dir and --desktop exclude each other";
  if (cmd.error.empty() && addressGiven && cmd.transfer == 0) cmd.error = "--address is for --transfer only";
  return cmd;
}

std::string HelpText(const std::string& program) {
  return "Usage: " + program +
         " [OPTION]...\n"
         "Publishes this machine's Internet address by FTP, mail and URL updates.\n"
         "\n"
         "Without --transfer the program opens its window (or its icon in the\n"
         "notification area); a second start for the same settings brings it forward.\n"
         "\n"
         "  --dir DIR            use the settings in DIR (default: the current directory)\n"
         "  --desktop            use the settings in $XDG_CONFIG_HOME/tavek\n"
         "                       (~/.config/tavek), as the desktop's menu starts it\n"
         "  --transfer start|end send the start or the end notification once, without\n"
         "                       any window, print the log and exit with the result;\n"
         "                       when the program already runs for the same settings,\n"
         "                       that copy sends it and its log is printed here\n"
         "  --address ADDR       with --transfer: publish ADDR instead of the address\n"
         "                       at the position the settings choose\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "\n"
         "Exit status of --transfer:\n"
         "  0 sent   1 FTP failed   2 mail failed   3 both failed   4 server not found\n"
         "  5 cancelled or timed out   6 nothing to send or no usable address\n"
         "  7 a transfer is in progress   8 no answer from the running program\n"
         "  9 only an entry of the update list failed\n"
         "  64 bad usage   65 the settings cannot be read\n";
}

std::string UsageHint(const std::string& program) { return "Try '" + program + " --help' for more information.\n"; }
