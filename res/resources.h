// The program's icon resources (128 application, 143 success, 146 failure).
#pragma once

namespace res {

// Registers the embedded resources; call once before the first icon is loaded.
void InitResources();

// The resource path of an icon id, e.g. ":/tavek/icons/128.svg"; empty for an unknown id.
const char* IconPath(int id);

}  // namespace res
