// The instance's lock and socket against other users: where they live, the
// lock's open, the peer check at both ends of the socket, and the bound on a
// request's whole wait.
#include <gtest/gtest.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "platform/instance.h"
#include "support/modal.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sets an environment variable (or unsets it, with nullopt) for the object's life.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

std::string DirectoryOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// A uid (and gid) that no account has, for a process of "another user"; none
// when this process may not change its user.
std::optional<uid_t> OtherUser() {
  if (::geteuid() != 0) return std::nullopt;
  for (uid_t uid = 61000; uid < 62000; ++uid) {
    if (::getpwuid(uid) == nullptr) return uid;
  }
  return std::nullopt;
}

// In a forked child: becomes the other user for good.
bool BecomeUser(uid_t uid) {
  return ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0;
}

// Waits for the child while the event loop runs; its exit status, or -1.
int WaitChild(pid_t child, int timeoutMs = 10000) {
  int status = 0;
  bool reaped = false;
  const bool ended = tests::WaitFor([&] { return reaped || (reaped = ::waitpid(child, &status, WNOHANG) == child); },
                                    timeoutMs);
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads from fd until the end or timeoutMs; the bytes read.
std::string ReadUntilEnd(int fd, int timeoutMs) {
  std::string got;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return got;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return got;
    char buf[256];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return got;
    got.append(buf, static_cast<std::size_t>(n));
  }
}

bool SocketAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The directory is always one of the user's own that nobody else may enter:
// the runtime directory when it is such, else the session's, else one the
// program makes under the state directory. Never a shared one.
TEST(InstanceDirectory, IsAlwaysAPrivateDirectoryOfTheUsersOwn) {
  tests::TempDir runtime, open, state, home;
  ::chmod(open.path().c_str(), 0755);
  const ScopedEnv stateEnv("XDG_STATE_HOME", state.path());
  const ScopedEnv homeEnv("HOME", home.path());
  const std::string session = platform::SessionRuntimeDirectory("/run/user/" + std::to_string(::geteuid()));
  const std::string fallback = session.empty() ? state.path() + "/tavek" : session;

  std::optional<tests::TempDir> other;
  if (::geteuid() == 0) {
    other.emplace();
    ASSERT_EQ(::chown(other->path().c_str(), 65534, 65534), 0);
  }
  struct Case {
    const char* what;
    std::optional<std::string> runtime;
    std::string expected;
  };
  std::vector<Case> cases = {
      {"a private runtime directory", runtime.path(), runtime.path()},
      {"none set", std::nullopt, fallback},
      {"a relative one", std::string("relative"), fallback},
      {"one others may enter", open.path(), fallback},
  };
  if (other) cases.push_back({"another user's", other->path(), fallback});
  for (const Case& c : cases) {
    const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", c.runtime);
    const platform::SingleInstance instance("tavek", "/some/settings");
    EXPECT_EQ(DirectoryOf(instance.LockPath()), c.expected) << c.what;
    EXPECT_EQ(DirectoryOf(instance.SocketPath()), c.expected) << c.what;
  }
  if (!session.empty()) {
    std::cout << "the session's " << session << " is used here; the state directory is not tried\n";
    return;
  }
  // The program's own directory: made 0700, and made so again when loosened.
  EXPECT_EQ(ModeOf(fallback), 0700u);
  ASSERT_EQ(::chmod(fallback.c_str(), 0755), 0);
  const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", std::nullopt);
  EXPECT_EQ(DirectoryOf(platform::SingleInstance("tavek", "/s").LockPath()), fallback);
  EXPECT_EQ(ModeOf(fallback), 0700u);
  // Without $XDG_STATE_HOME: ~/.local/state.
  const ScopedEnv noState("XDG_STATE_HOME", std::nullopt);
  EXPECT_EQ(DirectoryOf(platform::SingleInstance("tavek", "/s").LockPath()), home.path() + "/.local/state/tavek");
  EXPECT_EQ(ModeOf(home.path() + "/.local/state/tavek"), 0700u);
  // A symbolic link in the program directory's place is not a directory of its own.
  std::filesystem::remove(fallback);
  std::filesystem::create_directory_symlink(runtime.path(), fallback);
  const ScopedEnv stateAgain("XDG_STATE_HOME", state.path());
  EXPECT_EQ(platform::SingleInstance("tavek", "/s").LockPath(), "");
}

// The lock is opened without following a symbolic link, and a lock file that
// is not this user's regular file is no lock.
TEST(InstanceLock, FollowsNoSymbolicLinkAndTakesNoOtherUsersFile) {
  tests::TempDir runtime, elsewhere;
  const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
  const std::string lock = platform::SingleInstance("tavek", "/s").LockPath();
  const std::string target = elsewhere.file("made-through-the-link");
  std::filesystem::create_symlink(target, lock);
  {
    platform::SingleInstance instance("tavek", "/s");
    EXPECT_TRUE(instance.Acquire());  // runs as the first instance, without a lock
  }
  EXPECT_FALSE(std::filesystem::exists(target));
  std::filesystem::remove(lock);

  if (::geteuid() != 0) {
    std::cout << "another user's lock file needs root to make; not tried\n";
    return;
  }
  // Another user's file there is not locked: a second instance takes the lock
  // the first did not.
  tests::WriteFile(lock, "");
  ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
  platform::SingleInstance first("tavek", "/s");
  EXPECT_TRUE(first.Acquire());
  std::filesystem::remove(lock);
  platform::SingleInstance second("tavek", "/s");
  EXPECT_TRUE(second.Acquire());
  platform::SingleInstance third("tavek", "/s");
  EXPECT_FALSE(third.Acquire());
}

