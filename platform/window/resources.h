// The program's embedded resources: the icons of res/icons (128 application,
// 143 success, 146 failure), drawn at build time and compiled in as their
// pixels under ":/tavek/icons/<id>/<size>.argb"; res::IconPath gives an icon
// id's folder.
#pragma once

class QIcon;

namespace platform {

// Registers the embedded resources; call before the first icon is loaded
// (repeated calls do nothing more).
void InitResources();

// The icon of an id with every size it was drawn at; a null icon for an
// unknown id. Nothing is decoded, so no image plugin is loaded.
QIcon LoadIcon(int id);

}  // namespace platform
