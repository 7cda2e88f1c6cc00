// A server setting with an optional port: "host:port" or "a.b.c.d:port" names
// that port; without one the session's own port is used (21 for FTP, 990 for
// FTPS from the first byte, 25, 587 or 465 for mail). An IPv6 address is
// written in brackets, "[2001:db8::1]" or "[2001:db8::1]:2121"; one without
// brackets is taken whole, without a port.
#pragma once

#include <string>
#include <string_view>

constexpr int kFtpPort = 21;
constexpr int kFtpsPort = 990;        // FTP with TLS from the first byte
constexpr int kSmtpPort = 25;
constexpr int kSubmissionPort = 587;  // mail submission (STARTTLS, a login)
constexpr int kSmtpsPort = 465;       // mail submission with TLS from the start

struct ServerAddress {
  std::string host;  // the name, dotted address or IPv6 address (without brackets) to look up or connect to
  int port = 0;
};

// The text after the last ":" is the port when it is a decimal number from 1 to
// 65535; otherwise the whole setting is the host, as it always was (a setting
// such as "host:x" then fails as a name that cannot be found). A bracketed
// setting whose brackets are not followed by nothing or by ":port" is taken
// whole as well.
ServerAddress SplitServerAddress(std::string_view setting, int defaultPort);
