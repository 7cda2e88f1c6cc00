// Sound files read through libsndfile, converted to 16-bit samples as they are read.
#include "platform/sound/module/sound_file.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sound {
namespace {

// A sound file read through libsndfile.
class FileSource : public SoundSource {
 public:
  FileSource(int fd, SNDFILE* file, const SF_INFO& info) : fd_(fd), file_(file), info_(info) {}
  ~FileSource() override {
    sf_close(file_);
    ::close(fd_);
  }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  unsigned Channels() const override { return static_cast<unsigned>(info_.channels); }
  unsigned Rate() const override { return static_cast<unsigned>(info_.samplerate); }
  std::size_t Read(std::int16_t* out, std::size_t frames) override {
    const sf_count_t got = sf_readf_short(file_, out, static_cast<sf_count_t>(frames));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }

 private:
  int fd_;
  SNDFILE* file_;
  SF_INFO info_;
};

}  // namespace

std::unique_ptr<SoundSource> OpenSoundFile(const std::string& nativePath) {
  if (nativePath.empty()) return nullptr;
  // O_NONBLOCK keeps the open of a FIFO or a device from waiting; only regular
  // files are read.
  const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
  if (file == nullptr) {
    ::close(fd);
    return nullptr;
  }
  if (info.channels <= 0 || info.samplerate <= 0) {
    sf_close(file);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FileSource>(fd, file, info);
}

}  // namespace platform::sound
