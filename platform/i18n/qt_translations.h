// Inside platform/: the translation of texts that go to Qt as QString, and
// Qt's own texts in the language in use.
#pragma once

#include <QString>

namespace platform::text {

// A Japanese text (UTF-8) in the language in use.
QString TrQ(const char* japanese);

// Installs or removes Qt's Japanese texts for the language in use; nothing
// before the application exists (InitApplication calls it again).
void InstallQtTranslations();

}  // namespace platform::text
