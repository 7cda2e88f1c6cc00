// The addresses that the last successful publication carried, kept in the
// section "Last Published" ("Address", "Address6") so that a restart does not
// publish an address again that is already out. The section is not one of the
// window's settings: it is written here, after a success, and nowhere else,
// so the window's save leaves it as it is and a file that never published
// keeps its old shape.
#pragma once

#include <string>

namespace settings {

struct PublishedAddresses {
  std::string address;   // IPv4, dotted
  std::string address6;  // IPv6, empty when none was published
  bool operator==(const PublishedAddresses&) const = default;
};

PublishedAddresses ReadLastPublished();
// Both keys in one replace of the file; false when it could not be written.
bool WriteLastPublished(const PublishedAddresses& published);

}  // namespace settings
