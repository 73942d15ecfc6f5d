// The real playback device over SDL: what the device thread plays, captured with SDL's disk
// driver, and the failure to open a device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/clock.h"
#include "platform/audio/audio.h"

namespace {

// Waits up to timeoutMs for the condition, checking every few milliseconds.
template <class Condition> bool WaitFor(Condition condition, int timeoutMs) {
    const std::int32_t start = MillisecondClock();
    while (!condition()) {
        if (MillisecondClock() - start > timeoutMs)
            return false;
        SleepMs(5);
    }
    return true;
}

// Each test starts without a device: the layer keeps one device for the process, and a device
// left open by an earlier test (one without output, say) would make InitAudioDevice keep it.
class AudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { CloseAnyDevice(); }
    void TearDown() override {
        CloseAnyDevice();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    static void CloseAnyDevice() {
        testing::internal::CaptureStdout();
        CloseAudioDevice();
        testing::internal::GetCapturedStdout();
    }
};

TEST_F(AudioDeviceTest, TheDeviceThreadPlaysTheBlocksInStereoAtTheMasterVolume) {
    const std::string capture = testing::TempDir() + "oravine_audio_device_test.raw";
    std::remove(capture.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    InitAudioDevice();
    AudioStream stream = InitAudioStream(44100, 32, 1);
    std::vector<float> a(2048), b(2048);
    for (int i = 0; i < 2048; ++i) {
        a[static_cast<std::size_t>(i)] = 0.25f + static_cast<float>(i) / 16384.0f;
        b[static_cast<std::size_t>(i)] = -0.25f - static_cast<float>(i) / 16384.0f;
    }
    UpdateAudioStream(stream, a.data(), 2048);
    UpdateAudioStream(stream, b.data(), 2048);
    SetMasterVolume(0.5f);
    PlayAudioStream(stream);
    ASSERT_TRUE(WaitFor([&] { return IsAudioStreamProcessed(stream); }, 3000));
    // The second block lasts about 46 ms; leave it time to be written out, then some silence.
    SleepMs(300);
    testing::internal::CaptureStdout();
    CloseAudioDevice();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "AUDIO: Device closed\n");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(capture, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> frames(bytes.size() / sizeof(float));
    std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(float));
    std::size_t start = 0;
    while (start < frames.size() && frames[start] == 0.0f)
        ++start;
    ASSERT_EQ(start % 2, 0u) << "the first sound is a left sample";
    ASSERT_GE(frames.size(), start + 2 * 4096 + 2) << "captured " << frames.size() << " floats";
    for (std::size_t i = 0; i < 4096; ++i) {
        const float want = (i < 2048 ? a[i] : b[i - 2048]) * 0.5f;
        ASSERT_EQ(frames[start + 2 * i], want) << "left, frame " << i;
        ASSERT_EQ(frames[start + 2 * i + 1], want) << "right, frame " << i;
    }
    // Both halves played and not refilled: silence, not the old blocks again.
    EXPECT_EQ(frames[start + 2 * 4096], 0.0f);
    EXPECT_EQ(frames.back(), 0.0f);
    std::remove(capture.c_str());
}

TEST_F(AudioDeviceTest, NoUsableDriverEndsTheProgramWithCode1) {
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "nonexistent", 1);
            std::fflush(stdout);
            dup2(2, 1);
            InitAudioDevice();
        },
        testing::ExitedWithCode(1), "^ERROR: Failed to initialize audio context\n$");
}

TEST_F(AudioDeviceTest, ClosingWithoutADeviceSaysSo) {
    InitAudioDeviceWithoutOutput(1024);
    CloseAudioDevice();
    testing::internal::CaptureStdout();
    CloseAudioDevice();
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("WARNING: ", 0), 0u);
}

} // namespace
