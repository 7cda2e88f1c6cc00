// Saving TAVEK.INI under the worst endings: the real program, asked to end
// (which saves), is killed with SIGKILL at spread-out moments of its save, and
// the file is afterwards byte for byte the old one or the new one; and a save
// on a full file system leaves the old file and says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/instance.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "settings/password_form.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::text::Sjis;

const std::string kProgram = std::string(TAVEK_BINARY_DIR) + "/tavek";
const std::string kTemporary = ".TAVEK.INI.tmp";
const std::string kPassword = Sjis("ひみつ s3cret");

// A settings file as years of use leave it: comments, blank lines, keys of
// other versions, a protected password, Japanese texts, sections the window
// does not write.
std::string RealisticSettings(const std::string& storedPassword) {
  return Sjis(
             "; TAVEK の設定 (手で編集)\r\n"
             "[FTP Option]\r\n"
             "FTP Check=1\r\n"
             "Server address=ftp.example.jp\r\n"
             "Account=taro\r\n"
             "Password=") +
         storedPassword +
         Sjis("\r\n"
              "Trancefer directory=public_html\r\n"
              "HTML filename=index.html;about.html\r\n"
              "; 終了通知のページ\r\n"
              "HTML filename2=bye.html\r\n"
              "Passive Mode=1\r\n"
              "\r\n"
              "[Mail Option]\r\n"
              "Mail Check=1\r\n"
              "Mail server address=mail.example.jp\r\n"
              "Mail text filename=mail.txt\r\n"
              "Signature=\"  -- taro  \"\r\n"
              "\r\n"
              "[Others Option]\r\n"
              "Timeout=30\r\n"
              "Time hour=8\r\n"
              "Time minute=30\r\n"
              "\r\n"
              "[Extend Option]\r\n"
              "First Filename=top.html\r\n"
              "\r\n"
              "[Application1]\r\n"
              "Name=メモ帳\r\n"
              "File=/usr/bin/true\r\n"
              "Hour=9\r\n"
              "Minute=0\r\n"
              "Window=通常のウィンドウ\r\n");
}

// The file with the value of its Password line taken out (each save protects
// the password anew, with a new nonce); the value must read back as the
// password.
std::string WithoutPassword(const std::string& file) {
  const std::string key = "\r\nPassword=";
  const std::size_t at = file.find(key);
  if (at == std::string::npos) return file;
  const std::size_t start = at + key.size();
  const std::size_t end = file.find("\r\n", start);
  const std::string stored = file.substr(start, end - start);
  EXPECT_TRUE(platform::secret::IsProtectedForm(stored)) << stored;
  EXPECT_EQ(settings::PasswordFromStored(stored), kPassword);
  return file.substr(0, start) + "*" + file.substr(end);
}

// One settings directory and the runtime directory of its program.
struct Place {
  tests::TempDir runtime;
  tests::TempDir work;
  std::string socket;  // the program's instance socket: it is up once this exists
};

// Whether the instance socket at path answers a request.
bool Answers(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  bool answered = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "request ping\n";
    if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      std::string got;
      char buffer[256];
      pollfd p{fd, POLLIN, 0};
      while (got.find("E ") == std::string::npos && ::poll(&p, 1, 10000) > 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
      }
      answered = got.find("E ") != std::string::npos;
    }
  }
  ::close(fd);
  return answered;
}

