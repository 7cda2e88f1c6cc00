#include "support/modal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>

#include "platform/dialog.h"
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace tests {
namespace {

void Poll(std::string className, std::function<void(QWidget*)> action, int triesLeft) {
  QWidget* w = QApplication::activeModalWidget();
  if (w != nullptr && w->inherits(className.c_str())) {
    action(w);
    return;
  }
  if (triesLeft == 0) {
    ADD_FAILURE() << "no modal " << className << " opened";
    return;
  }
  QTimer::singleShot(10, [className = std::move(className), action = std::move(action), triesLeft] {
    Poll(className, action, triesLeft - 1);
  });
}

}  // namespace

void WhenModal(const char* className, std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [className = std::string(className), action = std::move(action)] {
    Poll(className, action, 1000);
  });
}

void AnswerNextMessageBox(std::string& text, int* count) {
  WhenModal<QMessageBox>([&text, count](QMessageBox* box) {
    if (count != nullptr) ++*count;
    text = box->text().toStdString();
    box->buttons().front()->click();
  });
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return done();
}

void PressOpen(QFileDialog* dlg) {
  auto* box = dlg->findChild<QDialogButtonBox*>();
  QPushButton* open = box ? box->button(QDialogButtonBox::Open) : nullptr;
  ASSERT_NE(open, nullptr);
  open->click();
}

void ChooseInNextFileDialog(const std::string& nativePath) {
  WhenModal<QFileDialog>([nativePath](QFileDialog* dlg) {
    const QFileInfo file(QString::fromStdString(nativePath));
    dlg->setDirectory(file.absolutePath());
    dlg->selectFile(file.fileName());
    PressOpen(dlg);
    if (dlg->isVisible()) {
      ADD_FAILURE() << "the file dialog did not accept " << nativePath;
      dlg->reject();
    }
  });
}

void CancelNextFileDialog() {
  WhenModal<QFileDialog>([](QFileDialog* dlg) { dlg->reject(); });
}

int RunModalDialog(platform::Dialog& dlg, std::function<void()> body) {
  WhenModal<QWidget>([&dlg, body = std::move(body)](QWidget*) {
    body();
    if (dlg.IsWindowVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      dlg.EndDialog(IDCANCEL);
    }
  });
  return dlg.DoModal();
}

}  // namespace tests
