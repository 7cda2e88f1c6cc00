// A private D-Bus daemon for one test, with python3-dbusmock services on it.
// The daemon and every mock are started by this object and ended by their
// process ids when it goes; nothing touches the machine's own buses.
#pragma once

#include <memory>
#include <string>

#include "support/temp_dir.h"

class QProcess;

namespace tests {

class PrivateBus {
 public:
  // Starts the daemon; address() is empty when it could not be started (the
  // reason is in error()).
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const std::string& address() const { return address_; }
  const std::string& error() const { return error_; }

  // Starts dbusmock's template (e.g. "logind") with this bus as its system bus,
  // its calls logged to callLog, and waits until it owns busName. False (with
  // error()) when it did not come up.
  bool StartMock(const std::string& templateName, const std::string& busName, const std::string& callLog);

  // dbusmock's AddMethod on a mock object: replaces or adds method with Python
  // code. False (with error()) when the call failed.
  bool SetMockMethod(const std::string& busName, const std::string& path, const std::string& interface,
                     const std::string& method, const std::string& inSignature, const std::string& code);

 private:
  bool NameOwned(const std::string& busName);

  TempDir dir_;
  std::unique_ptr<QProcess> daemon_;
  std::unique_ptr<QProcess> mock_;
  std::string address_;
  std::string error_;
  std::string connection_;
};

}  // namespace tests
