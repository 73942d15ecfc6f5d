// The sample chain and the stream pump against a device without output: the rounding points of
// every block, the phase wrap, the music loop, the analysed block and the master volume.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "app/lua_filter.h"
#include "app/sound_stream.h"
#include "app/spectrum.h"
#include "platform/script/script.h"
#include "units/clips.h"
#include "units/fast_sin.h"
#include "units/filter_dc.h"
#include "units/oscillators.h"

namespace {

constexpr int kBlock = tSoundStreamRL::BUFFERSIZE;

bool SameBits(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return x == y;
}

// The chain written out step by step from its description, with its own units, to check the
// program's blocks bit for bit.
struct ReferenceChain {
    float phase = 0.0f;
    std::int64_t musicTaken = 0;
    std::shared_ptr<tFilter> unit;
    std::shared_ptr<tFilter> dc;

    float Source() {
        phase = static_cast<float>(static_cast<double>(phase) +
                                   static_cast<double>(OscFreq) * 0.00014247585730565955);
        if (static_cast<double>(phase) > 3.141592653589793)
            phase = static_cast<float>(static_cast<double>(phase) - 6.283185307179586);
        float s;
        if (G::PlayMusic != 0) {
            const auto n = static_cast<std::int64_t>(MusicSamples.size());
            s = 1.25f * MusicSamples[static_cast<std::size_t>(musicTaken++ % n)];
        } else {
            s = static_cast<float>(HardClip(static_cast<double>(OscFunction(phase, OscFreq))));
        }
        const float y = ClipFunction(s) * G::Vol;
        return static_cast<float>(HardClip(static_cast<double>(y)));
    }
    std::vector<float> Block() {
        std::vector<float> out(kBlock);
        for (float& v : out) {
            float x = Source();
            x = static_cast<float>(HardClip(static_cast<double>(unit->Process(x))));
            if (G::useDCf != 0)
                x = static_cast<float>(HardClip(static_cast<double>(dc->Process(x))));
            v = x * 0.5f;
        }
        return out;
    }
};

std::shared_ptr<tFilter> StartUpUnit() {
    auto unit = std::make_shared<tFilterDC2>();
    unit->Init(0.5f, 0.1f);
    return unit;
}

// Puts the chain in the state the first control pass leaves (naive saw at 1,220 Hz, volume
// 0.5, the start-up unit, DC filter on, not muted) and restores the program's start values.
class SoundStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitAudioDeviceWithoutOutput(1024);
        OscPhase = 0.0f;
        MusicPos = 0;
        OscFreq = 1220.0f;
        OscFunction = OscSawNaive;
        ClipFunction = ClipNone;
        G::Vol = 0.5f;
        G::PlayMusic = 0;
        G::useDCf = 1;
        G::Windowfft = 1;
        MuteOn = 0;
        CurrentFilter = StartUpUnit();
        DCFilter = std::make_shared<tFilterDC1>();
        SpecBuffer.fill(0.0f);
        MusicSamples.clear();
    }
    void TearDown() override {
        stream.reset();
        InitAudioDeviceWithoutOutput(1024);
        OscPhase = 0.0f;
        MusicPos = 0;
        OscFreq = 80.0f;
        OscFunction = nullptr;
        ClipFunction = nullptr;
        G::Vol = 0.0f;
        G::PlayMusic = 0;
        G::useDCf = 0;
        MuteOn = 1;
        CurrentFilter.reset();
        DCFilter.reset();
        SpecBuffer.fill(0.0f);
        MusicSamples.clear();
    }

    // A stream that plays, as Init leaves it, without loading the music.
    void MakeStream() {
        stream = std::make_unique<tSoundStreamRL>();
        PlayAudioStream(stream->mystream);
    }
    ReferenceChain Reference() const {
        ReferenceChain ref;
        ref.unit = StartUpUnit();
        ref.dc = std::make_shared<tFilterDC1>();
        return ref;
    }
    // The left channel of what the device plays next (the right one is the same).
    static std::vector<float> Pull(int frames) {
        std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
        MixAudio(stereo.data(), frames);
        std::vector<float> left(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i)
            left[static_cast<std::size_t>(i)] = stereo[2 * static_cast<std::size_t>(i)];
        return left;
    }
    std::vector<float> Written() const {
        return std::vector<float>(stream->a_writebuff.begin(), stream->a_writebuff.end());
    }
    static void ExpectSameBlock(const std::vector<float>& got, const std::vector<float>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_TRUE(SameBits(got[i], want[i]))
                << "sample " << i << ": got " << got[i] << ", want " << want[i];
    }

    std::unique_ptr<tSoundStreamRL> stream;
};

