// What the settings file costs: a full save (every key written through its own
// atomic replace, as at each ending of the program) and a full load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings/settings_io.h"

namespace {

class BenchDir {
 public:
  BenchDir() {
    char pattern[] = "/tmp/tavek-bench-XXXXXX";
    path_ = mkdtemp(pattern);
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  }
  ~BenchDir() {
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(path_);
  }

 private:
  std::string path_;
  std::filesystem::path saved_;
};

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
