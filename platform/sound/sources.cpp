// The sounds the player plays: sound files through libsndfile, converted to
// 16-bit samples as they are read, and the beep, a generated sine tone.
#include "platform/sound/sources.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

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

// The beep: a generated sine tone.
namespace {

constexpr unsigned kRate = 44100;
constexpr double kAmplitude = 0.5 * 32767;  // half of full scale
constexpr std::uint64_t kFadeFrames = kRate * 5 / 1000;  // 5 ms at each end

class ToneSource : public SoundSource {
 public:
  ToneSource(unsigned frequency, std::uint64_t frames)
      : step_(2 * std::numbers::pi * frequency / kRate),
        frames_(frames),
        fade_(std::min(kFadeFrames, frames / 2)) {}

  unsigned Channels() const override { return 1; }
  unsigned Rate() const override { return kRate; }
  std::size_t Read(std::int16_t* out, std::size_t frames) override {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, frames_ - next_));
    for (std::size_t i = 0; i < n; ++i, ++next_) {
      // The phase from the frame index, not a running sum, so it never drifts.
      const double phase = std::fmod(step_ * static_cast<double>(next_), 2 * std::numbers::pi);
      out[i] = static_cast<std::int16_t>(std::lround(kAmplitude * Envelope(next_) * std::sin(phase)));
    }
    return n;
  }

 private:
  // Linear fade-in over the first fade_ frames and fade-out over the last.
  double Envelope(std::uint64_t frame) const {
    if (fade_ == 0) return 1.0;
    const std::uint64_t fromEnd = frames_ - 1 - frame;
    const std::uint64_t edge = std::min(frame, fromEnd);
    return edge >= fade_ ? 1.0 : static_cast<double>(edge) / static_cast<double>(fade_);
  }

  double step_;
  std::uint64_t frames_;
  std::uint64_t fade_;
  std::uint64_t next_ = 0;
};

}  // namespace

std::unique_ptr<SoundSource> MakeTone(unsigned frequency, unsigned milliseconds) {
  if (frequency == 0 || frequency >= kRate / 2 || milliseconds == 0) return nullptr;
  const std::uint64_t frames = std::uint64_t{kRate} * milliseconds / 1000;
  if (frames == 0) return nullptr;
  return std::make_unique<ToneSource>(frequency, frames);
}

}  // namespace platform::sound
