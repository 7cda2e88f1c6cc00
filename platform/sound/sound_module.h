// What the sound module (platform/sound/module/, libtavek-sound.so) provides:
// everything that needs libsndfile or ALSA. The player loads it with the first
// sound, so a start of the program maps neither.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/sound/sources.h"

namespace platform::sound {

struct SoundModule {
  // A sound file that libsndfile reads (WAV and the other formats it knows), by
  // native path. nullptr when it is not a regular file or not a sound.
  std::unique_ptr<SoundSource> (*openSoundFile)(const std::string& nativePath);
  // Plays source to its end on ALSA's "default" PCM, or until stop becomes true
  // (platform/sound/module/device.h).
  void (*playOnDefaultDevice)(SoundSource& source, const std::atomic<bool>& stop);
  // Frees the configuration that ALSA caches for the process.
  void (*releaseDeviceConfiguration)();
};

// The module, loaded on the first call; nullptr when it is not installed (then
// nothing sounds).
const SoundModule* TheSoundModule();

}  // namespace platform::sound
