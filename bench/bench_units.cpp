// Per-sample cost of the fast sine, the oscillators, the clips and every unit's Process.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "units/clips.h"
#include "units/fast_sin.h"
#include "units/filter.h"
#include "units/filter_1rc.h"
#include "units/filter_allpass.h"
#include "units/filter_dc.h"
#include "units/filter_karlson.h"
#include "units/filter_moog.h"
#include "units/filter_null.h"
#include "units/filter_tarv.h"
#include "units/oscillators.h"

namespace {

// This must be a power of two, because every loop wraps its index with & (kBlock - 1); here that
// mask is 2047.
constexpr int kBlock = 2048;

// One period of phases in (-pi, pi] and a naive saw at about 430 Hz over a block: inputs that
// vary like the program's without costing anything per sample.
struct Inputs {
    // phase[n] = -pi + (n + 1) * 2pi / 2048. So n = 0 lands just above -pi, and n = 2047 lands on
    // pi.
    std::array<float, kBlock> phase{};
    std::array<float, kBlock> sample{};
    Inputs() {
        for (int n = 0; n < kBlock; ++n) {
            phase[n] =
                static_cast<float>(-3.141592653589793 + (n + 1) * (6.283185307179586 / kBlock));
            // Stepping the phase index by 20 per sample makes 20 saw periods in 2048 samples. At
            // 44,100 Hz that is 20 * 44100 / 2048, about 430.7 Hz. The result is scaled to at most
            // 0.9.
            sample[n] = OscSawNaive(phase[(n * 20) % kBlock], 0.0f) * 0.9f;
        }
    }
};

const Inputs& TheInputs() {
    // The static is built once, on the first call, before any timed loop runs. Every benchmark
    // then reads the same arrays.
    static const Inputs inputs;
    return inputs;
}

void BM_FastSin(benchmark::State& state) {
    const Inputs& in = TheInputs();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FastSin(in.phase[n]));
        // The index wraps from 2047 back to 0, so the inputs repeat every block.
        n = (n + 1) & (kBlock - 1);
    }
}
BENCHMARK(BM_FastSin);

// The oscillator is called through a function reference, as the chain calls it, with one sample
// per iteration.
void RunOscillator(benchmark::State& state, OscFunctionRef osc, float freq) {
    const Inputs& in = TheInputs();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(osc(in.phase[n], freq));
        n = (n + 1) & (kBlock - 1);
    }
}

void BM_OscSawBL(benchmark::State& state) {
    // The argument runs the band-limited saw at 20 Hz and at 1220 Hz.
    RunOscillator(state, OscSawBL, static_cast<float>(state.range(0)));
}
BENCHMARK(BM_OscSawBL)->Arg(20)->Arg(1220);

void BM_OscSawNaive(benchmark::State& state) {
    RunOscillator(state, OscSawNaive, 440.0f);
}
BENCHMARK(BM_OscSawNaive);
void BM_OscSqrNaive(benchmark::State& state) {
    RunOscillator(state, OscSqrNaive, 440.0f);
}
BENCHMARK(BM_OscSqrNaive);
void BM_OscSquareBL(benchmark::State& state) {
    RunOscillator(state, OscSquareBL, 440.0f);
}
BENCHMARK(BM_OscSquareBL);
void BM_OscSin(benchmark::State& state) {
    RunOscillator(state, OscSin, 440.0f);
}
BENCHMARK(BM_OscSin);
void BM_OscWhiteNoise(benchmark::State& state) {
    RunOscillator(state, OscWhiteNoise, 440.0f);
}
BENCHMARK(BM_OscWhiteNoise);
void BM_OscPinkNoise(benchmark::State& state) {
    RunOscillator(state, OscPinkNoise, 440.0f);
}
BENCHMARK(BM_OscPinkNoise);

void BM_DriveSine(benchmark::State& state) {
    const Inputs& in = TheInputs();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DriveSine(in.phase[n], 0.0f, 0.5f));
        n = (n + 1) & (kBlock - 1);
    }
}
BENCHMARK(BM_DriveSine);

void RunClip(benchmark::State& state, ClipFunctionRef clip) {
    const Inputs& in = TheInputs();
    int n = 0;
    for (auto _ : state) {
        // Up to about +-1.25, as the music loop delivers.
        benchmark::DoNotOptimize(clip(in.sample[n] * 1.4f));
        n = (n + 1) & (kBlock - 1);
    }
}

void BM_ClipNone(benchmark::State& state) {
    RunClip(state, ClipNone);
}
BENCHMARK(BM_ClipNone);
void BM_ClipSoftTanh(benchmark::State& state) {
    RunClip(state, ClipSoftTanh);
}
BENCHMARK(BM_ClipSoftTanh);
void BM_ClipSoftSine(benchmark::State& state) {
    RunClip(state, ClipSoftSine);
}
BENCHMARK(BM_ClipSoftSine);
void BM_ClipSoftSine2(benchmark::State& state) {
    RunClip(state, ClipSoftSine2);
}
BENCHMARK(BM_ClipSoftSine2);
void BM_ClipSoftKnee(benchmark::State& state) {
    RunClip(state, ClipSoftKnee);
}
BENCHMARK(BM_ClipSoftKnee);

// Through the base class, as the sample chain calls the current unit.
template <class T> void BM_Process(benchmark::State& state) {
    const Inputs& in = TheInputs();
    // The unit is held as a shared_ptr to the base class, the same way the chain holds its current
    // unit.
    const std::shared_ptr<tFilter> unit = std::make_shared<T>();
    // Every unit gets the same Init arguments.
    unit->Init(0.5f, 0.3f);
    tFilter* f = unit.get();
    // Passing the pointer through DoNotOptimize keeps the compiler from seeing the concrete type,
    // so Process stays a virtual call.
    benchmark::DoNotOptimize(f);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f->Process(in.sample[n]));
        n = (n + 1) & (kBlock - 1);
    }
}
// Name gives each template instantiation a plain name in the report.
BENCHMARK(BM_Process<tFilterDC1>)->Name("BM_Process_tFilterDC1");
BENCHMARK(BM_Process<tFilterDC2>)->Name("BM_Process_tFilterDC2");
BENCHMARK(BM_Process<tFilterNull>)->Name("BM_Process_tFilterNull");
BENCHMARK(BM_Process<tFilterKarlson1>)->Name("BM_Process_tFilterKarlson1");
BENCHMARK(BM_Process<tFilter1RC>)->Name("BM_Process_tFilter1RC");
BENCHMARK(BM_Process<tFilterAllpass1>)->Name("BM_Process_tFilterAllpass1");
BENCHMARK(BM_Process<tFilterAllpass2>)->Name("BM_Process_tFilterAllpass2");
BENCHMARK(BM_Process<tFilterAllpass3>)->Name("BM_Process_tFilterAllpass3");
BENCHMARK(BM_Process<tFilterMoog1>)->Name("BM_Process_tFilterMoog1");
BENCHMARK(BM_Process<tFilterTarv>)->Name("BM_Process_tFilterTarv");

} // namespace
