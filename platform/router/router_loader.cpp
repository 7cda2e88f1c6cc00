// platform/router_address.h: the questions go to the router module, loaded
// with the first one (from the lookup's worker thread). Without the module
// each method fails with its reason.
#include "platform/router/router_module.h"
#include "platform/system/module_loader.h"

namespace platform {
namespace {

const router::RouterModule* TheRouterModule() { return modules::Load<router::RouterModule>("router"); }

AddressAnswer NoModule() {
  AddressAnswer answer;
  answer.error = "the router cannot be asked: its module is not installed";
  return answer;
}

}  // namespace

AddressAnswer UpnpExternalAddress(int timeoutMs) {
  const router::RouterModule* module = TheRouterModule();
  return module != nullptr ? module->upnpExternalAddress(timeoutMs) : NoModule();
}

AddressAnswer NatPmpExternalAddress(int timeoutMs) {
  const router::RouterModule* module = TheRouterModule();
  return module != nullptr ? module->natPmpExternalAddress(timeoutMs) : NoModule();
}

}  // namespace platform
