// One running instance per application name and settings directory: a lock file
// in a private directory of the user's own (the runtime directory, else a
// directory of the program's under the user's state directory), held for the process's life (the kernel drops
// it when the process ends, however it ends), and a local socket of the same name
// through which a second start asks the first to come to the front, or hands it
// a request (a transfer from the command line) and reads its answer.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The answer to one request: lines as they come, then the end with its code.
// Whatever is written after the asking process went away is dropped.
class InstanceReply {
 public:
  virtual ~InstanceReply() = default;
  virtual void Line(const std::string& utf8) = 0;
  virtual void End(int code) = 0;
};

using InstanceRequestHandler = std::function<void(const std::string& request, std::shared_ptr<InstanceReply>)>;

enum class RequestOutcome {
  Answered,    // the running instance ended its answer with a code
  NotReached,  // nobody listens (the lock's holder takes no requests)
  NoAnswer,    // it went away, stayed silent too long or took too long in all before
               // its end, or the socket is another user's
};

class SingleInstance {
 public:
  // Keyed on the application name alone.
  explicit SingleInstance(std::string applicationName);
  // Keyed on the application name and the settings directory (an absolute
  // path): each directory may have an instance of its own.
  SingleInstance(std::string applicationName, const std::string& settingsDirectory);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the lock; false when another process holds it.
  bool Acquire();
  // While the lock is held: calls onActivate (on the GUI thread) whenever a second
  // start asks this instance to come to the front, and onRequest for a request.
  void Listen(std::function<void()> onActivate, InstanceRequestHandler onRequest = {});
  // From a second start: asks the running instance to come to the front, waiting
  // at most a moment for it; returns whether the request was delivered.
  bool ActivateRunning();
  // From a second start: hands request (one line of text) to the running
  // instance, passes each line of its answer to onLine as it arrives, and with
  // Answered stores the answer's end code in code. silenceMs bounds the wait for
  // each next line, totalMs the whole wait for the end.
  RequestOutcome SendRequest(const std::string& request, const std::function<void(const std::string&)>& onLine,
                             int silenceMs, int totalMs, int* code);

  // The lock and socket paths (tests); empty when the user has no private
  // directory for them.
  std::string LockPath() const;
  std::string SocketPath() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Brings the application's active modal dialog or message box, if any, to the front.
void BringLastActivePopupToFront();

// The user's runtime directory that the desktop session has: dir when it is a
// directory of this user's own with no access for others (as the session's
// /run/user/UID is), otherwise empty.
std::string SessionRuntimeDirectory(const std::string& dir);

}  // namespace platform
