// Sound output: a WAV file played without waiting for it, and the beep.
// Playback runs on a worker thread; a missing device, a file that cannot be
// read or a device that stalls gives silence, never an error or a hang.
#pragma once

#include <string_view>

namespace platform {

// Starts playing the WAV file (CP932 name) and returns at once; a new sound
// stops the one playing. false when the file cannot be read as sound.
bool PlaySoundAsync(std::string_view cp932FileName);

// A sine tone of the frequency (Hz) for the duration (ms), started at once on the
// worker thread.
void Beep(unsigned frequency, unsigned milliseconds);

// Waits until nothing is playing (tests, and the end of the program).
void WaitForSounds();

}  // namespace platform
