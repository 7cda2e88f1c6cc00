// User-bound protection of a secret at rest (the FTP password in the settings
// file): libsodium's secretbox with a per-user key file of mode 0600, created on
// first use under the user's configuration directory
// ($XDG_CONFIG_HOME/tavek/secret.key, or ~/.config/tavek/secret.key).
//
// The protected text form begins with '!' (never a hexadecimal digit), so it can
// never be taken for the scrambled form of older settings files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::secret {

// Turns core dumps off for the rest of the process's life, and with them other
// processes' access to its memory (PR_SET_DUMPABLE 0): called as soon as a
// password is in memory. Protect and Unprotect call it themselves.
void ForbidCoreDumps();

// True when stored is in the protected text form.
bool IsProtectedForm(std::string_view stored);

// The protected text form of plain; nullopt (with a line on standard error) when
// the key file cannot be created or read.
std::optional<std::string> Protect(std::string_view plain);

// The plain text of a protected form; an empty text, with a clear line on
// standard error, when the value is damaged, the key is missing, or the key file
// can be read by others (such a key file is not used). problem, when given, is
// set to that line (CP932; it names the key file where the key is the cause),
// and emptied when the value could be read.
std::string Unprotect(std::string_view stored, std::string* problem = nullptr);

}  // namespace platform::secret
