// The program's icon resources (128 application, 143 success, 146 failure).
// platform/ embeds the icon files and registers them.
#pragma once

namespace res {

// The resource path of an icon id, e.g. ":/tavek/icons/128.svg"; empty for an unknown id.
const char* IconPath(int id);

}  // namespace res
