// Sound files read through libsndfile, converted to 16-bit samples as they are read.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/sources.h"

namespace platform::sound {

// A sound file that libsndfile reads (WAV and the other formats it knows), by
// native path. nullptr when it is not a regular file or not a sound.
std::unique_ptr<SoundSource> OpenSoundFile(const std::string& nativePath);

}  // namespace platform::sound
