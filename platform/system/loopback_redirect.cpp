/*
 * Receives the browser redirect of a sign-in on a loopback port and hands its query to a callback.
 * Listen opens the socket and a wake pipe, Port gives the number to put in the redirect address,
 * and Await serves connections one after another in the background until a request carries the
 * expected state. Cancel, which Listen and the destructor also call, ends the wait. The object and
 * the background work share one Shared, whose descriptors close only when the last holder lets go,
 * so a running worker never polls a closed descriptor.
 */
#include "platform/loopback_redirect.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/background.h"

namespace platform {

namespace {

constexpr std::size_t kRequestLimit = 16 * 1024;
constexpr int kRequestWaitMs = 5000;  // for the whole request head, once connected

// The request head (up to its empty line) from a connected socket; empty when it
// does not come whole within the wait.
std::string ReadHead(int fd) {
  std::string head;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kRequestWaitMs) <= 0) return {};
    char buf[2048];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return {};
    head.append(buf, static_cast<std::size_t>(n));
    // The whole text is searched each time, since the empty line can be split between two reads.
    if (head.find("\r\n\r\n") != std::string::npos) return head;
    // Checked after the search, so a head that ends in the last chunk still counts: at most 16384
    // + 2048 bytes are returned.
    if (head.size() > kRequestLimit) return {};
  }
}

void Answer(int fd, const char* status, const std::string& page) {
  const std::string reply = std::string("HTTP/1.1 ") + status +
                            "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                            "Connection: close\r\nContent-Length: " +
                            std::to_string(page.size()) + "\r\n\r\n" + page;
  ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

// The query of "GET /path?query HTTP/1.1"; empty when the request is no GET.
std::string QueryOf(const std::string& head) {
  // For "GET /cb?code=1 HTTP/1.1" the second blank is at 14, the target is "/cb?code=1" and the
  // result "code=1". A target without '?' gives an empty result too.
  if (head.rfind("GET ", 0) != 0) return {};
  const std::size_t end = head.find(' ', 4);
  const std::string target = head.substr(4, end == std::string::npos ? std::string::npos : end - 4);
  const std::size_t q = target.find('?');
  return q == std::string::npos ? std::string() : target.substr(q + 1);
}

// Compares whole parameters as sent, without percent-decoding. With state "ab", "code=1&state=ab"
// is cut at 0..6 and 7..15 and the second piece matches; "state=abc" or "xstate=ab" does not.
bool HasState(const std::string& query, const std::string& state) {
  const std::string wanted = "state=" + state;
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    if (query.compare(start, end - start, wanted) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

struct LoopbackRedirect::Shared {
  int listener = -1;
  int wake[2] = {-1, -1};  // written by Cancel: the worker's poll ends
  int port = 0;
  std::atomic<bool> cancelled{false};
  ~Shared() {
    if (listener >= 0) ::close(listener);
    for (int fd : wake) {
      if (fd >= 0) ::close(fd);
    }
  }
};

LoopbackRedirect::LoopbackRedirect() = default;
LoopbackRedirect::~LoopbackRedirect() { Cancel(); }

bool LoopbackRedirect::Listen(std::string* error) {
  Cancel();
  auto shared = std::make_shared<Shared>();
  shared->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname below reads back which.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (shared->listener < 0 || ::bind(shared->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(shared->listener, 8) != 0 ||
      ::getsockname(shared->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(shared->wake, O_CLOEXEC) != 0) {
    if (error != nullptr) *error = std::string("no loopback listener: ") + std::strerror(errno);
    return false;
  }
  shared->port = ntohs(address.sin_port);
  // Set only once every step has worked, so after a failed Listen Port gives 0 and Await does
  // nothing.
  shared_ = shared;
  return true;
}

int LoopbackRedirect::Port() const { return shared_ ? shared_->port : 0; }

void LoopbackRedirect::Await(const std::string& state, const std::string& page,
                             std::function<void(const std::string& query)> done) {
  if (!shared_) return;
  std::shared_ptr<Shared> shared = shared_;
  // Both functions below hold these two: the first fills them, the second reads them.
  auto query = std::make_shared<std::string>();
  auto found = std::make_shared<bool>(false);
  RunInBackground(
      [shared, state, page, query, found] {
        while (!shared->cancelled) {
          pollfd fds[2] = {{shared->listener, POLLIN, 0}, {shared->wake[0], POLLIN, 0}};
          if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
          }
          // The wake byte is never read, so the pipe stays readable and a Cancel made before the
          // poll began is noticed as well.
          if (fds[1].revents != 0 || shared->cancelled) return;
          const int client = ::accept4(shared->listener, nullptr, nullptr, SOCK_CLOEXEC);
          if (client < 0) continue;
          const std::string head = ReadHead(client);
          const std::string q = QueryOf(head);
          if (!q.empty() && HasState(q, state)) {
            Answer(client, "200 OK", page);
            ::close(client);
            *query = q;
            *found = true;
            return;
          }
          // Any other request, such as one for the page's icon, is turned away and the wait goes
          // on.
          Answer(client, "400 Bad Request", "<!DOCTYPE html><title>TAVEK</title><p>Not the expected sign-in.</p>");
          ::close(client);
        }
      },
      [shared, query, found, done] {
        // A Cancel that comes after the query was found still keeps done from being called.
        if (shared->cancelled || !*found) return;
        done(*query);
      });
}

void LoopbackRedirect::Cancel() {
  if (!shared_) return;
  // Set before the byte is written, so a worker woken by it finds the flag already true.
  shared_->cancelled = true;
  if (shared_->wake[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(shared_->wake[1], &byte, 1);
  }
  shared_.reset();
}

}  // namespace platform
