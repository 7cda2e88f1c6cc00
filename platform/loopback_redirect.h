// The receiving end of an OAuth sign-in's redirect (RFC 8252 7.3): a listener
// on 127.0.0.1 with a port the system chooses, which takes the browser's
// request carrying the expected state, answers it with a short page and hands
// the request's query to the GUI thread. Requests without that state get a
// 400 and the wait goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class LoopbackRedirect {
 public:
  LoopbackRedirect();
  ~LoopbackRedirect();
  LoopbackRedirect(const LoopbackRedirect&) = delete;
  LoopbackRedirect& operator=(const LoopbackRedirect&) = delete;

  // Listens; false (error says why) when no listener could be made.
  bool Listen(std::string* error = nullptr);
  // The port listened on; 0 before Listen.
  int Port() const;
  // Waits on a worker thread for the request whose query holds state=state;
  // done gets its query on the GUI thread, unless Cancel comes first. page is
  // the HTML shown to the browser (UTF-8).
  void Await(const std::string& state, const std::string& page, std::function<void(const std::string& query)> done);
  // Ends the wait and the listener.
  void Cancel();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
