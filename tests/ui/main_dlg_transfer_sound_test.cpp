// The result sound of a run, as the sound device receives it (a `type file`
// PCM): the beep when the sound setting is empty, the configured WAV otherwise.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "support/ftp_server.h"
#include "support/sound_capture.h"
#include "support/transfer_window.h"

namespace {

using tests::TransferWindow;

// A mono 16-bit WAV of 8000 Hz with the samples.
void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples) {
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
}

// A run against the FTP server with this password, to its end and its sound.
void RunTo(TransferWindow& w, const tests::FtpServer& server, const std::string& password) {
  tests::WriteFile(w.cwd.file("a.html"), "a");
  w.SetFtp(server.address(), "a.html", "alice", password);
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  platform::WaitForSounds();
}

TEST(TransferSound, ASuccessWithoutASoundSettingBeeps1000HzFor500ms) {
  tests::SoundCapture capture;
  tests::FtpServer server;
  TransferWindow w;
  RunTo(w, server, "s3cret");
  ASSERT_EQ(w.Status(), "転送成功");
  const tests::Recording r = capture.Read();
  ASSERT_EQ(r.channels, 1);
  ASSERT_GT(r.rate, 0);
  EXPECT_EQ(r.samples.size(), static_cast<std::size_t>(r.rate / 2));  // 500 ms
  EXPECT_NEAR(tests::ZeroCrossings(r.samples), 1000, 4);              // 500 periods
}

TEST(TransferSound, AFailurePlaysTheConfiguredWavAsItIs) {
  tests::SoundCapture capture;
  tests::FtpServer server;
  TransferWindow w;
  std::vector<std::int16_t> samples;
  for (int i = 0; i < 4000; ++i) samples.push_back(static_cast<std::int16_t>((i * 37) % 20000 - 10000));
  WriteWav(w.cwd.file("fail.wav"), samples);
  WriteWav(w.cwd.file("good.wav"), {1, 2, 3});
  tests::WriteFile(w.cwd.file("TAVEK.INI"), "[Sound Option]\r\nTrans Good=good.wav\r\nTrans Fail=fail.wav\r\n");
  RunTo(w, server, "wrong");
  ASSERT_EQ(w.Status(), "FTP異常終了");
  const tests::Recording r = capture.Read();
  EXPECT_EQ(r.rate, 8000);
  EXPECT_EQ(r.channels, 1);
  EXPECT_TRUE(r.samples == samples);
}

}  // namespace
