// The sound module's entry point: its interface table.
#include "platform/sound/module/device.h"
#include "platform/sound/module/sound_file.h"
#include "platform/sound/sound_module.h"
#include "platform/system/module_loader.h"

namespace {

const platform::sound::SoundModule kSoundModule{
    &platform::sound::OpenSoundFile,
    &platform::sound::PlayOnDefaultDevice,
    &platform::sound::ReleaseDeviceConfiguration,
};

}  // namespace

TAVEK_MODULE_ENTRY(sound, kSoundModule)
