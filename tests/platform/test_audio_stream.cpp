// The output stream's two halves, the consumed flags and the mixing, on a device without output
// whose samples the tests pull with MixAudio.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/audio/audio.h"

namespace {

// A block whose every value tells where it came from: block id and index.
std::vector<float> Block(int id, int frames = 2048) {
    // Each value is id + i/4096, exact in float and below id + 1 for i < 4096, so a played value
    // names its block and frame and can be compared with ASSERT_EQ.
    std::vector<float> b(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<float>(id) + static_cast<float>(i) / 4096.0f;
    return b;
}

// Each test starts on a device without output, period 1024, with one 44100 Hz mono stream already
// playing; TearDown reopens such a device instead of leaving one behind.
class AudioStreamTest : public ::testing::Test {
  protected:
    // A test calls Open again to start over with another period; stream then refers to the new
    // stream.
    void Open(int periodFrames) {
        InitAudioDeviceWithoutOutput(periodFrames);
        stream = InitAudioStream(44100, 32, 1);
        PlayAudioStream(stream);
    }
    void SetUp() override { Open(1024); }
    void TearDown() override { InitAudioDeviceWithoutOutput(1024); }

    // The left channel of the next frames; checks that the right channel is the same.
    std::vector<float> Pull(int frames) {
        std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
        // MixAudio writes interleaved left, right frames, so the buffer holds 2 * frames floats.
        MixAudio(stereo.data(), frames);
        std::vector<float> left(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            left[static_cast<std::size_t>(i)] = stereo[2 * static_cast<std::size_t>(i)];
            EXPECT_EQ(stereo[2 * static_cast<std::size_t>(i) + 1],
                      left[static_cast<std::size_t>(i)])
                << "frame " << i;
        }
        return left;
    }
    void Write(const std::vector<float>& block) {
        UpdateAudioStream(stream, block.data(), static_cast<int>(block.size()));
    }
    // ASSERT failures here return from this helper only, after reporting the first wrong frame.
    static void ExpectBlock(const std::vector<float>& got, std::size_t from,
                            const std::vector<float>& want, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_GE(got.size(), from + want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(got[from + i], want[i]) << "frame " << from + i;
    }
    static void ExpectSilence(const std::vector<float>& got, std::size_t from, std::size_t count,
                              const char* what) {
        SCOPED_TRACE(what);
        ASSERT_GE(got.size(), from + count);
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(got[from + i], 0.0f) << "frame " << from + i;
    }

    AudioStream stream;
};

// Before any write, both halves count as consumed; 5000 frames span more than the two 2048-frame
// halves and are all zero.
TEST_F(AudioStreamTest, BothHalvesStartConsumedAndPlaySilence) {
    EXPECT_TRUE(IsAudioStreamProcessed(stream));
    ExpectSilence(Pull(5000), 0, 5000, "nothing written yet");
    EXPECT_TRUE(IsAudioStreamProcessed(stream));
}

TEST_F(AudioStreamTest, RefillsGoToTheConsumedHalfAndPlayInTurn) {
    const auto a = Block(1), b = Block(2), c = Block(3), d = Block(4);
    Write(a); // both consumed: the first half
    EXPECT_TRUE(IsAudioStreamProcessed(stream));
    Write(b); // the second half
    EXPECT_FALSE(IsAudioStreamProcessed(stream));

    // After 2048 frames the first half is consumed again while b still waits in the second.
    auto got = Pull(2048);
    ExpectBlock(got, 0, a, "first half");
    EXPECT_TRUE(IsAudioStreamProcessed(stream));
    Write(c); // into the first half while the second plays
    EXPECT_FALSE(IsAudioStreamProcessed(stream));

    // Pulled in pieces that straddle the halves.
    std::vector<float> joined;
    // The pieces add up to 4096 frames, b then c, and the half boundary at 2048 falls inside the
    // third piece, so one MixAudio call reads across both halves.
    for (int piece : {1000, 1000, 1000, 1096}) {
        const auto part = Pull(piece);
        joined.insert(joined.end(), part.begin(), part.end());
        if (joined.size() == 3000) {
            // Half-way through c: b's half is consumed again.
            Write(d);
        }
    }
    ExpectBlock(joined, 0, b, "second half");
    ExpectBlock(joined, 2048, c, "first half again");
    ExpectBlock(Pull(2048), 0, d, "second half again");
}

TEST_F(AudioStreamTest, AWriteWithNoConsumedHalfIsRefused) {
    const auto a = Block(1), b = Block(2), c = Block(3);
    Write(a);
    Write(b);
    testing::internal::CaptureStdout();
    // Both halves hold unplayed blocks, so c is dropped with a warning, and a and b play
    // unchanged.
    Write(c);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("WARNING: ", 0), 0u) << out;
    auto got = Pull(4096);
    ExpectBlock(got, 0, a, "first half kept");
    ExpectBlock(got, 2048, b, "second half kept");
}

// A half that has been played is never played again: the device waits at it in silence and
// resumes at the first half with the next block.
TEST_F(AudioStreamTest, AConsumedHalfPlaysSilenceUntilRefilled) {
    const auto a = Block(1), b = Block(2), c = Block(3);
    Write(a);
    Write(b);
    Pull(4096);
    ExpectSilence(Pull(3000), 0, 3000, "both halves played, none refilled");
    Write(c);
    ExpectBlock(Pull(2048), 0, c, "refill after running dry");

    // Running dry half-way: only a was written, the second half stays consumed.
    Open(1024);
    Write(a);
    // 3000 frames are a's 2048 followed by 952 frames of the unfilled second half.
    auto got = Pull(3000);
    ExpectBlock(got, 0, a, "only block");
    ExpectSilence(got, 2048, 952, "second half never filled");
    EXPECT_TRUE(IsAudioStreamProcessed(stream));
    Write(b); // both consumed again: first half, played from its start
    ExpectBlock(Pull(2048), 0, b, "resumes at the first half");
}

TEST_F(AudioStreamTest, AHalfLongerThanTheBlockIsPaddedWithZeros) {
    Open(3000); // halves of max(2048, 3000) frames
    const auto a = Block(1), b = Block(2);
    Write(a);
    Write(b);
    auto got = Pull(6000);
    ExpectBlock(got, 0, a, "first half");
    // Each 3000-frame half holds 2048 block frames then 952 zeros, so b starts at frame 3000 and
    // its padding at 5048.
    ExpectSilence(got, 2048, 952, "padding of the first half");
    ExpectBlock(got, 3000, b, "second half");
    ExpectSilence(got, 5048, 952, "padding of the second half");
}

TEST_F(AudioStreamTest, AShortPeriodStillGivesHalvesOf2048) {
    Open(256);
    const auto a = Block(1);
    Write(a);
    // One block fills one half, and the other is still consumed, so the stream still counts as
    // processed.
    EXPECT_TRUE(IsAudioStreamProcessed(stream));
    auto got = Pull(2048 + 100);
    ExpectBlock(got, 0, a, "one block fills a half");
    ExpectSilence(got, 2048, 100, "second half");
}

TEST_F(AudioStreamTest, AStreamNotPlayingGivesSilenceAndStaysFilled) {
    // The stream is never played here: the written block is kept, MixAudio gives zeros, and once
    // playing, a comes out from its start.
    InitAudioDeviceWithoutOutput(1024);
    stream = InitAudioStream(44100, 32, 1);
    const auto a = Block(1);
    Write(a);
    ExpectSilence(Pull(2048), 0, 2048, "before PlayAudioStream");
    PlayAudioStream(stream);
    ExpectBlock(Pull(2048), 0, a, "after PlayAudioStream");
}

TEST_F(AudioStreamTest, MasterVolumeIsLimitedAndScalesBothChannels) {
    struct Case {
        float set;
        float factor;
    };
    // The factor is the gain expected: the set volume clamped to [0, 1], with NaN giving 0. 0.625
    // is 5/8, so every product is exact in float.
    const Case cases[] = {{0.75f, 0.75f},
                          {0.5f, 0.5f},
                          {0.0f, 0.0f},
                          {1.0f, 1.0f},
                          {2.0f, 1.0f},
                          {-0.5f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    const std::vector<float> block(2048, 0.625f);
    // Each pass writes one block and then pulls 2048 frames, so every write finds a consumed half.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SetMasterVolume(" << c.set << ")");
        SetMasterVolume(c.set);
        Write(block);
        const auto got = Pull(2048); // also checks right == left
        EXPECT_EQ(got[0], 0.625f * c.factor);
        EXPECT_EQ(got[2047], 0.625f * c.factor);
    }
}

TEST_F(AudioStreamTest, NonFiniteSamplesReachTheDeviceAsZero) {
    std::vector<float> block(2048, 0.25f);
    // The three non-finite values must come out as 0, while their finite neighbours show that the
    // 0.5 volume is still applied: 0.25 × 0.5 = 0.125.
    block[1] = std::numeric_limits<float>::quiet_NaN();
    block[2] = std::numeric_limits<float>::infinity();
    block[3] = -std::numeric_limits<float>::infinity();
    SetMasterVolume(0.5f);
    Write(block);
    const auto got = Pull(2048);
    EXPECT_EQ(got[0], 0.125f);
    EXPECT_EQ(got[1], 0.0f);
    EXPECT_EQ(got[2], 0.0f);
    EXPECT_EQ(got[3], 0.0f);
    EXPECT_EQ(got[4], 0.125f);
}

TEST(AudioStreamCreationTest, AStreamWithoutDeviceEndsTheProgram) {
    // Stdout is flushed and then sent to stderr, so the death-test pattern sees both the close
    // message and the error from making a stream with no device open.
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(2, 1);
            InitAudioDeviceWithoutOutput(1024);
            CloseAudioDevice();
            InitAudioStream(44100, 32, 1);
        },
        testing::ExitedWithCode(1), "^AUDIO: Device closed\nERROR: ");
}

} // namespace
