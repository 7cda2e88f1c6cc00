// The recipient list "MAIL.LST": one address per line, CR LF line ends as the
// program writes them. Every reader sees only the first 20480 bytes; the list ends
// at the first empty line; of each line what precedes its first CR is the address.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/line_list.h"

namespace settings {

inline constexpr const char* kRecipientFile = "MAIL.LST";
inline constexpr std::size_t kRecipientReadLimit = kLineListReadLimit;

// The addresses for the main window's list (the file is created empty when
// missing). nullopt when the file cannot be opened or created; error says why.
std::optional<std::vector<std::string>> ReadRecipientList(std::string* error = nullptr);

// Writes address followed by CR LF at the end of the file (created when missing).
bool AppendRecipient(std::string_view address, std::string* error = nullptr);

// Rewrites the file without the listed line at index selected (-1: none), as
// DeleteLine does: the other lines stay whole (their CR included), each followed
// by LF. listed (when given) receives the addresses as every reader now sees
// them: in a file longer than the read limit, what the deletion brought into view.
bool DeleteRecipient(int selected, std::string* error = nullptr, std::vector<std::string>* listed = nullptr);

// The address at index (from 0) for the mail session: the file is opened for
// reading only and must exist. nullopt when it cannot be opened, or holds a
// zero byte in the part that is read (error says why); an empty text when there
// is no such line, or the line is empty.
std::optional<std::string> ReadRecipientAt(int index, std::string* error = nullptr);

}  // namespace settings
