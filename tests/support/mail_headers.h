// A mail's header fields as a standard reader decodes them (Python's email
// package, tests/support/mail_headers.py, run by Debian's /usr/bin/python3),
// and the header lines that vary from one mail to the next.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tests {

struct DecodedHeaders {
  std::vector<std::pair<std::string, std::string>> fields;  // name, decoded and unfolded value (UTF-8)
  std::string date;                                         // the Date field's time (ISO 8601), "" when none parses
  std::vector<std::string> defects;                         // "NAME: KIND" for a field's, ": KIND" for the message's

  // The value of the first field named name (case-insensitive), "" when none.
  std::string Value(const std::string& name) const;
  // How many fields are named name (case-insensitive).
  int Count(const std::string& name) const;
};

// What mail_headers.py prints, read back.
DecodedHeaders ReadDecodedHeaders(const std::string& output);

// The header fields of mail (the message, without SMTP's end-of-data line).
DecodedHeaders DecodeMailHeaders(const std::string& mail);

// What /usr/bin/python3 prints for the program code given the arguments.
std::string RunPython(const std::string& code, const std::vector<std::string>& args);

// mail without its "Date:" and "Message-ID:" lines, which differ from mail to
// mail; each must be in the header once and of the form the program writes
// (a test failure otherwise).
std::string WithoutDateAndMessageId(const std::string& mail);

}  // namespace tests