// Another user listening on the socket (here bound before it became that
// user, so that it sits where the instance's socket is) gets no request and
// gives no answer: the request is not answered.
TEST(InstanceSocket, TheAskingSideRefusesAnotherUsersListener) {
  const std::optional<uid_t> other = OtherUser();
  if (!other) GTEST_SKIP() << "no second user can be made here (needs root)";
  tests::TempDir runtime;
  const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
  platform::SingleInstance instance("tavek", "/s");
  sockaddr_un addr;
  ASSERT_TRUE(SocketAddress(instance.SocketPath(), addr));
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 0: the connection brought nothing; 1: it brought a request; 2: no other user.
    ::close(ready[0]);
    if (!BecomeUser(*other) || ::listen(listener, 4) != 0) ::_exit(2);
    if (::write(ready[1], "1", 1) != 1) ::_exit(2);
    const int c = ::accept(listener, nullptr, nullptr);
    if (c < 0) ::_exit(2);
    const std::string got = ReadUntilEnd(c, 5000);
    if (!got.empty()) {
      const char answer[] = "L 転送成功\nE 0\n";
      ::send(c, answer, sizeof answer - 1, MSG_NOSIGNAL);
      ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(listener);
  ::close(ready[1]);
  char up = 0;
  const bool listening = ::read(ready[0], &up, 1) == 1;
  ::close(ready[0]);
  if (!listening) {
    EXPECT_EQ(WaitChild(child), 2);
    GTEST_SKIP() << "the child could not become another user";
  }
  int lines = 0;
  int code = -1;
  const platform::RequestOutcome outcome =
      instance.SendRequest("transfer start", [&](const std::string&) { ++lines; }, 3000, 5000, &code);
  EXPECT_EQ(outcome, platform::RequestOutcome::NoAnswer);
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(WaitChild(child), 0);
}

// A connection from another user's process reaches the listening side (its
// directory and socket opened to everyone here) and is closed unheard.
TEST(InstanceSocket, TheListeningSideRefusesAnotherUsersConnection) {
  const std::optional<uid_t> other = OtherUser();
  if (!other) GTEST_SKIP() << "no second user can be made here (needs root)";
  tests::TempDir runtime;
  const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
  platform::SingleInstance instance("tavek", "/s");
  const std::string path = instance.SocketPath();
  ASSERT_TRUE(instance.Acquire());
  int requests = 0;
  int activations = 0;
  instance.Listen([&] { ++activations; },
                  [&](const std::string&, std::shared_ptr<platform::InstanceReply> reply) {
                    ++requests;
                    reply->Line("転送成功");
                    reply->End(0);
                  });
  ASSERT_EQ(::chmod(runtime.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  sockaddr_un addr;
  ASSERT_TRUE(SocketAddress(path, addr));
  for (const char* line : {"request transfer start\n", "activate\n"}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // 0: closed unheard; 1: answered; 2: no other user or no connection.
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0 || !BecomeUser(*other) || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::_exit(2);
      }
      ::send(fd, line, std::strlen(line), MSG_NOSIGNAL);
      ::_exit(ReadUntilEnd(fd, 5000).empty() ? 0 : 1);
    }
    EXPECT_EQ(WaitChild(child), 0) << line;
  }
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(activations, 0);

  // This user's own connection is still heard.
  ::chmod(runtime.path().c_str(), 0700);
  int code = -1;
  std::atomic<bool> done = false;
  platform::RequestOutcome outcome = platform::RequestOutcome::NotReached;
  std::thread asking([&] {
    outcome = instance.SendRequest("transfer start", [](const std::string&) {}, 3000, 5000, &code);
    done = true;
  });
  EXPECT_TRUE(tests::WaitFor([&] { return done.load(); }, 10000));
  asking.join();
  EXPECT_EQ(outcome, platform::RequestOutcome::Answered);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(requests, 1);
}

// A resident that keeps sending lines without an end holds the request no
// longer than its whole limit, though no silence ever reaches the silence limit.
TEST(InstanceSocket, ARequestsWholeWaitEndsThoughLinesKeepComing) {
  tests::TempDir runtime;
  const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
  platform::SingleInstance resident("tavek", "/s");
  ASSERT_TRUE(resident.Acquire());
  std::shared_ptr<platform::InstanceReply> held;
  QTimer chatter;
  chatter.setInterval(100);
  QObject::connect(&chatter, &QTimer::timeout, [&] {
    if (held) held->Line("FTP接続中");
  });
  resident.Listen([] {}, [&](const std::string&, std::shared_ptr<platform::InstanceReply> reply) {
    held = std::move(reply);
    chatter.start();
  });

  platform::SingleInstance asking("tavek", "/s");
  std::atomic<int> lines = 0;
  std::atomic<bool> done = false;
  int code = -1;
  platform::RequestOutcome outcome = platform::RequestOutcome::Answered;
  const auto start = Clock::now();
  std::thread client([&] {
    outcome = asking.SendRequest("transfer start", [&](const std::string&) { ++lines; }, 1000, 1500, &code);
    done = true;
  });
  const bool ended = tests::WaitFor([&] { return done.load(); }, 10000);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  // A wait that never ends is released by ending the answer, so the test ends.
  if (!ended) held->End(0);
  EXPECT_TRUE(tests::WaitFor([&] { return done.load(); }, 5000));
  client.join();
  EXPECT_TRUE(ended);
  EXPECT_EQ(outcome, platform::RequestOutcome::NoAnswer);
  EXPECT_GE(took, 1400);
  EXPECT_LT(took, 5000);
  EXPECT_GT(lines.load(), 3);
}

}  // namespace
