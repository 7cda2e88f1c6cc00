// The sound worker: one thread that plays one sound at a time. A new sound
// stops the one playing and replaces any that waits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/sound/sound_module.h"
#include "platform/sound/sources.h"

namespace platform::sound {

class Player {
 public:
  // The process's player; its thread starts with the first sound.
  static Player& Instance();

  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  void Play(std::unique_ptr<SoundSource> source);
  // Returns when nothing plays and nothing waits.
  void WaitIdle();

 private:
  Player() = default;
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::unique_ptr<SoundSource> next_;
  bool playing_ = false;
  bool quit_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  const SoundModule* module_ = nullptr;  // set by the worker; read after it has ended
};

}  // namespace platform::sound
