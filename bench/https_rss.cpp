// The resident's memory over many HTTPS requests: requests made one after
// another through the program's HTTP client (platform/http.h) from the
// application's event loop, as the resident's URL updates make them, and the
// process's RSS after each of the given counts.
//
//   https_rss URL COUNT...     prints "COUNT RSS_KB" per count, ascending
//
// The server's certificate must be trusted (TAVEK_TLS_CA_FILE); a request that
// gets no 200 ends the run with status 1.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/http.h"
#include "platform/session_end.h"
#include "platform/window.h"

namespace {

constexpr UINT kNext = 0x527;
constexpr UINT kDone = 0x528;

long RssKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Sends the requests one after another, each when the one before has ended.
class Client : public platform::Window {
 public:
  Client(std::string url, std::vector<long> counts) : url_(std::move(url)), counts_(std::move(counts)) {}
  int status = 0;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kNext) {
      platform::http::Request request;
      request.url = url_;
      request.headers = {{"Authorization", "Basic dXNlcjpwYXNz"}};
      request.timeoutMs = 10000;
      platform::http::Send(request, this, kDone);
    } else if (message == kDone) {
      const auto response = platform::http::TakeResponse(static_cast<std::uint32_t>(wParam));
      ++made_;
      if (!response || response->status != 200) {
        std::fprintf(stderr, "https_rss: request %ld: %s\n", made_, response ? response->error.c_str() : "none");
        status = 1;
        platform::QuitAllLoops();
      } else {
        if (made_ == counts_[next_]) {
          std::printf("%ld %ld\n", made_, RssKb());
          std::fflush(stdout);
          ++next_;
        }
        if (next_ == counts_.size()) {
          platform::QuitAllLoops();
        } else {
          PostMessage(kNext, 0, 0);
        }
      }
    }
    return Window::WindowProc(message, wParam, lParam);
  }

 private:
  std::string url_;
  std::vector<long> counts_;
  std::size_t next_ = 0;
  long made_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: https_rss URL COUNT...\n", stderr);
    return 2;
  }
  platform::Application app(argc, argv, true);
  std::vector<long> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(std::atol(argv[i]));
  Client client(argv[1], counts);
  client.PostMessage(kNext, 0, 0);
  platform::RunEventLoop();
  return client.status;
}
