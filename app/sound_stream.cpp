// The sample chain and the stream pump. Every rounding point to 32 bits below is part of the
// sound: the block must come out the same bit for bit.
#include "app/sound_stream.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <typeinfo>

#include "app/globals.h"
#include "app/hard_clip_float.h"
#include "app/spectrum.h"
#include "units/filter_dc.h"

namespace {
// 2 pi / 44100: the phase step per hertz.
constexpr double kPhasePerHertz = 0.00014247585730565955;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
} // namespace

namespace {

inline float MakeSample() {
    OscPhase = static_cast<float>(static_cast<double>(OscPhase) +
                                  static_cast<double>(OscFreq) * kPhasePerHertz);
    if (static_cast<double>(OscPhase) > kPi)
        OscPhase = static_cast<float>(static_cast<double>(OscPhase) - kTwoPi);

    float s;
    if (G::PlayMusic != 0) {
        // The music is not hard-clipped here: the clip function may see up to about +-1.25.
        const auto length = static_cast<std::int32_t>(MusicSamples.size());
        if (length == 0) {
            s = 0.0f;
        } else {
            const std::int32_t index = MusicPos % length;
            s = 1.25f * MusicSamples[static_cast<std::size_t>(index)];
            MusicPos = index + 1 == length ? 0 : index + 1;
        }
    } else {
        s = ChainHardClip(OscFunction(OscPhase, OscFreq));
    }
    const float y = ClipFunction(s) * G::Vol;
    return ChainHardClip(y);
}

} // namespace

float NextSample() {
    return MakeSample();
}

tSoundStreamRL::tSoundStreamRL()
    : mystream(InitAudioStream(44100, 32, 1)), writeBuf(a_writebuff.data()) {}

void tSoundStreamRL::Init() {
    LoadMusic();
    PlayAudioStream(mystream);
    SetMasterVolume(0.75f);
}

void tSoundStreamRL::LoadMusic() {
    // The samples are taken over, not copied: a long loop may leave no memory for a copy.
    MusicSamples = GetWaveData(LoadWave("data\\muzak.ogg"));
}

void tSoundStreamRL::Update() {
    if (!IsAudioStreamProcessed(mystream))
        return;
    SetMasterVolume(MuteOn != 0 ? 0.0f : 0.5f);
    // A constant: the test below is then a mask, not a 64-bit division per sample.
    constexpr auto specLength = static_cast<std::int64_t>(std::tuple_size_v<decltype(SpecBuffer)>);
    // Held for the block: no unit replaces them while it runs. The DC filter is always a
    // tFilterDC1, so its Process is called directly, where it can be inlined.
    const std::shared_ptr<tFilter> unit = CurrentFilter;
    const std::shared_ptr<tFilter> dc = DCFilter;
    auto* const dc1 =
        dc && typeid(*dc) == typeid(tFilterDC1) ? static_cast<tFilterDC1*>(dc.get()) : nullptr;
    c = 0;
    for (int i = 0; i < BUFFERSIZE; ++i) {
        float x = MakeSample();
        // A unit may give an infinity or NaN (a script can); the clip keeps it out of the DC
        // filter's state and out of the block.
        x = ChainHardClip(unit->Process(x));
        if (G::useDCf != 0)
            x = ChainHardClip(dc1 ? dc1->tFilterDC1::Process(x) : dc->Process(x));
        a_writebuff[static_cast<std::size_t>(i)] = x * 0.5f;
        // Only at i = 0: the analysis sees the new first sample and the rest of the last block.
        if (c % specLength == 0) {
            std::copy(a_writebuff.begin(), a_writebuff.end(), SpecBuffer.begin());
            AnalyseSpectrum(SpecBuffer.data(), static_cast<int>(SpecBuffer.size()));
        }
        ++c;
    }
    UpdateAudioStream(mystream, writeBuf, BUFFERSIZE);
}
