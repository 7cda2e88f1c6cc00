// A shell script of tests/support run inside a session bus of its own
// (dbus-run-session), as the tests of the real program under a headless
// compositor do, and the "key=value ..." lines it prints.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tests {

struct ScriptRun {
  std::string out;
  std::string err;
  // The script's "skip: REASON" (it cannot run here), or "" when it ran.
  std::string SkipReason() const { return out.starts_with("skip: ") ? out : std::string(); }
};

// Whether dbus-run-session is there to run such a script.
bool CanRunSessionScripts();

// Runs `sh tests/support/SCRIPT ARGS...` under dbus-run-session and waits up
// to timeoutMs for its end (killed then, err saying so).
ScriptRun RunSessionScript(const std::string& script, const std::vector<std::string>& args, int timeoutMs = 120000);

// The fields of the first line of out that starts with prefix ("" for the
// first line): "key=value" words by key.
std::map<std::string, std::string> ScriptFields(const std::string& out, const std::string& prefix = "");

// One field of those, "-" when it is missing.
std::string ScriptField(const std::map<std::string, std::string>& fields, const std::string& key);

}  // namespace tests
