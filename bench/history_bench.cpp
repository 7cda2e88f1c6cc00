// What the history costs a run: one row appended (open and lock, one write,
// close; a trim now and then once the file is at its bound), against its
// reference, the same line appended with a bare open(O_APPEND), write, close;
// and a trim of a file just past the bound (read, cut to the newest rows, one
// atomic replace).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_dir.h"
#include "notify/history/history_log.h"

namespace {

const HistoryRow kRow{"2027-01-02T17:45:06+09:00", "update", "192.0.2.7", "2001:db8::7",
                      "updated: https://dyn.example.net/nic/update?hostname=home.example.net&myip=%IPADDRESS%"};

std::string FullFile(std::size_t rows) {
  std::string text = kHistoryHeader;
  for (std::size_t i = 0; i < rows; ++i) text += HistoryLine(kRow);
  return text;
}

void BM_AppendRow(benchmark::State& state) {
  BenchDir dir;
  HistoryLog log;
  for (auto _ : state) {
    if (!log.Append(kRow)) state.SkipWithError("append failed");
  }
}
BENCHMARK(BM_AppendRow);

void BM_RawAppend(benchmark::State& state) {
  BenchDir dir;
  const std::string line = HistoryLine(kRow);
  for (auto _ : state) {
    const int fd = ::open(kHistoryFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      state.SkipWithError("append failed");
    }
    ::close(fd);
  }
}
BENCHMARK(BM_RawAppend);

void BM_TrimAtTheBound(benchmark::State& state) {
  BenchDir dir;
  const std::string text = FullFile(HistoryLog::kMaxRows + 1);
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(kHistoryFile, std::ios::binary) << text;
    HistoryLog log;
    state.ResumeTiming();
    if (!log.Trim()) state.SkipWithError("trim failed");
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_TrimAtTheBound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
