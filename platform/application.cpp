#include "platform/application.h"

#include <QApplication>

#include "platform/dialog_font.h"
#include "res/resources.h"

namespace platform {

struct Application::Impl {
  Impl(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

Application::Application(int& argc, char** argv) : d_(std::make_unique<Impl>(argc, argv)) { InitApplication(); }

Application::~Application() = default;

void InitApplication() {
  res::InitResources();
  QApplication::setFont(DialogFont("ＭＳ Ｐゴシック", 9));
}

}  // namespace platform
