// The program's embedded resources: the icons of res/icons (128 application,
// 143 success, 146 failure), compiled in from icons.qrc under ":/tavek/icons/";
// res::IconPath gives an icon id's path.
#pragma once

namespace platform {

// Registers the embedded resources; call before the first icon is loaded
// (repeated calls do nothing more).
void InitResources();

}  // namespace platform