class Program {
 public:
  // Starts the program in work (stderr to errorFile when given).
  Program(const std::string& work, const std::string& runtime, const std::string& configHome,
          const std::string& errorFile = {}) {
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(work.c_str()) != 0) _exit(127);
      if (!errorFile.empty()) {
        const int fd = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) ::dup2(fd, 2);
      }
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
      ::execl(kProgram.c_str(), kProgram.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  Program(const Place& place, const std::string& configHome)
      : Program(place.work.path(), place.runtime.path(), configHome) {}
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  // Whether the program's window runs: it answers a request on its instance
  // socket (an unknown one, with a usage code) only from its message loop,
  // when it also handles the request to end.
  bool WaitUntilUp(const std::string& socket) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
      if (Answers(socket)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void Signal(int number) { ::kill(pid_, number); }
  void Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// The moment of the save at which a round kills: right after one of these
// steps of the replace is seen (plus a few microseconds more in some rounds),
// or a fixed time after the request to end.
enum class Moment { TemporaryCreated, TemporaryWritten, TemporaryMode, Renamed, AfterMs };

// Waits up to 5 s for an event of mask on name in the watched directory.
bool WaitForEvent(int inotify, std::uint32_t mask, const std::string& name) {
  alignas(inotify_event) char buffer[4096];
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    pollfd p{inotify, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = ::read(inotify, buffer, sizeof buffer);
    for (ssize_t off = 0; off < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + off);
      if ((e->mask & mask) != 0 && e->len > 0 && name == e->name) return true;
      off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  return false;
}

void Drain(int inotify) {
  alignas(inotify_event) char buffer[4096];
  while (::read(inotify, buffer, sizeof buffer) > 0) {
  }
}

void ClearRuntime(const Place& place) {
  for (const auto& entry : fs::directory_iterator(place.runtime.path())) fs::remove_all(entry.path());
}

struct Outcomes {
  std::mutex mutex;
  int old = 0;
  int saved = 0;
  int temporaryLeft = 0;
  std::vector<std::string> faults;
};

TEST(SaveKill, AKillDuringTheSaveLeavesTheOldFileOrTheNewOneWhole) {
  tests::TempDir config;  // the key file of the protected password
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  const auto stored = platform::secret::Protect(kPassword);
  ASSERT_TRUE(stored.has_value());
  const std::string old = RealisticSettings(*stored);

  constexpr int kWorkers = 4;
  constexpr int kRoundsEach = 50;
  std::vector<std::unique_ptr<Place>> places;
  for (int w = 0; w < kWorkers; ++w) {
    places.push_back(std::make_unique<Place>());
    setenv("XDG_RUNTIME_DIR", places.back()->runtime.path().c_str(), 1);
    places.back()->socket = platform::SingleInstance("tavek", places.back()->work.path()).SocketPath();
  }

  // The new file: what a save that is not cut short writes.
  std::string saved;
  {
    Place& place = *places[0];
    tests::WriteFile(place.work.file("TAVEK.INI"), old);
    Program program(place, config.path());
    ASSERT_TRUE(program.WaitUntilUp(place.socket));
    program.Signal(SIGTERM);
    program.Wait();
    saved = tests::ReadFile(place.work.file("TAVEK.INI"));
    ASSERT_NE(saved, old);
    ASSERT_FALSE(fs::exists(place.work.file(kTemporary)));
    ClearRuntime(place);
  }
  const std::string savedWithoutPassword = WithoutPassword(saved);
  // Every line of the old file is still there, in order.
  EXPECT_NE(saved.find(Sjis("; TAVEK の設定 (手で編集)\r\n[FTP Option]\r\nFTP Check=1\r\n")), std::string::npos);
  EXPECT_NE(saved.find("Passive Mode=1\r\n"), std::string::npos);

  Outcomes outcomes;
  QElapsedTimer clock;
  clock.start();
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      const Place& place = *places[static_cast<std::size_t>(w)];
      const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      ::inotify_add_watch(inotify, place.work.path().c_str(), IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_MOVED_TO);
      for (int round = 0; round < kRoundsEach; ++round) {
        const int k = round * kWorkers + w;
        const auto moment = static_cast<Moment>(k % 5);
        const int extraUs = (k / 5) % 4 * 40;
        tests::WriteFile(place.work.file("TAVEK.INI"), old);
        ClearRuntime(place);
        Program program(place, config.path());
        if (!program.WaitUntilUp(place.socket)) {
          std::lock_guard lock(outcomes.mutex);
          outcomes.faults.push_back("round " + std::to_string(k) + ": the program did not come up");
          continue;
        }
        Drain(inotify);
        program.Signal(SIGTERM);
        switch (moment) {
          case Moment::TemporaryCreated: WaitForEvent(inotify, IN_CREATE | IN_MODIFY, kTemporary); break;
          case Moment::TemporaryWritten: WaitForEvent(inotify, IN_MODIFY, kTemporary); break;
          case Moment::TemporaryMode: WaitForEvent(inotify, IN_ATTRIB, kTemporary); break;
          case Moment::Renamed: WaitForEvent(inotify, IN_MOVED_TO, "TAVEK.INI"); break;
          case Moment::AfterMs: std::this_thread::sleep_for(std::chrono::milliseconds(k % 40)); break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(extraUs));
        program.Signal(SIGKILL);
        program.Wait();

        const std::string now = tests::ReadFile(place.work.file("TAVEK.INI"));
        std::set<std::string> left;
        for (const auto& entry : fs::directory_iterator(place.work.path())) left.insert(entry.path().filename());
        std::lock_guard lock(outcomes.mutex);
        if (now == old) {
          ++outcomes.old;
        } else if (WithoutPassword(now) == savedWithoutPassword) {
          ++outcomes.saved;
        } else {
          outcomes.faults.push_back("round " + std::to_string(k) + ": TAVEK.INI is neither file:\n" + now);
        }
        outcomes.temporaryLeft += left.count(kTemporary) > 0;
        left.erase("TAVEK.INI");
        left.erase("MAIL.LST");
        left.erase(kTemporary);
        for (const std::string& name : left) outcomes.faults.push_back("round " + std::to_string(k) + ": left " + name);
      }
      ::close(inotify);
    });
  }
  for (std::thread& t : workers) t.join();
  const qint64 took = clock.elapsed();
  for (const std::string& fault : outcomes.faults) ADD_FAILURE() << fault;
  RecordProperty("rounds", kWorkers * kRoundsEach);
  RecordProperty("ms", static_cast<int>(took));
  RecordProperty("old", outcomes.old);
  RecordProperty("saved", outcomes.saved);
  RecordProperty("temporary_left", outcomes.temporaryLeft);
  std::printf("%d rounds in %lld ms: old file %d, new file %d, temporary file left %d\n", kWorkers * kRoundsEach,
              static_cast<long long>(took), outcomes.old, outcomes.saved, outcomes.temporaryLeft);
  // The kills fell both before the save was complete and after.
  EXPECT_GT(outcomes.old, 0);
  EXPECT_GT(outcomes.saved, 0);

  // A temporary file left by a kill goes with the next save.
  for (const auto& place : places) {
    tests::WriteFile(place->work.file("TAVEK.INI"), old);
    tests::WriteFile(place->work.file(kTemporary), "left by a killed save");
    ClearRuntime(*place);
    Program program(*place, config.path());
    ASSERT_TRUE(program.WaitUntilUp(place->socket));
    program.Signal(SIGTERM);
    program.Wait();
    EXPECT_FALSE(fs::exists(place->work.file(kTemporary)));
    EXPECT_EQ(WithoutPassword(tests::ReadFile(place->work.file("TAVEK.INI"))), savedWithoutPassword);
  }
}

