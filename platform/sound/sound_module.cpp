#include "platform/sound/sound_module.h"

#include "platform/system/module_loader.h"

namespace platform::sound {

const SoundModule* TheSoundModule() { return modules::Load<SoundModule>("sound"); }

}  // namespace platform::sound
