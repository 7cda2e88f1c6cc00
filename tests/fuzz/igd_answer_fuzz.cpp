// What a LAN device sends the UPnP method before libminiupnpc's parsers see
// it: the HTTP framing of the description and SOAP answers, the LOCATION of an
// SSDP answer and the URLs it names. Any bytes read without a fault and
// without reading past them; an answer read whole is never "not yet"; a body
// framed by Content-Length or in chunks cut where the input says comes back
// whole, and cut short it is never taken for the whole nor for a broken one.
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "platform/router/module/capped_http.h"
#include "platform/router/module/ssdp_search.h"

using platform::router::FrameAnswer;
using platform::router::HttpAnswer;

namespace {

bool Pending(const HttpAnswer& a) { return !a.ok && a.error.empty(); }

std::string Chunked(std::string_view body, std::uint8_t step) {
  std::string out;
  const std::size_t size = step % 37 + 1;
  char line[16];
  for (std::size_t at = 0; at < body.size(); at += size) {
    const std::string_view chunk = body.substr(at, size);
    std::snprintf(line, sizeof line, "%zx\r\n", chunk.size());
    out += line;
    out.append(chunk);
    out += "\r\n";
  }
  return out + "0\r\n\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t step = input.Byte();
  const std::uint8_t cutByte = input.Byte();
  const std::string_view body = input.Text(200);
  const std::string_view raw = input.Rest();

  for (const bool closed : {false, true}) {
    const HttpAnswer any = FrameAnswer(raw, closed);
    FUZZ_CHECK(!(any.ok && !any.error.empty()));
    if (any.ok) FUZZ_CHECK(any.body.size() <= raw.size() && any.status >= 0 && any.status <= 999);
    if (closed) FUZZ_CHECK(!Pending(any));
  }
  (void)platform::router::SsdpLocation(raw);
  if (const auto url = platform::router::ParseHttpUrl(raw)) FUZZ_CHECK(!url->path.empty() && url->path[0] == '/');

  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
  const std::string framings[] = {
      head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body),
      head + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(body, step),
  };
  for (const std::string& whole : framings) {
    const HttpAnswer a = FrameAnswer(whole, false);
    FUZZ_CHECK(a.ok && a.status == 200 && a.body == body);
    const std::size_t cut = static_cast<std::size_t>(cutByte) * whole.size() / 256;
    const std::string_view prefix = std::string_view(whole).substr(0, cut);
    // Closed early it fails, unless only the last chunk's empty trailer is missing.
    const HttpAnswer shortened = FrameAnswer(prefix, true);
    if (shortened.ok) FUZZ_CHECK(shortened.body == body && cut + 2 >= whole.size());
    // Still open, it is never taken for a broken answer.
    FUZZ_CHECK(FrameAnswer(prefix, false).error.empty());
  }

  // The LOCATION of an SSDP answer, among other headers, comes back trimmed.
  std::string location(body.substr(0, 60));
  for (char& c : location) {
    if (c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\0') c = '_';
  }
  if (!location.empty()) {
    const std::string answer = "HTTP/1.1 200 OK\r\nST: upnp:rootdevice\r\nLocation:  " + location + " \r\nEXT:\r\n\r\n";
    FUZZ_CHECK(platform::router::SsdpLocation(answer) == location);
  }
  return 0;
}
