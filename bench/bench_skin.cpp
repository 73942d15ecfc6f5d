// The skin's metric text searched for a part it lacks: a file of nothing but line breaks costs one
// pass over its bytes (the end-to-end test of such a file bounds only that it ends).
#include <benchmark/benchmark.h>

#ifdef ORAVINE_BENCH_APP

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gui/skin_text.h"

namespace {

void BM_SkinLineBreaks(benchmark::State& state) {
    const std::string text(static_cast<std::size_t>(state.range(0)), '\n');
    for (auto _ : state) {
        auto line = FindPartLine(text, "panel");
        benchmark::DoNotOptimize(line);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SkinLineBreaks)->Arg(1 << 24)->Unit(benchmark::kMillisecond);

} // namespace

#endif