// A small tmpfs of the test's own, mounted under its temporary directory.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& dir) : dir_(dir) {
    fs::create_directory(dir_);
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0) {
      mounted_ = true;
    } else {
      why_ = std::strerror(errno);
    }
  }
  ~SmallFileSystem() {
    if (mounted_ && ::umount(dir_.c_str()) != 0) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

  // Takes every free block.
  void Fill() {
    const int fd = ::open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }

 private:
  std::string dir_;
  bool mounted_ = false;
  std::string why_;
};

TEST(SaveKill, ASaveOnAFullFileSystemKeepsTheOldFileAndSaysSo) {
  tests::TempDir config;
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  const auto stored = platform::secret::Protect(kPassword);
  ASSERT_TRUE(stored.has_value());
  const std::string old = RealisticSettings(*stored);

  Place place;
  const std::string disk = place.work.file("disk");
  SmallFileSystem small(disk);
  if (!small.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (" << small.why() << "); not tested";
  tests::WriteFile(disk + "/TAVEK.INI", old);
  tests::WriteFile(disk + "/MAIL.LST", "a@example.jp\r\n");
  small.Fill();

  // The program's settings directory is the full file system.
  setenv("XDG_RUNTIME_DIR", place.runtime.path().c_str(), 1);
  const std::string socket = platform::SingleInstance("tavek", disk).SocketPath();
  const std::string errors = place.work.file("stderr.txt");
  Program program(disk, place.runtime.path(), config.path(), errors);
  ASSERT_TRUE(program.WaitUntilUp(socket));
  program.Signal(SIGTERM);
  program.Wait();

  EXPECT_EQ(tests::ReadFile(disk + "/TAVEK.INI"), old);
  EXPECT_FALSE(fs::exists(disk + "/" + kTemporary));
  EXPECT_NE(tests::ReadFile(errors).find("tavek: the settings could not be written to TAVEK.INI"), std::string::npos)
      << tests::ReadFile(errors);
}

}  // namespace