TEST_F(SoundStreamTest, BlocksFollowTheChainBitForBit) {
    struct Case {
        const char* name;
        float freq;
        OscFunctionRef osc;
        ClipFunctionRef clip;
        float vol;
        std::int32_t useDC;
        std::int32_t music;
    };
    const Case cases[] = {
        {"first control pass: naive saw 1220 Hz", 1220.0f, OscSawNaive, ClipNone, 0.5f, 1, 0},
        {"band-limited saw 20 Hz, soft tanh, DC off", 20.0f, OscSawBL, ClipSoftTanh, 0.7f, 0, 0},
        {"sine 11020 Hz at full volume", 11020.0f, OscSin, ClipNone, 1.0f, 1, 0},
        {"music loop, soft sine clip", 440.0f, OscSawNaive, ClipSoftSine, 0.9f, 1, 1},
        {"music loop, no clip, loud", 440.0f, OscSawNaive, ClipNone, 0.83f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        OscFreq = c.freq;
        OscFunction = c.osc;
        ClipFunction = c.clip;
        G::Vol = c.vol;
        G::useDCf = c.useDC;
        G::PlayMusic = c.music;
        // A loop of 1000 values up to +-0.96: shorter than a block, so every block wraps it.
        MusicSamples.resize(1000);
        for (std::size_t i = 0; i < MusicSamples.size(); ++i)
            MusicSamples[i] = static_cast<float>(0.96 * std::sin(0.0377 * static_cast<double>(i)));
        MakeStream();
        ReferenceChain ref = Reference();
        for (int refill = 0; refill < 3; ++refill) {
            SCOPED_TRACE(testing::Message() << "refill " << refill);
            stream->Update();
            EXPECT_EQ(stream->c, kBlock);
            const std::vector<float> want = ref.Block();
            ExpectSameBlock(Written(), want);
            // Not muted: the device plays the block times the master volume 0.5.
            const std::vector<float> played = Pull(kBlock);
            for (int i = 0; i < kBlock; i += 97)
                ASSERT_EQ(played[static_cast<std::size_t>(i)],
                          want[static_cast<std::size_t>(i)] * 0.5f)
                    << "played sample " << i;
        }
        EXPECT_EQ(OscPhase, ref.phase);
    }
}

TEST_F(SoundStreamTest, PhaseAt1220HzFirstWrapsAtThe19thSample) {
    float previous = OscPhase;
    std::vector<int> wraps;
    for (int n = 1; n <= 2048; ++n) {
        NextSample();
        ASSERT_LE(std::fabs(static_cast<double>(OscPhase)), 3.141592653589793 + 1e-6) << n;
        if (OscPhase < previous)
            wraps.push_back(n);
        previous = OscPhase;
    }
    ASSERT_FALSE(wraps.empty());
    EXPECT_EQ(wraps.front(), 19);
    for (std::size_t i = 1; i < wraps.size(); ++i) {
        const int gap = wraps[i] - wraps[i - 1];
        EXPECT_TRUE(gap == 36 || gap == 37) << "wrap " << i << " after " << gap << " samples";
    }
}

TEST_F(SoundStreamTest, SourceClipsTheOscillatorButNotTheMusic) {
    G::Vol = 1.0f;
    ClipFunction = [](float x) { return x * 0.5f; };
    OscFunction = [](float, float) { return 3.0f; };
    EXPECT_EQ(NextSample(), 0.5f) << "oscillator hard-clipped to 1 before the clip function";
    G::PlayMusic = 1;
    MusicSamples = {0.96f, -0.96f};
    EXPECT_EQ(NextSample(), (1.25f * 0.96f) * 0.5f) << "music times 1.25 reaches the clip";
    EXPECT_EQ(NextSample(), (1.25f * -0.96f) * 0.5f);
    // With clip None the final hard clip limits it.
    ClipFunction = ClipNone;
    EXPECT_EQ(NextSample(), 1.0f);
}

// The source's two clip points: after the oscillator and after clip function times volume.
TEST_F(SoundStreamTest, SourceClipsTurnInfinitiesIntoOneAndNaNIntoZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    static float sourceValue;
    G::Vol = 1.0f;
    OscFunction = [](float, float) { return sourceValue; };
    const struct {
        float value;
        float expected;
    } cases[] = {{inf, 1.0f}, {-inf, -1.0f}, {nan, 0.0f}, {-nan, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        sourceValue = c.value;
        ClipFunction = [](float x) { return x * 0.5f; };
        EXPECT_EQ(NextSample(), c.expected * 0.5f) << "from the oscillator";
        ClipFunction = [](float) { return sourceValue; };
        EXPECT_EQ(NextSample(), c.expected) << "from the clip function";
    }
}

TEST_F(SoundStreamTest, MusicLoopRepeatsWithoutAGapAndResumesWhereItStopped) {
    G::Vol = 1.0f;
    G::PlayMusic = 1;
    MusicSamples = {0.1f, -0.2f, 0.3f, 0.4f, -0.5f};
    const auto value = [](int index) {
        return static_cast<float>(HardClip(1.25f * MusicSamples[static_cast<std::size_t>(index)]));
    };
    for (int n = 0; n < 12; ++n)
        ASSERT_EQ(NextSample(), value(n % 5)) << "music sample " << n;
    EXPECT_EQ(MusicPos, 2);

    // An oscillator in between: the music waits, the phase runs on as in a plain oscillator run.
    G::PlayMusic = 0;
    const float phaseBefore = OscPhase;
    for (int n = 0; n < 7; ++n)
        NextSample();
    EXPECT_EQ(MusicPos, 2);
    G::PlayMusic = 1;
    EXPECT_EQ(NextSample(), value(2));
    EXPECT_EQ(NextSample(), value(3));

    float phase = phaseBefore;
    for (int n = 0; n < 9; ++n) {
        phase = static_cast<float>(static_cast<double>(phase) +
                                   static_cast<double>(OscFreq) * 0.00014247585730565955);
        if (static_cast<double>(phase) > 3.141592653589793)
            phase = static_cast<float>(static_cast<double>(phase) - 6.283185307179586);
    }
    EXPECT_EQ(OscPhase, phase) << "the phase advances while the music plays";
}

TEST_F(SoundStreamTest, MusicPositionStaysInsideTheLoopPastTheLargestCount) {
    G::Vol = 1.0f;
    G::PlayMusic = 1;
    MusicSamples = {0.1f, -0.2f, 0.3f, 0.4f, -0.5f};
    MusicPos = std::numeric_limits<std::int32_t>::max(); // 2147483647 mod 5 = 2
    for (int n = 0; n < 11; ++n) {
        const int index = (2 + n) % 5;
        ASSERT_EQ(NextSample(), static_cast<float>(HardClip(
                                    1.25f * MusicSamples[static_cast<std::size_t>(index)])))
            << "music sample " << n;
        ASSERT_GE(MusicPos, 0);
        ASSERT_LT(MusicPos, 5);
    }
}

TEST_F(SoundStreamTest, WithoutMusicTheMusicSourceGivesSilence) {
    G::Vol = 1.0f;
    G::PlayMusic = 1;
    MusicPos = 3;
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(NextSample(), 0.0f);
    EXPECT_EQ(MusicPos, 3);
    EXPECT_NE(OscPhase, 0.0f);
}

// The analysis carries a little state from one transform to the next (the FFT reads a cell the
// previous transform left), so each expected block is analysed twice beforehand: the program's
// analysis of the right block and the check's own then start from the same state.
std::vector<float> AnalysedFromSameState(const std::vector<float>& input,
                                         const std::function<void()>& programAnalysis) {
    for (int prime = 0; prime < 2; ++prime) {
        std::vector<float> copy = input;
        AnalyseSpectrum(copy.data(), kBlock);
    }
    programAnalysis();
    std::vector<float> want = input;
    AnalyseSpectrum(want.data(), kBlock);
    return want;
}

TEST_F(SoundStreamTest, AnalysisSeesTheNewFirstSampleAndTheRestOfTheLastBlock) {
    MakeStream();
    EXPECT_EQ(stream->writeBuf, stream->a_writebuff.data());
    for (float v : stream->a_writebuff)
        ASSERT_EQ(v, 0.0f);
    ReferenceChain ref = Reference();
    const std::vector<float> first = ref.Block();
    const std::vector<float> second = ref.Block();

    // The very first block: one new sample, then the zeros of the empty buffer.
    std::vector<float> input(kBlock, 0.0f);
    input[0] = first[0];
    std::vector<float> want = AnalysedFromSameState(input, [&] { stream->Update(); });
    ExpectSameBlock(Written(), first);
    ExpectSameBlock(std::vector<float>(SpecBuffer.begin(), SpecBuffer.end()), want);

    Pull(kBlock);
    input = first;
    input[0] = second[0];
    want = AnalysedFromSameState(input, [&] { stream->Update(); });
    ExpectSameBlock(Written(), second);
    ExpectSameBlock(std::vector<float>(SpecBuffer.begin(), SpecBuffer.end()), want);
}

TEST_F(SoundStreamTest, MuteSetsOnlyTheMasterVolumeAndOnlyAtARefill) {
    MuteOn = 1;
    MakeStream();
    ReferenceChain ref = Reference();
    stream->Update();
    ExpectSameBlock(Written(), ref.Block());
    for (float v : Pull(kBlock))
        ASSERT_EQ(v, 0.0f) << "muted";

    MuteOn = 0;
    stream->Update(); // first half again: the device had run dry
    const std::vector<float> second = Written();
    ExpectSameBlock(second, ref.Block());
    stream->Update(); // second half; now no half is free
    const std::vector<float> third = Written();
    ExpectSameBlock(third, ref.Block());

    // No half consumed: Update changes nothing, not even the volume.
    MuteOn = 1;
    stream->c = 5;
    stream->Update();
    EXPECT_EQ(stream->c, 5);
    ExpectSameBlock(Written(), third);
    const std::vector<float> played = Pull(kBlock);
    EXPECT_EQ(played[1], second[1] * 0.5f);
    EXPECT_NE(played[1], 0.0f);

    stream->Update(); // the first half is free: the mute takes effect
    const std::vector<float> after = Pull(2 * kBlock);
    for (float v : after)
        ASSERT_EQ(v, 0.0f) << "muted again";
}

// A unit that gives NaN: the clip behind it turns it into 0, so the block holds 0 where the
// NaN came, the DC filter behind it is fed 0 and the rest of the block stays finite.
TEST_F(SoundStreamTest, ANaNFromTheUnitBecomesZeroAtTheClipBehindIt) {
    struct NaNUnit : tFilter {
        int calls = 0;
        float Process(float x) override {
            return ++calls % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : x;
        }
    };
    // The same chain with 0 where the NaN came out.
    struct ZeroUnit : tFilter {
        int calls = 0;
        float Process(float x) override { return ++calls % 2 == 0 ? 0.0f : x; }
    };
    CurrentFilter = std::make_shared<NaNUnit>();
    MakeStream();
    ReferenceChain ref = Reference();
    ref.unit = std::make_shared<ZeroUnit>();
    for (int refill = 0; refill < 2; ++refill) {
        SCOPED_TRACE(testing::Message() << "refill " << refill);
        stream->Update();
        ExpectSameBlock(Written(), ref.Block());
        Pull(kBlock);
    }
}

// A script that hands its input back, and once a number beyond the float range: the unit gives
// +inf, the clip behind it 1, and the chain runs on exactly as if the unit had given 1 there,
// its DC filter included; the blocks after the spike are finite.
TEST_F(SoundStreamTest, AScriptSpikeBeyondTheFloatRangeIsClippedToOne) {
    constexpr int kSpikeCall = kBlock + 700;
    auto script = std::make_shared<tLuaFilter>();
    script->path = "data\\filter\\spike.lua";
    script->Class = TLuaClass::Create("calls = 0\n"
                                      "function process(x)\n"
                                      "  calls = calls + 1\n"
                                      "  if calls == " +
                                          std::to_string(kSpikeCall) +
                                          " then return 1e300 end\n"
                                          "  return x\n"
                                          "end\n",
                                      script->path);
    script->instance = TLuaObject::Create(script->Class, nullptr);
    ASSERT_NE(script->instance, nullptr);

    struct OneAtTheSpike : tFilter {
        int calls = 0;
        float Process(float x) override { return ++calls == kSpikeCall ? 1.0f : x; }
    };
    CurrentFilter = script;
    MakeStream();
    ReferenceChain ref = Reference();
    ref.unit = std::make_shared<OneAtTheSpike>();
    for (int refill = 0; refill < 3; ++refill) {
        SCOPED_TRACE(testing::Message() << "refill " << refill);
        stream->Update();
        const std::vector<float> got = Written();
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_TRUE(std::isfinite(got[i])) << "sample " << i << ": " << got[i];
        ExpectSameBlock(got, ref.Block());
        Pull(kBlock);
    }
    EXPECT_TRUE(TLuaClass::ErrMsg.empty()) << TLuaClass::ErrMsg;
}

TEST_F(SoundStreamTest, InitLoadsTheMusicLoopAndStartsAtThreeQuarterVolume) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(ORAVINE_SOURCE_DIR);
    stream = std::make_unique<tSoundStreamRL>();
    stream->Init();
    std::filesystem::current_path(before);
    const Wave wave = LoadWave(ORAVINE_SOURCE_DIR "/data/muzak.ogg");
    ASSERT_GT(wave.sampleCount, 0u);
    EXPECT_EQ(MusicSamples, GetWaveData(wave));

    const std::vector<float> block(kBlock, 0.5f);
    UpdateAudioStream(stream->mystream, block.data(), kBlock);
    EXPECT_EQ(Pull(1)[0], 0.375f);
}

TEST_F(SoundStreamTest, AMissingMusicFileLeavesTheLoopEmpty) {
    MusicSamples = {1.0f};
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(testing::TempDir());
    stream = std::make_unique<tSoundStreamRL>();
    testing::internal::CaptureStdout();
    stream->Init();
    const std::string out = testing::internal::GetCapturedStdout();
    std::filesystem::current_path(before);
    EXPECT_TRUE(MusicSamples.empty());
    EXPECT_EQ(out.rfind("WARNING: ", 0), 0u) << out;
}

} // namespace
