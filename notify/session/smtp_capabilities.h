// What a server's EHLO reply offers: its keywords ("STARTTLS", "AUTH", ...)
// and the login mechanisms it names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether a line of the reply begins with the keyword (case-insensitive).
bool Offers(std::string_view ehloReply, std::string_view keyword);
// The mechanisms of the "AUTH" lines (also the old "AUTH=" form), upper case.
std::vector<std::string> AuthMechanisms(std::string_view ehloReply);
