// The program's icon resources (128 application, 143 success, 146 failure).
// platform/ embeds the icon files and registers them.
#pragma once

namespace res {

// The resource folder of an icon id, e.g. ":/tavek/icons/128", holding the icon
// drawn at each size as <size>.png; empty for an unknown id.
const char* IconPath(int id);

}  // namespace res
