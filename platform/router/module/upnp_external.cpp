// UPnP IGD: SSDP discovery of the gateway's device, its description, then
// WANIPConnection's (or WANPPPConnection's) GetExternalIPAddress. Only the
// gateway of the route to the Internet is asked, and every fetch is held to
// the size cap and to the method's one deadline; libminiupnpc parses the
// description and the SOAP answer.
#include <miniupnpc/igd_desc_parse.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpreplyparse.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/router/module/capped_http.h"
#include "platform/router/module/route_gateway.h"
#include "platform/router/module/ssdp_search.h"
#include "platform/router/router_module.h"

namespace platform::router {
namespace {

using Clock = std::chrono::steady_clock;

// The port is written out even when it is 80, so one form serves every Host header.
std::string HostPort(const HttpUrl& url) { return Dotted(url.host) + ":" + std::to_string(url.port); }

// Meant for a search that ignored at least one sender; with an empty list the sentence would name
// nobody.
std::string IgnoredNote(const SsdpResult& found, in_addr gateway) {
  std::string senders;
  for (const in_addr a : found.ignored) senders += (senders.empty() ? "" : ", ") + Dotted(a);
  return "upnp: ignored the SSDP answers of " + senders + ", which name no device on the gateway " + Dotted(gateway);
}

// Asking for the connection to be closed lets a router that sends no length mark the end of its
// answer by closing, which FrameAnswer accepts as complete.
HttpAnswer Get(const HttpUrl& url, Clock::time_point deadline) {
  const std::string request = "GET " + url.path + " HTTP/1.1\r\nHost: " + HostPort(url) +
                              "\r\nConnection: close\r\nAccept: text/xml, application/xml\r\n\r\n";
  return HttpExchange(url, request, kAnswerCap, deadline);
}

HttpAnswer PostAction(const HttpUrl& url, const std::string& serviceType, const char* action,
                      Clock::time_point deadline) {
  // Built before the request, since Content-Length needs its size. The action has no arguments, so
  // its element is empty, and its namespace must be the same service type that the SOAPAction
  // header names.
  const std::string body =
      "<?xml version=\"1.0\"?>\r\n<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:" +
      std::string(action) + " xmlns:u=\"" + serviceType + "\"></u:" + action + "></s:Body></s:Envelope>\r\n";
  const std::string request = "POST " + url.path + " HTTP/1.1\r\nHost: " + HostPort(url) +
                              "\r\nContent-Type: text/xml; charset=\"utf-8\"\r\nSOAPAction: \"" + serviceType + "#" +
                              action + "\"\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
  return HttpExchange(url, request, kAnswerCap, deadline);
}

// The control URL of the WAN connection service that the description names,
// resolved against its URLBase or location by the library.
std::optional<std::string> ControlUrl(const std::string& location, const std::string& description,
                                      std::string& serviceType) {
  // Zeroed first, so that fields the parser does not fill read as empty strings in the check
  // below.
  IGDdatas data{};
  parserootdesc(description.data(), static_cast<int>(description.size()), &data);
  if (data.first.servicetype[0] == '\0' || data.first.controlurl[0] == '\0') return std::nullopt;
  serviceType = data.first.servicetype;
  UPNPUrls urls{};
  GetUPNPUrls(&urls, &data, location.c_str(), 0);
  std::optional<std::string> control;
  // Copied into a string of its own, because FreeUPNPUrls releases the library's text right after.
  if (urls.controlURL != nullptr) control = urls.controlURL;
  FreeUPNPUrls(&urls);
  return control;
}

// Two fetches in a row share the deadline: the description, which yields the control URL and
// service type, and then the action sent to that URL. Each failing step returns with its own
// reason and leaves found false.
AddressAnswer Ask(const RouteGateway& route, const std::string& location, Clock::time_point deadline) {
  AddressAnswer answer;
  // The dereference relies on location having passed ParseHttpUrl in SearchGatewayDevice; another
  // caller must make sure of the same, as an empty optional has no value to take.
  const HttpUrl descriptionUrl = *ParseHttpUrl(location);  // the search took only this form
  const HttpAnswer description = Get(descriptionUrl, deadline);
  if (!description.ok) {
    answer.error = "cannot fetch the gateway's description: " + description.error;
    return answer;
  }
  // An ok answer only means that it arrived whole; an error page from the router is ok as well and
  // is sorted out by its status.
  if (description.status != 200) {
    answer.error = "the gateway's description: HTTP status " + std::to_string(description.status);
    return answer;
  }
  std::string serviceType;
  const std::optional<std::string> control = ControlUrl(location, description.body, serviceType);
  if (!control) {
    answer.error = "the UPnP device at the gateway is no Internet gateway";
    return answer;
  }
  // The control point must be the gateway itself, not a host it points to.
  const std::optional<HttpUrl> controlUrl = ParseHttpUrl(*control);
  // A control URL with a host name or https gives no HttpUrl and is refused in the same way as
  // another address. The port may differ from the description's.
  if (!controlUrl || controlUrl->host.s_addr != route.gateway.s_addr) {
    answer.error = "the gateway's description names a control URL off the gateway";
    return answer;
  }
  const HttpAnswer reply = PostAction(*controlUrl, serviceType, "GetExternalIPAddress", deadline);
  // The status is not judged yet: a SOAP error usually comes with HTTP 500 and has its code in the
  // body, which would be lost by returning here.
  if (!reply.ok) {
    answer.error = "the router did not answer GetExternalIPAddress: " + reply.error;
    return answer;
  }
  NameValueParserData values{};
  ParseNameValue(reply.body.data(), static_cast<int>(reply.body.size()), &values);
  // Both pointers lead into the list held by values, or are null when the name is missing, so they
  // may be used only until ClearNameValueList.
  const char* code = GetValueFromNameValueList(&values, "errorCode");
  const char* external = GetValueFromNameValueList(&values, "NewExternalIPAddress");
  // An error code comes before the status, since it says more: the reason then reads "UPnP error
  // 501", for example, and not just HTTP status 500.
  if (code != nullptr) {
    // The code goes into the log only as the number it should be.
    const std::string text(code);
    // One to five digits are quoted; for other texts the refusal is reported without the code.
    const bool number = !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
    answer.error = "the router refused GetExternalIPAddress" + (number ? " (UPnP error " + text + ")" : "");
  } else if (reply.status != 200) {
    answer.error = "the router answered GetExternalIPAddress with HTTP status " + std::to_string(reply.status);
  } else if (external == nullptr) {
    answer.error = "the router's answer to GetExternalIPAddress holds no address";
  } else if (external[0] == '\0') {
    // The element is there but empty, which is told apart from an answer without it.
    answer.error = "the router has no external address";
  } else {
    answer.found = true;
    answer.address = external;
  }
  // Reached by all the outcomes of the parsed reply, so an early return added above would leak the
  // list.
  ClearNameValueList(&values);
  return answer;
}

}  // namespace

AddressAnswer UpnpExternalAddress(int timeoutMs) {
  // Fixed before the first step, so all steps draw on the same time: of 3000 ms, a search that
  // takes 1200 leaves at most 1800 for the two fetches. Zero and negative timeouts become 100 ms.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 100));
  AddressAnswer answer;
  const RouteGateway route = InternetRouteGateway();
  if (!route.found) {
    answer.error = route.error;
    return answer;
  }
  const SsdpResult found = SearchGatewayDevice(route, deadline);
  // Noted before the outcome is known, so that the log names the ignored senders on success and on
  // failure alike.
  if (!found.ignored.empty()) answer.notes.push_back(IgnoredNote(found, route.gateway));
  if (!found.error.empty()) {
    answer.error = found.error;
  } else if (found.location.empty()) {
    answer.error = found.ignored.empty()
                       ? "no UPnP device answered the discovery"
                       : "no UPnP device on the gateway " + Dotted(route.gateway) + " answered the discovery";
  } else {
    AddressAnswer asked = Ask(route, found.location, deadline);
    // Ask starts with an answer of its own that has no notes, so the ones gathered here are moved
    // over before it replaces answer.
    asked.notes = std::move(answer.notes);
    answer = std::move(asked);
  }
  return answer;
}

}  // namespace platform::router
