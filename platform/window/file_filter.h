// The filter text of a file dialog as the program writes it: pairs of a
// description and its patterns, each part ended by "|", the list ended by an
// empty part ("Sounds(*.wav)|*.wav|All(*.*)|*.*||"). Several patterns of one
// entry are separated by ";" ("*.htm;*.html"). Texts are CP932: a "|" that is
// the second byte of a double-byte character does not end a part.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileFilter {
  std::string description;            // CP932, shown as it stands
  std::vector<std::string> patterns;  // CP932
};

// The entries in order. The list ends at an empty description or at the end of
// the text; an entry without patterns is dropped.
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

}  // namespace platform
