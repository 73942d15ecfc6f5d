// One refill of the stream pump with scripted units, as a multiple of real time: a scripted
// filter returning its input after the naive saw, a scripted sine oscillator without a filter,
// and that oscillator into that filter.
#include <benchmark/benchmark.h>

#ifdef ORAVINE_BENCH_APP

#include <memory>

#include "app/globals.h"
#include "app/lua_filter.h"
#include "app/lua_osc.h"
#include "app/sound_stream.h"
#include "platform/audio/audio.h"
#include "platform/script/script.h"
#include "refill_timing.h"
#include "units/clips.h"
#include "units/filter_null.h"
#include "units/oscillators.h"

namespace {

// Compiles a script whose process returns its argument unchanged, using the unit's path as the
// chunk name, then makes the instance the filter calls.
std::shared_ptr<tLuaFilter> PassThroughFilter() {
    auto unit = std::make_shared<tLuaFilter>();
    unit->path = "data\\filter\\bench.lua";
    unit->Class = TLuaClass::Create("function process(x) return x end\n", unit->path);
    unit->instance = TLuaObject::Create(unit->Class, nullptr);
    return unit;
}

// The script's process takes the phase, the frequency and four more values, but returns only the
// sine of the phase; math.sin and tonumber are kept as locals so each call avoids two global
// lookups.
std::shared_ptr<tLuaOsc> SineOscillator() {
    auto unit = std::make_shared<tLuaOsc>();
    unit->Class = TLuaClass::Create("local sin, tonumber = math.sin, tonumber\n"
                                    "function process(phase, freq, u1, u2, u3, u4)\n"
                                    "    return sin(tonumber(phase))\n"
                                    "end\n",
                                    "data\\osc\\bench.lua");
    unit->instance = TLuaObject::Create(unit->Class, nullptr);
    return unit;
}

// Reopens the output-less device with a 1024-frame period, so each stream half holds max(2048,
// 1024) = 2048 frames. It fixes every global the chain reads and picks the units, then times the
// refills. Afterwards it empties the script state and reopens the device, which drops the stream
// TimeRefills made, so the next benchmark starts from the same state.
void RunRefills(benchmark::State& state, bool scriptOsc, bool scriptFilter) {
    InitAudioDeviceWithoutOutput(1024);
    OscPhase = 0.0f;
    OscFreq = 440.0f;
    ClipFunction = ClipNone;
    G::Vol = 0.5f;
    G::PlayMusic = 0;
    G::useDCf = 0;
    MuteOn = 1;
    G::SldVal = {0.227f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.0f};
    if (scriptOsc) {
        // The map key matches the name given to tLuaOsc::name on the next line.
        OscMap["Bench sine"] = SineOscillator();
        tLuaOsc::name = "Bench sine";
        OscFunction = OscScript;
    } else {
        OscFunction = OscSawNaive;
    }
    if (scriptFilter)
        CurrentFilter = PassThroughFilter();
    else
        CurrentFilter = std::make_shared<tFilterNull>();

    TimeRefills(state);

    OscMap.clear();
    tLuaOsc::name.clear();
    CurrentFilter.reset();
    InitAudioDeviceWithoutOutput(1024);
}

void BM_ScriptFilter(benchmark::State& state) {
    RunRefills(state, false, true);
}
// With manual time, only the span SetIterationTime reports in TimeRefills counts, so the untimed
// MixAudio call is left out.
BENCHMARK(BM_ScriptFilter)->UseManualTime();

void BM_ScriptOsc(benchmark::State& state) {
    RunRefills(state, true, false);
}
BENCHMARK(BM_ScriptOsc)->UseManualTime();

void BM_ScriptPair(benchmark::State& state) {
    RunRefills(state, true, true);
}
BENCHMARK(BM_ScriptPair)->UseManualTime();

} // namespace

#endif
