// The socket half of CNetConn against a plain loopback peer: the lines it sends,
// the data port it names, the upload on the data connection, and what Receive
// and GetReplyCode make of the server's bytes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTimer>
#include <cstdio>
#include <string>

#include "net/net_messages.h"
#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "net/net_conn.h"
#include "support/loopback_listener.h"
#include "support/message_recorder.h"
#include "support/modal.h"

namespace {

using tests::MessageRecorder;

// Reads what arrives within a short while.
std::string ReadSome(int fd, int waitMs = 2000) {
  std::string text;
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, waitMs) == 1) {
    char buf[8192];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    waitMs = 100;
  }
  return text;
}

// A CNetConn connected to a loopback server, and the server's end.
struct Connected {
  Connected() {
    conn.m_hWndOwner = &owner;
    EXPECT_EQ(conn.Connect("127.0.0.1", listener.port()), 1);
    server = listener.Accept();
    EXPECT_GE(server, 0);
  }
  ~Connected() {
    conn.Close(1);
    ::close(server);
  }
  MessageRecorder owner;
  tests::LoopbackListener listener;
  CNetConn conn;
  int server = -1;
};

TEST(NetConnSocket, SendsCommandLines) {
  Connected c;
  c.conn.SendCommand("user", "alice");
  c.conn.SendCommand("cwd", "");
  c.conn.SendType(0);
  c.conn.SendCommand("mail from:", "<a@example.jp>");
  EXPECT_EQ(ReadSome(c.server), "user alice\r\ncwd\r\ntype a\r\nmail from: <a@example.jp>\r\n");
}

TEST(NetConnSocket, ReportsTheServersBytesAsReadEvents) {
  Connected c;
  ASSERT_EQ(::send(c.server, "220 Ready\r\n", 11, 0), 11);
  ASSERT_TRUE(tests::WaitFor([&] {
    for (const tests::Message& m : c.owner.messages) {
      if (m.message == WM_SOCKET_EVENT && LOWORD(static_cast<WPARAM>(m.lParam)) == platform::kFdRead) return true;
    }
    return false;
  }));
  const tests::Message* read = nullptr;
  for (const tests::Message& m : c.owner.messages) {
    if (LOWORD(static_cast<WPARAM>(m.lParam)) == platform::kFdRead) read = &m;
  }
  EXPECT_EQ(read->wParam, c.conn.m_sockCtrl);
  EXPECT_EQ(c.conn.Receive(c.conn.m_sockCtrl), "220 Ready\r\n");
}

// Zero bytes are dropped; what follows them, the line end included, is kept
// (cut off there, the reply would never complete).
TEST(NetConnSocket, ReceivesAtMost4096BytesWithoutZeroBytes) {
  Connected c;
  const std::string big(5000, 'x');
  ASSERT_EQ(::send(c.server, big.data(), big.size(), 0), 5000);
  ASSERT_TRUE(tests::WaitFor([&] { return !c.owner.messages.empty(); }));
  tests::WaitFor([] { return false; }, 100);
  EXPECT_EQ(c.conn.Receive(c.conn.m_sockCtrl).size(), 4096u);
  EXPECT_EQ(c.conn.Receive(c.conn.m_sockCtrl).size(), 904u);
  EXPECT_EQ(c.conn.Receive(c.conn.m_sockCtrl), "");  // nothing waits

  ASSERT_EQ(::send(c.server, "220 a\0bc\0\0\r\n", 12, 0), 12);
  tests::WaitFor([] { return false; }, 100);
  EXPECT_EQ(c.conn.Receive(c.conn.m_sockCtrl), "220 abc\r\n");
}

TEST(NetConnSocket, NamesTheDataPortAndUploadsOnIt) {
  Connected c;
  c.conn.SendPort();
  const std::string line = ReadSome(c.server);
  unsigned h1, h2, h3, h4, p1, p2;
  ASSERT_EQ(std::sscanf(line.c_str(), "port %u,%u,%u,%u,%u,%u\r\n", &h1, &h2, &h3, &h4, &p1, &p2), 6) << line;
  EXPECT_EQ(line, "port 127,0,0,1," + std::to_string(p1) + "," + std::to_string(p2) + "\r\n");
  EXPECT_EQ(std::to_string(h1) + "." + std::to_string(h2) + "." + std::to_string(h3) + "." + std::to_string(h4),
            "127.0.0.1");
  EXPECT_EQ(platform::NetworkToHost16(c.conn.m_addr.sin_port), p1 * 256 + p2);

  // The server connects to the data port once it has read "stor".
  int data = -1;
  QTimer::singleShot(20, [&] {
    data = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(p1 * 256 + p2));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(data, reinterpret_cast<sockaddr*>(&a), sizeof a);
  });
  c.conn.SendStor("index.html");
  ASSERT_NE(c.conn.m_sockData, platform::INVALID_SOCKET);
  EXPECT_EQ(ReadSome(c.server), "stor index.html\r\n");

  c.conn.SendData("<p>page</p>\r\n", 1);
  EXPECT_EQ(c.conn.m_sockData, platform::INVALID_SOCKET);
  EXPECT_EQ(ReadSome(data), "<p>page</p>\r\n");  // then the end of the stream
  char byte;
  EXPECT_EQ(::recv(data, &byte, 1, 0), 0);
  ::close(data);
}

TEST(NetConnSocket, SendsAMailBlockOnTheControlConnection) {
  Connected c;
  std::string mail;
  while (mail.size() < 4 * 1024 * 1024) mail += "line of the mail\r\n";
  c.conn.SendData(mail, 0);
  std::string received;
  ASSERT_TRUE(tests::WaitFor([&] {
    received += ReadSome(c.server, 0);
    return received.size() >= mail.size();
  }, 60000));
  EXPECT_TRUE(received == mail);
  EXPECT_NE(c.conn.m_sockCtrl, platform::INVALID_SOCKET);  // the connection stays open
}

TEST(NetConnSocket, AnAddressTextThatIsNoAddressConnectsNowhere) {
  MessageRecorder owner;
  CNetConn conn;
  conn.m_hWndOwner = &owner;
  EXPECT_EQ(conn.Connect("not an address", 21), 1);
  EXPECT_EQ(conn.Receive(conn.m_sockCtrl), "");
  conn.Close(0);
  EXPECT_EQ(conn.m_sockCtrl, platform::INVALID_SOCKET);
}

TEST(NetConnSocket, TheReplyCodeIsTheFirstDigit) {
  struct Case {
    const char* reply;
    int code;
  };
  const Case cases[] = {{"530 Not logged in\r\n", 5}, {"220 Ready", 2}, {"150", 1},
                        {"", 0},                      {"abc", 0},       {" 220", 0}};
  for (const Case& c : cases) EXPECT_EQ(CNetConn::GetReplyCode(c.reply), c.code) << c.reply;
}

}  // namespace
