// The sound service against ALSA's own file device (support/sound_capture.h):
// what it plays lands in a file.
#include "platform/sound.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "support/sound_capture.h"
#include "support/temp_dir.h"

namespace {

using tests::Recording;
using tests::ZeroCrossings;

// Writes a sound file with libsndfile: format (SF_FORMAT_WAV | subtype), and the
// data bytes as they are to stand in the file.
void WriteSoundFile(const std::string& path, int format, int channels, int rate, const std::string& data) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = rate;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(sf_write_raw(f, data.data(), static_cast<sf_count_t>(data.size())),
            static_cast<sf_count_t>(data.size()));
  sf_close(f);
}

std::string LittleEndian16(const std::vector<std::int16_t>& samples) {
  std::string bytes;
  for (std::int16_t s : samples) {
    const auto u = static_cast<std::uint16_t>(s);
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

class SoundTest : public ::testing::Test {
 protected:
  tests::CurrentDirectory cwd_;
  tests::SoundCapture device_;
};

TEST_F(SoundTest, BeepIsASineToneOfTheFrequencyAndDuration) {
  struct Case {
    unsigned frequency;
    unsigned milliseconds;
  };
  for (const Case c : {Case{1000, 500}, Case{440, 250}, Case{3000, 100}}) {
    SCOPED_TRACE(testing::Message() << c.frequency << " Hz, " << c.milliseconds << " ms");
    platform::Beep(c.frequency, c.milliseconds);
    platform::WaitForSounds();
    const Recording r = device_.Read();
    ASSERT_EQ(r.channels, 1);
    ASSERT_GT(r.rate, 0);
    EXPECT_EQ(r.samples.size(), static_cast<std::size_t>(r.rate) * c.milliseconds / 1000);
    // A sine crosses zero twice per period.
    const int expected = static_cast<int>(2 * c.frequency * c.milliseconds / 1000);
    EXPECT_NEAR(ZeroCrossings(r.samples), expected, 2);
    const auto [low, high] = std::minmax_element(r.samples.begin(), r.samples.end());
    EXPECT_GT(*high, 8000);
    EXPECT_LT(*low, -8000);
    // It fades in and out instead of starting and stopping at full level.
    EXPECT_LT(std::abs(r.samples.front()), 500);
    EXPECT_LT(std::abs(r.samples.back()), 500);
  }
}

TEST_F(SoundTest, SoundFileArrivesSampleForSample) {
  // 16-bit samples go to the device as they are; 8-bit ones become 16-bit.
  const std::vector<std::int16_t> pcm16 = {0, 1, -1, 32767, -32768, 1234, -4321, 7, 100, -100};
  const std::string bytes8 = {'\x80', '\x00', '\xFF', '\x81', '\x7F', '\x10'};
  std::vector<std::int16_t> from8;
  for (unsigned char b : bytes8) from8.push_back(static_cast<std::int16_t>((b - 128) * 256));
  struct Case {
    std::string name;  // CP932
    int format;
    int channels;
    int rate;
    std::string data;
    std::vector<std::int16_t> expected;
  };
  const Case cases[] = {
      {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, LittleEndian16(pcm16), pcm16},
      {"mono8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000, bytes8, from8},
      {platform::text::Sjis("効果音.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, LittleEndian16(pcm16),
       pcm16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::text::ToUtf8(c.name));
    WriteSoundFile(platform::text::ToUtf8(c.name), c.format, c.channels, c.rate, c.data);
    ASSERT_TRUE(platform::PlaySoundAsync(c.name));
    platform::WaitForSounds();
    const Recording r = device_.Read();
    EXPECT_EQ(r.channels, c.channels);
    EXPECT_EQ(r.rate, c.rate);
    EXPECT_EQ(r.samples, c.expected);
  }
}

TEST_F(SoundTest, WhatIsNotASoundFileIsRefusedAndPlaysNothing) {
  tests::WriteFile(cwd_.file("garbage.wav"), std::string("RIFF\x10\x00\x00\x00WAVEjunkjunkjunk", 24));
  tests::WriteFile(cwd_.file("empty.wav"), "");
  std::filesystem::create_directory(cwd_.file("folder.wav"));
  // A FIFO without a writer: an ordinary open of it would wait for one.
  ASSERT_EQ(mkfifo(cwd_.file("fifo.wav").c_str(), 0600), 0);
  for (const char* name : {"missing.wav", "garbage.wav", "empty.wav", "folder.wav", "fifo.wav", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(platform::PlaySoundAsync(name));
  }
  platform::WaitForSounds();
  EXPECT_FALSE(device_.Played());
}

TEST_F(SoundTest, NoDeviceGivesSilenceAndOneLine) {
  device_.Unplug();
  WriteSoundFile(cwd_.file("a.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, std::string(200, '\x01'));
  ::testing::internal::CaptureStderr();
  platform::Beep(1000, 500);
  platform::WaitForSounds();
  EXPECT_TRUE(platform::PlaySoundAsync("a.wav"));
  platform::WaitForSounds();
  platform::Beep(1000, 500);
  platform::WaitForSounds();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find("tavek: "), std::string::npos) << errors;
  EXPECT_FALSE(device_.Played());
}

// The device writes into a FIFO that the test reads: while the test does not
// read, the first sound cannot finish, so the second one has to stop it.
TEST_F(SoundTest, NewSoundStopsThePlayingOne) {
  const std::string fifo = cwd_.file("device.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  device_.WriteTo(fifo, "raw");
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);

  // Ten seconds of a constant level, far more than the FIFO and the device hold.
  constexpr std::int16_t kLevel = 0x1111;
  constexpr std::size_t kLongFrames = 441000;
  WriteSoundFile(cwd_.file("long.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100,
                 LittleEndian16(std::vector<std::int16_t>(kLongFrames, kLevel)));
  ASSERT_TRUE(platform::PlaySoundAsync("long.wav"));

  std::string received;
  char buf[65536];
  auto readSome = [&] {
    const ssize_t n = ::read(reader, buf, sizeof buf);
    if (n > 0) received.append(buf, static_cast<std::size_t>(n));
    return n;
  };
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (received.empty()) {  // the first sound has started
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "nothing reached the device";
    if (readSome() <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  platform::Beep(1000, 100);
  std::atomic<bool> idle{false};
  std::thread waiter([&] {
    platform::WaitForSounds();
    idle = true;
  });
  while (true) {
    const bool wasIdle = idle;  // read before the last read, so nothing is left behind
    if (readSome() > 0) continue;
    if (wasIdle) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  waiter.join();
  ::close(reader);

  ASSERT_EQ(received.size() % 2, 0u);
  std::vector<std::int16_t> samples(received.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(received[2 * i]) |
                                           (static_cast<unsigned char>(received[2 * i + 1]) << 8));
  }
  const auto level = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != kLevel; });
  const std::size_t played = static_cast<std::size_t>(level - samples.begin());
  EXPECT_GT(played, 0u);
  EXPECT_LT(played, kLongFrames);
  // Then the whole beep, and nothing of the first sound after it.
  const std::vector<std::int16_t> beep(level, samples.end());
  EXPECT_EQ(beep.size(), 4410u);
  EXPECT_NEAR(ZeroCrossings(beep), 200, 2);
}

}  // namespace
