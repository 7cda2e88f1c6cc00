// The run around its sessions, driven without any window: what a cancel
// leaves behind.
#include "notify/transfer_run.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/netinfo.h"
#include "platform/sockets.h"
#include "support/modal.h"
#include "support/session_rig.h"

namespace {

using tests::SessionRig;

std::string OwnName() {
  char name[80] = {};
  platform::gethostname(name, sizeof name);
  return name;
}

// The FTP server's lookup is still pending when the run is cancelled; the mail
// session's own lookup then fails. The FTP lookup, completing later, must not
// leave its address for the mail session to connect to. Both servers are named
// by the machine's own name, which resolves through the adapter list: the first
// lookup finds 127.0.0.1 after a while, the second finds nothing, later still.
TEST(TransferRunCancel, ALookupLeftPendingWritesNothingThatTheNextSessionReads) {
  SessionRig rig;
  std::atomic<int> calls{0};
  const platform::AdapterSource saved = platform::SetAdapterSource([&calls]() -> platform::AdapterAddresses {
    const int call = ++calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(call == 1 ? 300 : 700));
    if (call == 1) return std::vector<std::uint32_t>{htonl(INADDR_LOOPBACK)};
    return std::nullopt;
  });
  rig.SetFtp(OwnName() + ":2121", "a.html");
  rig.SetMail(OwnName() + ":2525", "mail.txt");
  rig.Start();
  ASSERT_TRUE(tests::WaitFor([&] { return calls == 1; }));  // the FTP server's lookup is under way
  rig.run.CancelRun();  // the user's cancel while the FTP server is looked up
  ASSERT_TRUE(rig.WaitUntilIdle());
  // Let the first lookup's thread finish before the source goes.
  EXPECT_TRUE(tests::WaitFor([&] { return calls == 2; }, 5000));
  tests::WaitFor([] { return false; }, 400);
  platform::SetAdapterSource(saved);

  EXPECT_EQ(rig.host.log,
            "FTP conection canceled!!\r\n"
            "Warning!!! Can't find SMTP sever.\r\nCheck SMTP server address or DNS server!!\r\n");
  EXPECT_EQ(rig.host.Status(), "転送ｷｬﾝｾﾙ");
}

}  // namespace
