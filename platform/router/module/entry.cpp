// The router module's entry point: its interface table.
#include "platform/router/router_module.h"
#include "platform/system/module_loader.h"

namespace {

const platform::router::RouterModule kRouterModule{
    &platform::router::UpnpExternalAddress,
    &platform::router::NatPmpExternalAddress,
};

}  // namespace

TAVEK_MODULE_ENTRY(router, kRouterModule)
