/*
 * Sends one Binding request over UDP and turns the outcome into an AddressAnswer: a fresh random
 * transaction id ties the reply to the request, and an unusable setting, a failed exchange and a
 * server's error reply each come back as text in answer.error.
 */
#include "notify/address/stun_client.h"

#include "net/address_class.h"
#include "net/stun_message.h"
#include "notify/text/server_address.h"
#include "platform/random.h"
#include "platform/udp_request.h"

platform::AddressAnswer StunMappedAddress(const std::string& server, int timeoutMs) {
  platform::AddressAnswer answer;
  const ServerAddress target = SplitServerAddress(server, 3478);
  if (target.host.empty() || target.port == 0) {
    answer.error = "no STUN server set (host:port)";
    return answer;
  }
  StunTransactionId id;
  platform::RandomBytes(id.data(), id.size());
  StunBindingResult result;
  const platform::UdpAnswer udp = platform::UdpRequest(
      target.host, static_cast<std::uint16_t>(target.port), BuildStunBindingRequest(id),
      [&](std::string_view datagram) {
        // The parse is kept in result for use after the call; a datagram judged NotOurs gives
        // false, so it is not accepted as the reply.
        result = ParseStunBindingResponse(datagram, id);
        return result.kind != StunBindingResult::Kind::NotOurs;
      },
      timeoutMs);
  if (!udp.received) {
    answer.error = target.host + ":" + std::to_string(target.port) + ": " + udp.error;
  } else if (result.kind == StunBindingResult::Kind::Error) {
    answer.error = "the server answered " + result.error;
  } else {
    answer.found = true;
    answer.address = DottedIpv4(result.address);
  }
  return answer;
}
