// What the settings file costs: a full save (as at each ending of the
// program), against its reference, one atomic write of the same bytes (a
// temporary file written and flushed, renamed over the file, the directory
// flushed), and a full load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_dir.h"
#include "settings/settings_io.h"

namespace {

MainSettings Sample() {
  MainSettings s;
  s.m_bFtp = 1;
  s.m_bMail = 1;
  s.m_strFtpServer = "ftp.example.jp";
  s.m_strFtpAccount = "taro";
  s.m_strFtpPassword = "secret";
  s.m_strStartHtml = "start.html;info.html";
  s.m_strSmtpServer = "smtp.example.jp";
  return s;
}

void BM_SaveAllSettings(benchmark::State& state) {
  BenchDir dir;
  const MainSettings s = Sample();
  for (auto _ : state) settings::WriteSettings(s);
}
BENCHMARK(BM_SaveAllSettings)->Unit(benchmark::kMillisecond);

void WriteAtomically(const std::string& bytes) {
  const int fd = ::open("TAVEK.INI.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) std::abort();
  ::close(fd);
  if (::rename("TAVEK.INI.tmp", "TAVEK.INI") != 0) std::abort();
  const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::fsync(dir);
  ::close(dir);
}

void BM_OneAtomicWrite(benchmark::State& state) {
  BenchDir dir;
  settings::WriteSettings(Sample());
  std::ifstream in("TAVEK.INI", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) WriteAtomically(bytes);
}
BENCHMARK(BM_OneAtomicWrite)->Unit(benchmark::kMillisecond);

void BM_LoadAllSettings(benchmark::State& state) {
  BenchDir dir;
  settings::WriteSettings(Sample());
  MainSettings s;
  for (auto _ : state) settings::LoadSettings(s);
}
BENCHMARK(BM_LoadAllSettings)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
