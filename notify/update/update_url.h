// The parts of an update URL that the program handles itself: the user
// information (user:password@), which goes into the Authorization header and
// never into the log, and percent-encoding.
#pragma once

#include <string>
#include <string_view>

struct UrlAuthority {
  bool hasUserInfo = false;
  std::string userInfo;  // as written, percent-encoded
  std::string host;      // host and port
  std::size_t begin = 0;  // where the authority starts in the URL (after "://")
  std::size_t end = 0;    // where it ends (the path, query or fragment, or the end)
};

// The authority of an http:// or https:// URL; an empty host when there is none.
UrlAuthority SplitAuthority(std::string_view url);

struct UrlCredentials {
  std::string url;  // the URL without its user information
  std::string user;      // percent-decoded
  std::string password;  // percent-decoded
  bool present = false;  // the URL had user information
};
UrlCredentials TakeCredentials(std::string_view url);

// The URL for the log: its password (after the user's name and ":") replaced by "***".
std::string MaskedUrl(std::string_view url);

// Every byte other than the unreserved ones (letters, digits, "-._~") as %XX.
std::string PercentEncode(std::string_view bytes);
// %XX sequences turned back into their bytes (a malformed one is kept as it is).
std::string PercentDecode(std::string_view text);

// The value of an Authorization header for basic authentication.
std::string BasicAuthorization(std::string_view user, std::string_view password);
