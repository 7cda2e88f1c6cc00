#include "app/notify_app.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  platform::Application application(argc, argv);
  CNotifyApp app;
  app.InitInstance();
  return 0;
}
