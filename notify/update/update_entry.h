// One line of the update list: a URL with template keywords, optionally
// followed by a method and a body file, and optionally by pin= with the SHA-256
// fingerprint of a self-hosted server's certificate; the fields are separated
// by blanks or tabs.
//
//   https://user:pass@dyn.example.net/nic/update?hostname=home.example.net&myip=%IPADDRESS%
//   https://hooks.example.org/address POST hook.json
//   https://nas.home.example:8443/ddns?ip=%IPADDRESS% pin=AB:CD:...
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct UpdateEntry {
  std::string url;       // as written, keywords unexpanded
  std::string method;    // GET, POST, PUT, PATCH or DELETE
  std::string bodyFile;  // a template file sent as the body (POST, PUT, PATCH), or empty
  std::string pin;       // the pinned fingerprint, or empty
};

enum class UpdateEntryError {
  None,
  Empty,
  NotHttp,           // the URL begins with neither http:// nor https://
  NoHost,
  UnknownMethod,
  BodyNotAllowed,    // a body file after GET or DELETE
  TooManyFields,
  BadPin,            // pin= without a SHA-256 fingerprint
  PinNeedsHttps,
  PasswordNeedsHttps,  // credentials would go out in clear
  UnencodedUserInfo,   // a user name or password holding / ? # @ as they stand
};

// The entry of a line (its CR already removed); nullopt with *error set when
// the line is no entry.
std::optional<UpdateEntry> ParseUpdateEntry(std::string_view line, UpdateEntryError* error);

// Why a line is no entry: in English for the log, and in Japanese (CP932) for
// the list editor's message.
const char* UpdateEntryErrorText(UpdateEntryError error);
std::string UpdateEntryErrorMessage(UpdateEntryError error);
