#include "platform/sound.h"

#include "platform/files.h"
#include "platform/sound/sound_player.h"
#include "platform/sound/sound_source.h"

namespace platform {

bool PlaySoundAsync(std::string_view cp932FileName) {
  std::unique_ptr<sound::SoundSource> source = sound::OpenSoundFile(files::NativePath(cp932FileName));
  if (source == nullptr) return false;
  sound::Player::Instance().Play(std::move(source));
  return true;
}

void Beep(unsigned frequency, unsigned milliseconds) {
  std::unique_ptr<sound::SoundSource> tone = sound::MakeTone(frequency, milliseconds);
  if (tone != nullptr) sound::Player::Instance().Play(std::move(tone));
}

void WaitForSounds() { sound::Player::Instance().WaitIdle(); }

}  // namespace platform
