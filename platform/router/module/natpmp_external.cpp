// NAT-PMP through libnatpmp: the public address request to the default
// gateway, its retries at the library's intervals, cut off at the time-out.
#include <arpa/inet.h>
#include <natpmp.h>
#include <sys/select.h>

#include <chrono>

#include "platform/router/router_module.h"

namespace platform::router {
namespace {

std::string ErrorText(int code) {
  switch (code) {
    case NATPMP_ERR_CANNOTGETGATEWAY: return "no default gateway";
    case NATPMP_ERR_NOGATEWAYSUPPORT: return "the gateway does not speak NAT-PMP";
    case NATPMP_ERR_UNSUPPORTEDVERSION: return "the gateway answered with another version";
    case NATPMP_ERR_NOTAUTHORIZED: return "the gateway refused the request (not authorized)";
    case NATPMP_ERR_NETWORKFAILURE: return "the gateway has no external address (network failure)";
    case NATPMP_ERR_OUTOFRESOURCES: return "the gateway is out of resources";
    default: return "NAT-PMP error " + std::to_string(code);
  }
}

}  // namespace

AddressAnswer NatPmpExternalAddress(int timeoutMs) {
  AddressAnswer answer;
  natpmp_t nat;
  int r = initnatpmp(&nat, 0, 0);
  if (r < 0) {
    answer.error = ErrorText(r);
    return answer;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  r = sendpublicaddressrequest(&nat);
  natpmpresp_t response{};
  while (r >= 0) {
    timeval wait{};
    getnatpmprequesttimeout(&nat, &wait);
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      r = NATPMP_TRYAGAIN;
      break;
    }
    const long long waitUs = static_cast<long long>(wait.tv_sec) * 1000000 + wait.tv_usec;
    if (waitUs > left.count()) {
      wait.tv_sec = static_cast<time_t>(left.count() / 1000000);
      wait.tv_usec = static_cast<suseconds_t>(left.count() % 1000000);
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(nat.s, &fds);
    select(nat.s + 1, &fds, nullptr, nullptr, &wait);
    r = readnatpmpresponseorretry(&nat, &response);
    if (r != NATPMP_TRYAGAIN) break;
    r = 0;
  }
  if (r == 0 && response.type == NATPMP_RESPTYPE_PUBLICADDRESS) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &response.pnu.publicaddress.addr, text, sizeof text);
    answer.found = true;
    answer.address = text;
  } else if (r == NATPMP_TRYAGAIN) {
    answer.error = "the gateway did not answer within " + std::to_string(timeoutMs) + " ms";
  } else {
    answer.error = ErrorText(r);
  }
  closenatpmp(&nat);
  return answer;
}

}  // namespace platform::router
