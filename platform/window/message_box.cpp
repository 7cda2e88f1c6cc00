#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/app_name.h"
#include "platform/i18n/qt_translations.h"
#include "platform/text.h"
#include "platform/window/modal_owner.h"
#include "platform/window/no_maximise.h"

namespace platform {

int AfxMessageBox(std::string_view text, UINT type) {
  QMessageBox box;
  SetFixedDialogFlags(&box);
  RefuseMaximise(&box);
  box.setWindowTitle(QString::fromStdString(ApplicationTitle()));
  box.setTextFormat(Qt::PlainText);
  box.setText(text::ToQString(text));
  switch (type & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon((type & 0x0F) == MB_OKCANCEL ? QMessageBox::Question : QMessageBox::Warning); break;
  }
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  QPushButton* cancel = nullptr;
  if ((type & 0x0F) == MB_OKCANCEL) {
    cancel = box.addButton(text::TrQ("キャンセル"), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
  } else {
    box.setEscapeButton(ok);
  }
  box.setDefaultButton(ok);
  MakeModalToOwner(&box);
  box.exec();
  return box.clickedButton() == ok ? IDOK : IDCANCEL;
}

}  // namespace platform
