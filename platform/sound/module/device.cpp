#include "platform/sound/module/device.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::sound {
namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kLatencyUs = 200000;                    // device buffer of 200 ms
constexpr std::size_t kPieceFrames = 1024;                 // frames read and written at a time
constexpr int kPollMs = 50;                                // one wait for room on the device
constexpr auto kStallLimit = std::chrono::seconds(2);      // no progress for this long: stalled
constexpr auto kDrainMargin = std::chrono::seconds(2);     // beyond what is still queued
constexpr auto kDrainPoll = std::chrono::milliseconds(10);  // while the queue plays out

// ALSA writes its own diagnostics to standard error; the program reports a
// problem itself, in one line.
void Silent(const char*, int, const char*, int, const char*, ...) {}

std::mutex g_reportMutex;
std::string g_lastReport;

void Report(const std::string& problem) {
  std::lock_guard lock(g_reportMutex);
  if (problem == g_lastReport) return;
  g_lastReport = problem;
  std::fprintf(stderr, "tavek: %s\n", problem.c_str());
}

void ClearReport() {
  std::lock_guard lock(g_reportMutex);
  g_lastReport.clear();
}

std::string Problem(const std::string& what, int err) { return what + ": " + snd_strerror(err); }

class Pcm {
 public:
  explicit Pcm(snd_pcm_t* pcm) : pcm_(pcm) {}
  ~Pcm() {
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
  }
  Pcm(const Pcm&) = delete;
  Pcm& operator=(const Pcm&) = delete;
  snd_pcm_t* get() const { return pcm_; }

 private:
  snd_pcm_t* pcm_;
};

// Writes frames frames of samples; false when the sound has to end (stopped,
// stalled, or a device error).
bool WriteAll(snd_pcm_t* pcm, const std::int16_t* samples, std::size_t frames, unsigned channels,
              const std::atomic<bool>& stop) {
  auto lastProgress = Clock::now();
  while (frames > 0) {
    if (stop) return false;
    const snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples, frames);
    if (written >= 0) {
      samples += static_cast<std::size_t>(written) * channels;
      frames -= static_cast<std::size_t>(written);
      if (written > 0) lastProgress = Clock::now();
      continue;
    }
    if (written == -EAGAIN) {
      if (Clock::now() - lastProgress > kStallLimit) {
        Report("the sound device takes no data; the sound was stopped");
        return false;
      }
      snd_pcm_wait(pcm, kPollMs);
      continue;
    }
    if (written == -EPIPE) {  // underrun: start over from where the data is
      const int err = snd_pcm_prepare(pcm);
      if (err >= 0) continue;
      Report(Problem("the sound device failed", err));
      return false;
    }
    Report(Problem("the sound device failed", static_cast<int>(written)));
    return false;
  }
  return true;
}

// Lets the device play what it holds, for at most as long as that takes plus a
// margin; then drains it (which also flushes what plugins keep back). False
// when it did not finish. Waiting for the queue to empty, rather than for the
// draining state, works alike for every plugin: in non-blocking mode some
// return from snd_pcm_drain before they enter that state.
bool PlayOut(snd_pcm_t* pcm, unsigned rate, const std::atomic<bool>& stop) {
  snd_pcm_sframes_t queued = 0;
  if (snd_pcm_delay(pcm, &queued) < 0 || queued < 0) queued = 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(queued * 1000 / rate) + kDrainMargin;
  // A sound shorter than the start threshold has not started yet.
  if (queued > 0 && snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm);
  while (true) {
    const snd_pcm_state_t state = snd_pcm_state(pcm);
    if (state != SND_PCM_STATE_RUNNING && state != SND_PCM_STATE_DRAINING) break;
    snd_pcm_sframes_t left = 0;
    if (snd_pcm_delay(pcm, &left) < 0 || left <= 0) break;  // an underrun at the end: all played
    if (stop) return false;
    if (Clock::now() > deadline) {
      Report("the sound device does not finish playing; the sound was stopped");
      return false;
    }
    std::this_thread::sleep_for(kDrainPoll);
  }
  snd_pcm_drain(pcm);
  return true;
}

}  // namespace

void PlayOnDefaultDevice(SoundSource& source, const std::atomic<bool>& stop) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { snd_lib_error_set_handler(Silent); });

  snd_pcm_t* handle = nullptr;
  // Non-blocking: a busy or absent device answers at once instead of waiting.
  int err = snd_pcm_open(&handle, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (err < 0) {
    Report(Problem("no sound device", err));
    return;
  }
  Pcm pcm(handle);
  const unsigned channels = source.Channels();
  const unsigned rate = source.Rate();
  err = snd_pcm_set_params(pcm.get(), SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, channels, rate,
                           1 /* resample when the device cannot take the rate */, kLatencyUs);
  if (err < 0) {
    Report(Problem("the sound device cannot play " + std::to_string(rate) + " Hz with " +
                       std::to_string(channels) + " channels",
                   err));
    return;
  }

  std::vector<std::int16_t> piece(kPieceFrames * channels);
  while (!stop) {
    const std::size_t frames = source.Read(piece.data(), kPieceFrames);
    if (frames == 0) break;
    if (!WriteAll(pcm.get(), piece.data(), frames, channels, stop)) return;
  }
  if (!stop && PlayOut(pcm.get(), rate, stop)) ClearReport();
}

void ReleaseDeviceConfiguration() { snd_config_update_free_global(); }

}  // namespace platform::sound
