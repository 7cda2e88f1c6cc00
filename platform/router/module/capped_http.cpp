/*
 * Runs one HTTP request and answer over a non-blocking IPv4 socket, with a poll loop that keeps to
 * a single deadline. HttpExchange collects every received byte in one buffer and hands the whole
 * buffer to FrameAnswer after each read, so framing keeps no state between calls and starts from
 * the first byte each time. The result has three states that steer the loop: ok ends it with an
 * answer, a set error ends it with a reason, and neither means read on. ParseHttpUrl supplies the
 * numeric address, so no name lookup can block the exchange.
 */
#include "platform/router/module/capped_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace platform::router {
namespace {

// The casts to unsigned char matter: tolower is undefined for the negative values that bytes above
// 127 have where char is signed.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// A carriage return is stripped only at the back, where it is left over when a CRLF line is cut at
// its line feed.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::optional<std::size_t> Decimal(std::string_view s) {
  // Eighteen digits stay below 10^18, so the sum cannot overflow a 64-bit size_t. An empty text is
  // no number, not zero.
  if (s.empty() || s.size() > 18) return std::nullopt;
  std::size_t value = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

HttpAnswer Failed(std::string error) {
  HttpAnswer a;
  a.error = std::move(error);
  return a;
}

// The chunks of body: complete, failed or not yet (neither ok nor error).
HttpAnswer Dechunked(std::string_view body, bool closed) {
  HttpAnswer a;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = body.find('\n', at);
    if (end == std::string_view::npos) break;
    std::string_view line = body.substr(at, end - at);
    // A chunk extension after ';' is dropped. Without one, find gives npos and min takes the whole
    // line.
    line = Trimmed(line.substr(0, std::min(line.find(';'), line.size())));
    std::size_t size = 0;
    // Eight hex digits are at most 0xFFFFFFFF, which keeps the size and the 64-bit sums made with
    // it below from overflowing.
    if (line.empty() || line.size() > 8) return Failed("the answer's chunked encoding is broken");
    for (const char c : line) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return Failed("the answer's chunked encoding is broken");
      // For "1a" the size goes from 1 to 1 * 16 + 10 = 26.
      size = size * 16 + static_cast<std::size_t>(std::isdigit(static_cast<unsigned char>(c))
                                                      ? c - '0'
                                                      : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    if (size == 0) {  // the last chunk; trailers are not waited for
      a.ok = true;
      return a;
    }
    const std::size_t data = end + 1;
    // Asks for the chunk and at least one byte after it, so that body[at] below exists. Until then
    // the chunk counts as not yet received.
    if (body.size() < data + size + 1) break;
    a.body.append(body.substr(data, size));
    at = data + size;
    if (body.compare(at, 2, "\r\n") == 0) {
      at += 2;
    } else if (body[at] == '\n') {
      at += 1;
    } else if (body.size() - at >= 2) {
      return Failed("the answer's chunked encoding is broken");
    } else {
      // A single byte other than a line feed may be the first half of a CRLF, so the verdict waits
      // for the next read.
      break;
    }
  }
  // Every break above comes here with the data running out. An open connection gets an empty
  // answer, without the chunks decoded so far, because the next call decodes from the start again.
  if (closed) return Failed("the answer was cut off");
  return {};
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(std::string_view url) {
  if (!StartsWithNoCase(url, "http://")) return std::nullopt;
  url.remove_prefix(7);
  const std::size_t slash = std::min(url.find('/'), url.size());
  std::string_view authority = url.substr(0, slash);
  HttpUrl out;
  out.path = slash < url.size() ? std::string(url.substr(slash)) : "/";
  // The path is later put into the request line as it stands, where a space or line break would
  // end it early and change the request.
  if (out.path.find_first_of(" \r\n\t") != std::string::npos) return std::nullopt;
  if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
    const std::optional<std::size_t> port = Decimal(authority.substr(colon + 1));
    if (!port || *port == 0 || *port > 65535) return std::nullopt;
    out.port = static_cast<std::uint16_t>(*port);
    authority = authority.substr(0, colon);
  }
  const std::string host(authority);
  if (host.empty() || host.find_first_not_of("0123456789.") != std::string::npos ||
      inet_pton(AF_INET, host.c_str(), &out.host) != 1) {
    return std::nullopt;
  }
  return out;
}

// Chunked encoding takes precedence over Content-Length, and with neither the body runs until the
// peer closes. Once closed is true the result is ok or an error, which HttpExchange relies on to
// finish.
HttpAnswer FrameAnswer(std::string_view raw, bool closed) {
  std::size_t headEnd = raw.find("\r\n\r\n");
  std::size_t bodyStart = headEnd + 4;
  // Bare line feeds are accepted too, and the earlier blank line ends the head. As npos is the
  // largest value, a missing match on either side loses the comparison.
  if (const std::size_t bare = raw.find("\n\n"); bare < headEnd) {
    headEnd = bare;
    bodyStart = bare + 2;
  }
  if (headEnd == std::string_view::npos) {
    if (closed) return Failed(raw.empty() ? "the connection closed without an answer" : "the answer was cut off");
    return {};
  }
  const std::string_view head = raw.substr(0, headEnd);
  // The size check comes before the indexing: "HTTP/1.1 200" has its space at 8 and the status
  // digits at 9 to 11.
  if (!StartsWithNoCase(head, "HTTP/1.") || head.size() < 12 || head[8] != ' ' ||
      !std::isdigit(static_cast<unsigned char>(head[9])) || !std::isdigit(static_cast<unsigned char>(head[10])) ||
      !std::isdigit(static_cast<unsigned char>(head[11]))) {
    return Failed("the answer is no HTTP");
  }
  const int status = (head[9] - '0') * 100 + (head[10] - '0') * 10 + (head[11] - '0');
  std::optional<std::size_t> length;
  bool chunked = false;
  // Here at stands on the line feed before the next header, so the status line is skipped and the
  // loop ends when end reaches the head's size.
  for (std::size_t at = head.find('\n'); at != std::string_view::npos && at < head.size();) {
    const std::size_t end = std::min(head.find('\n', at + 1), head.size());
    const std::string_view line = Trimmed(head.substr(at + 1, end - at - 1));
    at = end;
    if (StartsWithNoCase(line, "content-length:")) {
      length = Decimal(Trimmed(line.substr(15)));
      if (!length) return Failed("the answer's Content-Length is no number");
    } else if (StartsWithNoCase(line, "transfer-encoding:")) {
      // Leaving out the first letter lets both "chunked" and "Chunked" match.
      chunked = Trimmed(line.substr(18)).find("hunked") != std::string_view::npos;
    }
  }
  const std::string_view body = raw.substr(std::min(bodyStart, raw.size()));
  HttpAnswer a;
  if (chunked) {
    a = Dechunked(body, closed);
  } else if (length) {
    if (body.size() >= *length) {
      a.ok = true;
      a.body = std::string(body.substr(0, *length));
    } else if (closed) {
      return Failed("the answer was cut off");
    }
  } else if (closed) {
    a.ok = true;
    a.body = std::string(body);
  }
  // The status is set on an unfinished body too, so ok has to be looked at first.
  a.status = status;
  return a;
}

HttpAnswer HttpExchange(const HttpUrl& url, const std::string& request, std::size_t cap,
                        std::chrono::steady_clock::time_point deadline) {
  const auto msLeft = [&] {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Held at zero, since poll takes a negative timeout as waiting without limit.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
  };
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Failed(std::string("no socket: ") + std::strerror(errno));
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr = url.host;
  to.sin_port = htons(url.port);
  HttpAnswer answer;
  std::string raw;
  std::size_t sent = 0;
  bool connected = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
    connected = true;
  } else if (errno != EINPROGRESS) {
    answer = Failed(std::strerror(errno));
  }
  while (answer.error.empty() && !answer.ok) {
    // Writability tells first that the connect has ended and then that there is room to send;
    // reading starts once the whole request is out.
    pollfd p{fd, static_cast<short>(!connected || sent < request.size() ? POLLOUT : POLLIN), 0};
    const int left = msLeft();
    const int ready = left == 0 ? 0 : ::poll(&p, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      answer = Failed(std::strerror(errno));
      break;
    }
    if (ready == 0) {
      answer = Failed("no answer in time");
      break;
    }
    if (!connected) {
      // A failed connect makes the socket writable as well, so only SO_ERROR tells success from
      // failure.
      int error = 0;
      socklen_t size = sizeof error;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
      if (error != 0) {
        answer = Failed(std::strerror(error));
        break;
      }
      connected = true;
      continue;
    }
    if (sent < request.size()) {
      // MSG_NOSIGNAL turns a connection closed by the peer into an error code instead of a SIGPIPE
      // that could end the process. A partial send is continued on the next turn.
      const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno != EAGAIN && errno != EINTR) answer = Failed(std::strerror(errno));
      if (n > 0) sent += static_cast<std::size_t>(n);
      continue;
    }
    char buffer[8192];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) {
      if (errno != EAGAIN && errno != EINTR) answer = Failed(std::strerror(errno));
      continue;
    }
    raw.append(buffer, static_cast<std::size_t>(n));
    // Checked after each read, so the buffer exceeds the cap by at most one read of 8192 bytes
    // before the exchange stops.
    if (raw.size() > cap) {
      answer = Failed("the answer is longer than " + std::to_string(cap / 1024) + " KiB");
      break;
    }
    answer = FrameAnswer(raw, n == 0);
  }
  ::close(fd);
  return answer;
}

}  // namespace platform::router
