// The beep, a generated sine tone.
#include "platform/sound/sources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform::sound {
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
