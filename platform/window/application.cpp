#include "platform/application.h"

#include <QApplication>

#include "platform/i18n/qt_translations.h"
#include "platform/window/dialog_font.h"
#include "platform/window/resources.h"
#include "platform/window/style_images.h"

namespace platform {

namespace {

int& SelectPlatform(int& argc, bool headless) {
  // The offscreen platform needs no display server; set before Qt starts.
  if (headless) qputenv("QT_QPA_PLATFORM", "offscreen");
  return argc;
}

}  // namespace

struct Application::Impl {
  Impl(int& argc, char** argv, bool headless) : app(SelectPlatform(argc, headless), argv) {}
  QApplication app;
};

Application::Application(int& argc, char** argv, bool headless)
    : d_(std::make_unique<Impl>(argc, argv, headless)) {
  InitApplication();
}

void RunEventLoop() { QApplication::exec(); }

Application::~Application() = default;

void InitApplication() {
  InitResources();
  // The program ends when its main window's loop ends, never because its last
  // visible window closed: with the main window hidden in the notification area,
  // closing a dialog would otherwise end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setFont(DialogFont("ＭＳ Ｐゴシック", 9));
  PrimeStyleImages();
  // Qt's own texts (file dialog, standard buttons) in the program's language.
  text::InstallQtTranslations();
}

}  // namespace platform
