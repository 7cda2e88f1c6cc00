// The HTTP module's entry point: its interface table.
#include "platform/http/http_module.h"
#include "platform/http/module/clients.h"
#include "platform/http/module/qt_tls.h"
#include "platform/system/module_loader.h"
#include "platform/tls/trust_source.h"

namespace {

const platform::http::HttpModule kHttpModule{
    &platform::http::qt::Send,
    &platform::http::qt::TakeResponse,
    &platform::http::qt::Cancel,
    &platform::http::qt::GetText,
    &platform::http::qt::TlsConfigurationBuilds,
    &platform::tls::SetExtraCaFilesSource,
};

}  // namespace

TAVEK_MODULE_ENTRY(http, kHttpModule)
