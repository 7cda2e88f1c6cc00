// The program's embedded resources: the icons of res/icons (128 application,
// 143 success, 146 failure), drawn as PNGs at build time and compiled in under
// ":/tavek/icons/<id>/<size>.png"; res::IconPath gives an icon id's folder.
#pragma once

class QIcon;

namespace platform {

// Registers the embedded resources; call before the first icon is loaded
// (repeated calls do nothing more).
void InitResources();

// The icon of an id with every size it was drawn at; a null icon for an
// unknown id. PNG only, so no image plugin is loaded.
QIcon LoadIcon(int id);

}  // namespace platform
