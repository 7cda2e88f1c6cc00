// An update URL as a record that is kept (the history) may show it: the
// password of its user information masked as in the log, and the value of
// every query parameter masked as well, except the parameters that name the
// host and the address (a token or a key often travels in the query). A
// template keyword (%IPADDRESS%) stays as written. The fragment is left out.
#pragma once

#include <string>
#include <string_view>

std::string SecretFreeUrl(std::string_view url);
