// The update list "UPDATE.LST", beside the recipient list and in its style: one
// entry per line (a URL with template keywords, optionally a method, a body
// file and a pinned fingerprint), CR LF line ends, the list ending at the first
// empty line. Its URLs may carry passwords, so a file the program creates is
// for its owner only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

inline constexpr const char* kUpdateFile = "UPDATE.LST";

// The entries for the list editor; a missing file is an empty list, created
// by the first entry added.
std::optional<std::vector<std::string>> ReadUpdateList(std::string* error = nullptr);
bool AppendUpdateEntry(std::string_view entry, std::string* error = nullptr);
// listed (when given): the entries as the list now reads (settings/line_list.h).
bool DeleteUpdateEntry(int selected, std::string* error = nullptr, std::vector<std::string>* listed = nullptr);

// The entries for a run: the file is only read; a missing file is an empty
// list; the list ends at the first empty entry (a line of CR alone included).
std::optional<std::vector<std::string>> ReadUpdateListForRun(std::string* error = nullptr);

}  // namespace settings
