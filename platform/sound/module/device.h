// Playback of one sound on ALSA's "default" PCM. Every wait on the device is
// bounded, so a device that stalls ends the sound instead of holding the caller.
#pragma once

#include <atomic>

#include "platform/sound/sources.h"

namespace platform::sound {

// Plays source to its end, or until stop becomes true (checked between pieces
// and during the waits). A device that cannot be opened or stops taking data
// gives silence and one line on standard error (not repeated while the same
// problem persists).
void PlayOnDefaultDevice(SoundSource& source, const std::atomic<bool>& stop);

// Frees the configuration that ALSA caches for the process (at the end of the
// program, when no sound plays any more).
void ReleaseDeviceConfiguration();

}  // namespace platform::sound
