// One refill of the stream pump: 2048 samples through the chain as the first control pass
// leaves it, analysis included, reported as a multiple of real time (a block lasts 46.4 ms).
#include <benchmark/benchmark.h>

#ifdef ORAVINE_BENCH_APP

#include <memory>

#include "app/globals.h"
#include "app/sound_stream.h"
#include "platform/audio/audio.h"
#include "refill_timing.h"
#include "units/clips.h"
#include "units/filter_dc.h"
#include "units/oscillators.h"

namespace {

void RunRefills(benchmark::State& state, OscFunctionRef osc, float freq) {
    InitAudioDeviceWithoutOutput(1024);
    OscPhase = 0.0f;
    OscFreq = freq;
    OscFunction = osc;
    ClipFunction = ClipNone;
    G::Vol = 0.5f;
    G::PlayMusic = 0;
    G::useDCf = 1;
    MuteOn = 1;
    auto unit = std::make_shared<tFilterDC2>();
    unit->Init(0.5f, 0.1f);
    CurrentFilter = unit;
    DCFilter = std::make_shared<tFilterDC1>();
    TimeRefills(state);
    InitAudioDeviceWithoutOutput(1024);
}

void BM_StreamUpdate(benchmark::State& state) {
    RunRefills(state, OscSawNaive, 1220.0f);
}
BENCHMARK(BM_StreamUpdate)->UseManualTime();

void BM_StreamUpdate_SawBL20(benchmark::State& state) {
    RunRefills(state, OscSawBL, 20.0f);
}
BENCHMARK(BM_StreamUpdate_SawBL20)->UseManualTime();

} // namespace

#endif
