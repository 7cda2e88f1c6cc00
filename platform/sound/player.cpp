// The sound worker, and the sound service on it (platform/sound.h).
#include "platform/sound/player.h"

#include "platform/files.h"
#include "platform/sound.h"
#include "platform/sound/sound_module.h"
#include "platform/sound/sources.h"

namespace platform::sound {

Player& Player::Instance() {
  static Player player;
  return player;
}

Player::~Player() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    stop_ = true;
    next_.reset();
  }
  changed_.notify_all();
  if (thread_.joinable()) {
    thread_.join();
    if (module_ != nullptr) module_->releaseDeviceConfiguration();
  }
}

void Player::Play(std::unique_ptr<SoundSource> source) {
  {
    std::lock_guard lock(mutex_);
    if (quit_) return;
    next_ = std::move(source);
    stop_ = true;  // ends the sound playing, if any; the worker clears it for the next
    if (!thread_.joinable()) thread_ = std::thread(&Player::Run, this);
  }
  changed_.notify_all();
}

void Player::WaitIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !playing_ && next_ == nullptr; });
}

void Player::Run() {
  // Loaded here, off the GUI thread, for the first sound.
  module_ = TheSoundModule();
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return quit_ || next_ != nullptr; });
    if (quit_) return;
    std::unique_ptr<SoundSource> source = std::move(next_);
    stop_ = false;
    playing_ = true;
    lock.unlock();
    if (module_ != nullptr) module_->playOnDefaultDevice(*source, stop_);
    source.reset();
    lock.lock();
    playing_ = false;
    changed_.notify_all();
  }
}

}  // namespace platform::sound

namespace platform {

bool PlaySoundAsync(std::string_view cp932FileName) {
  const sound::SoundModule* module = sound::TheSoundModule();
  if (module == nullptr) return false;
  std::unique_ptr<sound::SoundSource> source = module->openSoundFile(files::NativePath(cp932FileName));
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
