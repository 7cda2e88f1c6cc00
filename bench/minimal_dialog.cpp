// The reference for start-up and memory: a minimal Qt Widgets dialog, a few
// controls in a dialog shown at once, nothing else.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle("minimal");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLineEdit(&dialog));
  layout->addWidget(new QCheckBox("check", &dialog));
  layout->addWidget(new QPlainTextEdit(&dialog));
  layout->addWidget(new QPushButton("OK", &dialog));
  dialog.show();
  return app.exec();
}
