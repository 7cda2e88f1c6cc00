// A list file of one entry per line, as the recipient list and the update list
// are kept: CR LF line ends as the program writes them; every reader sees only
// the first kLineListReadLimit bytes; the list ends at the first empty line; of
// each line what precedes its first CR is the entry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace settings {

inline constexpr std::size_t kLineListReadLimit = 20480;

// The listed lines of text, whole (CR included): line k is GetField(text, '\n', k)
// for k = 1, 2, ..., up to the first empty one (the end of the text counts as empty).
std::vector<std::string_view> ListedLines(std::string_view text);

// The entries of the file, opened with mode (created empty when missing unless
// mode is ReadOnly). nullopt when it cannot be opened; error says why.
std::optional<std::vector<std::string>> ReadLineList(const char* file, platform::files::OpenMode mode,
                                                     std::string* error);

// Writes entry followed by CR LF at the end of the file (created with mode when missing).
bool AppendLine(const char* file, platform::files::OpenMode mode, std::string_view entry, std::string* error);

// Rewrites the file in one step without the listed line at index selected (-1:
// none): only that line's bytes go (a last line without its line end gets an
// LF); the other lines and whatever follows the list stay byte for byte, the
// part past the readers' limit included. In a file longer than the limit the
// deletion therefore brings bytes that lay past it into view: a line that the
// limit cut reads longer, and lines after it may join the list. listed (when
// given) receives the entries as every reader now sees them.
bool DeleteLine(const char* file, platform::files::OpenMode mode, int selected, std::string* error,
                std::vector<std::string>* listed = nullptr);

}  // namespace settings
