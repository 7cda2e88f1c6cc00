// A sound as the player consumes it: 16-bit interleaved frames, read piece by
// piece so that a long file or a long tone never has to be held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::sound {

class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual unsigned Channels() const = 0;
  virtual unsigned Rate() const = 0;
  // Fills out with up to frames frames (Channels() samples each); returns how
  // many it filled, 0 at the end of the sound.
  virtual std::size_t Read(std::int16_t* out, std::size_t frames) = 0;
};

// A sine tone of the frequency (Hz) for the duration (ms), mono at 44100 Hz, with
// short fades at both ends so that it starts and stops without a click. nullptr
// when there is nothing to play: no duration, or a frequency of 0 or one the
// sample rate cannot carry (half the rate or more).
std::unique_ptr<SoundSource> MakeTone(unsigned frequency, unsigned milliseconds);

}  // namespace platform::sound
