// What assembling replies costs: a 100,000-line greeting and one 256 KiB line,
// each arriving in the 4096-byte pieces that one read takes.
#include <benchmark/benchmark.h>

#include <string>

#include "net/reply_pipeline.h"

namespace {

std::string HundredThousandLineGreeting() {
  std::string greeting;
  for (int i = 0; i < 100000; ++i) greeting += "220-line " + std::to_string(i) + "\r\n";
  return greeting + "220 Ready\r\n";
}

void Assemble(benchmark::State& state, const std::string& reply) {
  for (auto _ : state) {
    std::string gathered;
    ReplyAssembler a(gathered);
    bool complete = false;
    for (std::size_t at = 0; at < reply.size(); at += 4096) {
      a.Append(std::string_view(reply).substr(at, 4096));
      complete = a.Complete();
    }
    benchmark::DoNotOptimize(complete);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}

void BM_HundredThousandLineGreeting(benchmark::State& state) { Assemble(state, HundredThousandLineGreeting()); }
void BM_OneLongLine(benchmark::State& state) { Assemble(state, "220 " + std::string(256 * 1024, 'x') + "\r\n"); }

BENCHMARK(BM_HundredThousandLineGreeting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLongLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
