// The program's real-block FFT beside FFTW's real-to-complex float transform of the same sizes.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <random>
#include <vector>

#include "units/fft.h"

namespace {

std::vector<float> NoiseBlock(std::size_t n) {
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> block(n);
    for (float& x : block)
        x = dist(gen);
    return block;
}

void BM_doForFFT(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const std::vector<float> block = NoiseBlock(static_cast<std::size_t>(n));
    tFFT fft(2048);
    fft.doForFFT(block, n); // builds the tables, as the program's first transform does
    for (auto _ : state) {
        fft.doForFFT(block, n);
        benchmark::DoNotOptimize(fft.real.data());
        benchmark::DoNotOptimize(fft.imag.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_doForFFT)->Arg(2048)->Arg(1024);

void BM_FFTW(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    float* in = fftwf_alloc_real(static_cast<std::size_t>(n));
    fftwf_complex* out = fftwf_alloc_complex(static_cast<std::size_t>(n / 2 + 1));
    // Planning with measurement overwrites the input, so the block is filled afterwards.
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
    const std::vector<float> block = NoiseBlock(static_cast<std::size_t>(n));
    std::copy(block.begin(), block.end(), in);
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
    fftwf_free(out);
    fftwf_free(in);
}
BENCHMARK(BM_FFTW)->Arg(2048)->Arg(1024);

} // namespace
