// A file that several writers append to and that one of them now and then
// rewrites as a whole (a bounded record that drops its oldest lines): each
// append is one write on a descriptor opened with O_APPEND, so lines never
// interleave; a rewrite replaces the file in one step (temporary file and
// rename), so a crash leaves the old content or the new, never a mix. An
// advisory lock on the file keeps appends out while a rewrite reads and
// replaces it; an append that waited for a rewrite goes to the new file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// Appends bytes with one write. A missing file is created (mode 0600) with
// header first, in the same write. The file's size after the append, or
// nullopt with error set to the reason (CP932).
std::optional<long long> AppendShared(std::string_view cp932Name, std::string_view header, std::string_view bytes,
                                      std::string* error = nullptr);

// Reads the whole file and replaces it by what edit makes of it, with no
// append in between. False with error set to the reason (CP932); the file is
// then as it was.
bool RewriteShared(std::string_view cp932Name, const std::function<std::string(const std::string&)>& edit,
                   std::string* error = nullptr);

}  // namespace platform::files
