// What the sound service plays, captured in a file: the test executable's HOME
// becomes a private directory whose .asoundrc makes ALSA's "default" PCM a
// `type file` PCM. Its slave, output file and format come from environment
// variables that ALSA reads each time the PCM is opened, so each capture points
// it where it needs without ALSA reloading its configuration.
//
// The first capture of an executable must exist before its first sound (ALSA
// reads its configuration once). Change a capture only while no sound plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tests {

// A WAV file the device wrote, as 16-bit samples.
struct Recording {
  int channels = 0;
  int rate = 0;
  std::vector<std::int16_t> samples;
};

class SoundCapture {
 public:
  // The device writes each sound as a WAV file to path() (a new sound replaces
  // the file).
  SoundCapture();
  // Waits for the sounds to end and points the device to /dev/null again.
  ~SoundCapture();
  SoundCapture(const SoundCapture&) = delete;
  SoundCapture& operator=(const SoundCapture&) = delete;

  const std::string& path() const { return path_; }
  // Whether anything was played since the capture began.
  bool Played() const;
  // The last sound played (a test failure when there is none).
  Recording Read() const;

  // The device writes to file instead, in ALSA's format "raw" or "wav".
  void WriteTo(const std::string& file, const std::string& format);
  // The device cannot be opened (its slave is a card that does not exist).
  void Unplug();

 private:
  TempDir dir_;
  std::string path_;
};

// Times the samples change sign: twice per period for a tone.
int ZeroCrossings(const std::vector<std::int16_t>& samples);

}  // namespace tests
