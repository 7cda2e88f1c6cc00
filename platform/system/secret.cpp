#include "platform/secret.h"

#include "platform/system/posix_io.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/secret/secret_module.h"
#include "platform/system/module_loader.h"
#include "platform/text.h"

namespace platform::secret {

const SecretModule* TheSecretModule() { return modules::Load<SecretModule>("secret"); }

namespace {

constexpr char kFormMark = '!';

void Report(const std::string& line) { std::fprintf(stderr, "tavek: %s\n", line.c_str()); }

// The cryptography module, initialised; nullptr (said once) when it cannot be used.
const SecretModule* Crypto() {
  static const SecretModule* const module = [] {
    const SecretModule* m = TheSecretModule();
    if (m == nullptr || !m->init()) {
      Report("the cryptography library could not be initialised");
      return static_cast<const SecretModule*>(nullptr);
    }
    return m;
  }();
  return module;
}

std::string KeyDirectory() {
  const std::string base = posix_io::ConfigHome();
  return base.empty() ? std::string() : base + "/tavek";
}

std::string KeyPath() {
  const std::string dir = KeyDirectory();
  return dir.empty() ? std::string() : dir + "/secret.key";
}

// Creates every missing directory of path with mode 0700.
bool MakeDirectories(const std::string& path) {
  std::string part;
  if (const int err = posix_io::MakeDirectories(path, &part); err != 0) {
    Report("cannot create the directory " + part + ": " + std::strerror(err));
    return false;
  }
  return true;
}

// Holds the key and wipes it when it goes.
struct Key {
  unsigned char bytes[kKeyBytes];
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() { explicit_bzero(bytes, sizeof bytes); }
};

enum class KeyState { Loaded, Missing, Unusable };

// Reads the key file. A file that is not a regular file of the current user with
// no group or other permission, or is not exactly one key long, is not used.
// why, when given, gets the line that was reported.
KeyState LoadKey(const std::string& path, Key& key, std::string* why = nullptr) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return KeyState::Missing;
    const std::string line = "cannot open the key file " + path + ": " + std::strerror(errno) + "; not used";
    Report(line);
    if (why != nullptr) *why = line;
    return KeyState::Unusable;
  }
  struct stat st {};
  std::string problem;
  if (fstat(fd, &st) != 0) {
    problem = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    problem = "is not a regular file";
  } else if (st.st_uid != geteuid()) {
    problem = "belongs to another user";
  } else if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    problem = "can be read by others";
  } else if (st.st_size != static_cast<off_t>(sizeof key.bytes)) {
    problem = "has the wrong length";
  } else {
    std::size_t got = 0;
    while (got < sizeof key.bytes) {
      const ssize_t n = read(fd, key.bytes + got, sizeof key.bytes - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got != sizeof key.bytes) problem = "could not be read completely";
  }
  close(fd);
  if (problem.empty()) return KeyState::Loaded;
  explicit_bzero(key.bytes, sizeof key.bytes);
  const std::string line = "key file " + path + " " + problem + "; not used";
  Report(line);
  if (why != nullptr) *why = line;
  return KeyState::Unusable;
}

// Creates a new key file (never replacing one) and fills key with its contents.
// Exists when another instance created the file first.
enum class CreateResult { Created, Exists, Failed };

CreateResult CreateKey(const SecretModule& crypto, const std::string& path, Key& key) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return CreateResult::Exists;
    Report("cannot create the key file " + path + ": " + std::strerror(errno));
    return CreateResult::Failed;
  }
  crypto.keygen(key.bytes);
  const std::string_view bytes(reinterpret_cast<const char*>(key.bytes), sizeof key.bytes);
  const bool ok = posix_io::WriteAll(fd, bytes) && fsync(fd) == 0;
  const int savedErrno = errno;
  close(fd);
  if (ok) return CreateResult::Created;
  // A short key file would be refused later anyway; take it away now.
  unlink(path.c_str());
  explicit_bzero(key.bytes, sizeof key.bytes);
  Report("cannot write the key file " + path + ": " + std::strerror(savedErrno));
  return CreateResult::Failed;
}

}  // namespace

