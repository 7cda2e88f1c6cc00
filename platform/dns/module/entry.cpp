// The DNS module's entry point: its interface table.
#include "platform/dns/dns_module.h"
#include "platform/system/module_loader.h"

namespace {

const platform::dns::DnsModule kDnsModule{
    &platform::dns::ldns::QueryAddresses, &platform::dns::ldns::FindZone, &platform::dns::ldns::SendUpdate,
    &platform::dns::ldns::QueryMessage,   &platform::dns::ldns::ReadReply,
};

}  // namespace

TAVEK_MODULE_ENTRY(dns, kDnsModule)
