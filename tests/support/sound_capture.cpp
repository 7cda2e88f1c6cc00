#include "support/sound_capture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sound.h"

namespace tests {
namespace {

constexpr char kAsoundrc[] = R"(pcm.!default {
  type file
  slave.pcm { @func getenv vars [ TAVEK_TEST_PCM_SLAVE ] default "null" }
  file { @func getenv vars [ TAVEK_TEST_PCM_FILE ] default "/dev/null" }
  format { @func getenv vars [ TAVEK_TEST_PCM_FORMAT ] default "wav" }
}
)";

void UseFileDevice() {
  static TempDir home;  // for the rest of the process: the user's own .asoundrc is never read
  static const bool done = [] {
    WriteFile(home.file(".asoundrc"), kAsoundrc);
    setenv("HOME", home.path().c_str(), 1);
    return true;
  }();
  (void)done;
}

void PointDefault() {
  unsetenv("TAVEK_TEST_PCM_SLAVE");
  unsetenv("TAVEK_TEST_PCM_FILE");
  unsetenv("TAVEK_TEST_PCM_FORMAT");
}

}  // namespace

SoundCapture::SoundCapture() : path_(dir_.file("device-output.wav")) {
  UseFileDevice();
  platform::WaitForSounds();
  PointDefault();
  setenv("TAVEK_TEST_PCM_FILE", path_.c_str(), 1);
}

SoundCapture::~SoundCapture() {
  platform::WaitForSounds();
  PointDefault();
}

bool SoundCapture::Played() const { return std::filesystem::exists(path_); }

Recording SoundCapture::Read() const {
  Recording r;
  SF_INFO info{};
  SNDFILE* f = sf_open(path_.c_str(), SFM_READ, &info);
  if (f == nullptr) {
    ADD_FAILURE() << "nothing was played to " << path_ << ": " << sf_strerror(nullptr);
    return r;
  }
  EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
  r.channels = info.channels;
  r.rate = info.samplerate;
  r.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  EXPECT_EQ(sf_readf_short(f, r.samples.data(), info.frames), info.frames);
  sf_close(f);
  return r;
}

void SoundCapture::WriteTo(const std::string& file, const std::string& format) {
  setenv("TAVEK_TEST_PCM_FILE", file.c_str(), 1);
  setenv("TAVEK_TEST_PCM_FORMAT", format.c_str(), 1);
}

void SoundCapture::Unplug() { setenv("TAVEK_TEST_PCM_SLAVE", "hw:CARD=TavekNoSuchCard", 1); }

int ZeroCrossings(const std::vector<std::int16_t>& samples) {
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  return crossings;
}

}  // namespace tests
