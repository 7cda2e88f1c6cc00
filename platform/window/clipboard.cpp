#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/text.h"

namespace platform {

void SetClipboardText(std::string_view cp932) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  clipboard->setText(text::ToQString(cp932));
}

}  // namespace platform
