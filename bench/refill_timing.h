// Times refills of the stream pump as the device would ask for them, and reports how many times
// faster than real time the blocks are made (a block of 2048 samples lasts 46.4 ms).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/sound_stream.h"
#include "platform/audio/audio.h"

// Runs one Update per iteration on a device without output; the chain must be set up already.
inline void TimeRefills(benchmark::State& state) {
    tSoundStreamRL stream;
    PlayAudioStream(stream.mystream);
    std::vector<float> played(2 * tSoundStreamRL::BUFFERSIZE);
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stream.Update();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(stream.a_writebuff.data());
        const double elapsed = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        // The device's part, not timed: consume the half just written, so the next Update
        // refills.
        MixAudio(played.data(), tSoundStreamRL::BUFFERSIZE);
    }
    // Seconds of sound made per second spent in Update.
    state.counters["xRealTime"] =
        static_cast<double>(state.iterations()) * tSoundStreamRL::BUFFERSIZE / 44100.0 / seconds;
}
