// The sample chain and the stream pump: NextSample makes the source signal, tSoundStreamRL runs
// it through the current unit and hands each block of 2048 samples to the output stream.
#pragma once

#include <array>
#include <cstdint>

#include "platform/audio/audio.h"

class tSoundStreamRL {
  public:
    static constexpr int BUFFERSIZE = 2048;

    AudioStream mystream;
    // The latest block, already scaled by the output factor 0.5; the scope draws it.
    std::array<float, BUFFERSIZE> a_writebuff{};
    float* writeBuf = nullptr;
    // Index of the sample being made within the current refill.
    std::int64_t c = 0;

    // Creates the output stream: the audio device must be open.
    tSoundStreamRL();
    virtual ~tSoundStreamRL() = default;
    // writeBuf points into this object, so it is never copied.
    tSoundStreamRL(const tSoundStreamRL&) = delete;
    tSoundStreamRL& operator=(const tSoundStreamRL&) = delete;

    // Loads the music loop, starts the stream, master volume 0.75.
    virtual void Init();
    // Renders one block when the device has consumed half of the stream.
    virtual void Update();
    // MusicSamples from "data\muzak.ogg"; empty when it cannot be loaded.
    virtual void LoadMusic();
};

// One sample of the source: oscillator or music loop, clip function, volume.
float NextSample();

// The state of NextSample, kept for the whole run and never reset (tests set it).
inline float OscPhase = 0.0f;
// Music samples taken so far, kept reduced modulo the loop length.
inline std::int32_t MusicPos = 0;
