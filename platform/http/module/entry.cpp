// The HTTP module's entry point: its interface table.
#include "platform/http/http_module.h"
#include "platform/http/module/clients.h"
#include "platform/http/module/curl_tls.h"
#include "platform/system/module_loader.h"
#include "platform/tls/trust_source.h"

namespace {

// The entries are matched to the members of HttpModule by position alone, so a function added or
// moved here has to follow the order of that struct's declaration.
const platform::http::HttpModule kHttpModule{
    &platform::http::curl::Send,
    &platform::http::curl::TakeResponse,
    &platform::http::curl::Cancel,
    &platform::http::curl::GetText,
    &platform::http::curl::TlsConfigurationBuilds,
    &platform::tls::SetExtraCaFilesSource,
};

}  // namespace

TAVEK_MODULE_ENTRY(http, kHttpModule)