void ForbidCoreDumps() { ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }

bool IsProtectedForm(std::string_view stored) { return !stored.empty() && stored.front() == kFormMark; }

std::optional<std::string> Protect(std::string_view plain) {
  ForbidCoreDumps();
  const SecretModule* crypto = Crypto();
  if (crypto == nullptr) return std::nullopt;
  const std::string dir = KeyDirectory();
  if (dir.empty()) {
    Report("no configuration directory for the key file (HOME is not set)");
    return std::nullopt;
  }
  const std::string path = dir + "/secret.key";
  Key key;
  const KeyState state = LoadKey(path, key);
  if (state == KeyState::Missing) {
    if (!MakeDirectories(dir)) return std::nullopt;
    const CreateResult created = CreateKey(*crypto, path, key);
    if (created == CreateResult::Failed) return std::nullopt;
    if (created == CreateResult::Exists && LoadKey(path, key) != KeyState::Loaded) return std::nullopt;
  } else if (state == KeyState::Unusable) {
    return std::nullopt;
  }

  std::vector<unsigned char> box(kNonceBytes + kMacBytes + plain.size());
  unsigned char* nonce = box.data();
  crypto->random(nonce, kNonceBytes);
  crypto->seal(nonce + kNonceBytes, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
               key.bytes);
  return kFormMark + crypto->toBase64(box.data(), box.size());
}

std::string Unprotect(std::string_view stored, std::string* problem) {
  // Reports why the value gives no password, on standard error and to the caller.
  const auto fail = [problem](const std::string& line) {
    Report(line);
    if (problem != nullptr) *problem = text::FromUtf8(line);
    return std::string();
  };
  if (problem != nullptr) problem->clear();
  ForbidCoreDumps();
  if (!IsProtectedForm(stored)) return fail("the stored password is not in the protected form; not used");
  const SecretModule* crypto = Crypto();
  if (crypto == nullptr) {  // reported by Crypto
    if (problem != nullptr) *problem = "the cryptography library could not be initialised";
    return {};
  }

  const std::string_view encoded = stored.substr(1);
  // Base64 never decodes to more bytes than it has characters.
  std::vector<unsigned char> box(encoded.size() + 1);
  std::size_t boxLen = 0;
  if (!crypto->fromBase64(encoded.data(), encoded.size(), box.data(), box.size(), &boxLen)) {
    return fail("the stored password is damaged (not valid base64); not used");
  }
  if (boxLen < kNonceBytes + kMacBytes) {
    return fail("the stored password is damaged (too short); not used");
  }

  const std::string path = KeyPath();
  if (path.empty()) return fail("no configuration directory for the key file (HOME is not set)");
  Key key;
  std::string why;
  const KeyState state = LoadKey(path, key, &why);
  if (state == KeyState::Missing) {
    return fail("key file " + path + " is missing; the stored password cannot be read");
  }
  if (state == KeyState::Unusable) {
    if (problem != nullptr) *problem = text::FromUtf8(why);
    return {};
  }

  const unsigned char* nonce = box.data();
  const std::size_t cipherLen = boxLen - kNonceBytes;
  const std::size_t plainLen = cipherLen - kMacBytes;
  std::vector<unsigned char> plain(plainLen + 1);  // never empty, so data() is a real buffer
  const bool opened = crypto->open(plain.data(), nonce + kNonceBytes, cipherLen, nonce, key.bytes);
  explicit_bzero(box.data(), box.size());
  if (!opened) {
    return fail("the stored password is damaged or was protected with another key than " + path + "; not used");
  }
  std::string result(reinterpret_cast<const char*>(plain.data()), plainLen);
  explicit_bzero(plain.data(), plain.size());
  return result;
}

}  // namespace platform::secret
