// Loading sound files: OGG decoding to 16-bit values, every channel counted, the conversion to
// floats, the warnings for files that cannot be loaded (named pipes and devices among them), and
// the music loop the program ships.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/audio/audio.h"
#include "platform/fixtures/sparse_file.h"
#include "platform/fixtures/special_files.h"
#include "platform/fs/regular_file.h"

namespace {

const std::string kFixtures = std::string(ORAVINE_TEST_DIR) + "/platform/fixtures/";

int SignChanges(const std::vector<float>& v, std::size_t first, std::size_t stride) {
    int changes = 0;
    for (std::size_t i = first + stride; i < v.size(); i += stride)
        if ((v[i] < 0.0f) != (v[i - stride] < 0.0f))
            ++changes;
    return changes;
}

TEST(WaveTest, StereoFileCountsEveryValueOfEveryChannel) {
    // Made with: sox -n -r 22050 -c 2 stereo_22050.ogg synth 0.25 sine 440 sine 660
    const Wave wave = LoadWave((kFixtures + "stereo_22050.ogg").c_str());
    EXPECT_EQ(wave.channels, 2u);
    EXPECT_EQ(wave.sampleRate, 22050u);
    EXPECT_EQ(wave.sampleSize, 16u);
    EXPECT_EQ(wave.sampleCount, 2u * 5512u);
    const std::vector<float> data = GetWaveData(wave);
    ASSERT_EQ(data.size(), wave.sampleCount);
    // Interleaved: 440 Hz on the left, 660 Hz on the right, a quarter of a second each.
    EXPECT_NEAR(SignChanges(data, 0, 2), 220, 3);
    EXPECT_NEAR(SignChanges(data, 1, 2), 330, 3);
}

TEST(WaveTest, FloatsAreTheSixteenBitValuesOver32768) {
    Wave wave;
    wave.data =
        std::make_shared<std::vector<short>>(std::vector<short>{0, 16384, -32768, 32767, -1});
    wave.sampleCount = 5;
    const std::vector<float> data = GetWaveData(wave);
    const std::vector<float> want = {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f, -1.0f / 32768.0f};
    EXPECT_EQ(data, want);
}

TEST(WaveTest, FilesThatCannotBeLoadedGiveNoSamplesAndAWarning) {
    const std::string cases[] = {kFixtures + "no_such_file.ogg", kFixtures + "not_vorbis.ogg",
                                 kFixtures};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStdout();
        const Wave wave = LoadWave(path.c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(wave.sampleCount, 0u);
        EXPECT_TRUE(GetWaveData(wave).empty());
        EXPECT_EQ(out.rfind("WARNING: ", 0), 0u) << out;
    }
}

TEST(WaveTest, FilesThatAreNotRegularFilesGiveSilenceWithoutWaiting) {
    std::string dir = (std::filesystem::temp_directory_path() / "oravine_wave_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string pipe = dir + "/pipe.ogg", zero = dir + "/zero.ogg";
    ASSERT_TRUE(MakeFifo(pipe));
    ASSERT_TRUE(LinkToZeros(zero));
    for (const std::string& path : {pipe, zero}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(FinishesInTime([&] { LoadWave(path.c_str()); }));
        testing::internal::CaptureStdout();
        const Wave wave = LoadWave(path.c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(wave.sampleCount, 0u);
        EXPECT_EQ(wave.data, nullptr);
        EXPECT_EQ(out, "WARNING: AUDIO: Failed to open file \"" + path + "\"\n");
    }
    std::filesystem::remove_all(dir);
}

TEST(WaveTest, BackslashesSeparateFolders) {
    std::string path = kFixtures + "stereo_22050.ogg";
    for (char& ch : path)
        if (ch == '/')
            ch = '\\';
    EXPECT_EQ(LoadWave(path.c_str()).sampleCount, 2u * 5512u);
}

// The music loop is played as it is, mono at 44,100 Hz, and repeats without a gap: its end must
// join its start without a jump.
TEST(WaveTest, MusicLoopIsMonoAt44100AndJoinsWithoutAClick) {
    const Wave wave = LoadWave(ORAVINE_SOURCE_DIR "/data/muzak.ogg");
    EXPECT_EQ(wave.channels, 1u);
    EXPECT_EQ(wave.sampleRate, 44100u);
    EXPECT_GE(wave.sampleCount, 2u * 44100u);
    EXPECT_LE(wave.sampleCount, 10u * 44100u);
    const std::vector<float> m = GetWaveData(wave);
    ASSERT_EQ(m.size(), wave.sampleCount);
    float peak = 0.0f;
    double meanStep = 0.0;
    for (std::size_t i = 0; i < m.size(); ++i) {
        peak = std::max(peak, std::fabs(m[i]));
        if (i > 0)
            meanStep += std::fabs(m[i] - m[i - 1]);
    }
    meanStep /= static_cast<double>(m.size() - 1);
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 0.95f);
    // Both ends lie near silence, so the wrap is smaller than an ordinary step of the music.
    EXPECT_LT(std::fabs(m.front()), 0.01f);
    EXPECT_LT(std::fabs(m.back()), 0.01f);
    EXPECT_LT(std::fabs(m.front() - m.back()), meanStep);
}

TEST(WaveTest, FileTooLargeGivesSilenceAndTheOpenWarning) {
    std::string dir = (std::filesystem::temp_directory_path() / "oravine_wave_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/huge.ogg";
    ASSERT_TRUE(MakeSparseFile(path, kMaxRegularFileBytes + 1, "OggS"));
    testing::internal::CaptureStdout();
    const Wave wave = LoadWave(path.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING: AUDIO: Failed to open file \"" + path + "\"\n");
    EXPECT_EQ(wave.sampleCount, 0u);
    EXPECT_EQ(wave.data, nullptr);
    std::filesystem::remove_all(dir);
}

// The Ogg file with the granule position of its last page set to frames, so that the stream
// reports that length whatever it holds; the page's checksum made anew.
std::string WithReportedFrames(const std::string& path, std::int64_t frames) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t last = bytes.rfind("OggS");
    for (int k = 0; k < 8; ++k)
        bytes[last + 6 + k] = static_cast<char>(static_cast<std::uint64_t>(frames) >> (8 * k));
    for (int k = 0; k < 4; ++k)
        bytes[last + 22 + k] = 0;
    // Ogg's page checksum: CRC-32 of polynomial 0x04C11DB7, not reflected, starting at 0.
    std::uint32_t crc = 0;
    for (std::size_t i = last; i < bytes.size(); ++i) {
        crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int k = 0; k < 4; ++k)
        bytes[last + 22 + k] = static_cast<char>(crc >> (8 * k));
    return bytes;
}

// A sound whose samples, as the floats that are played, would take more than 256 MiB is refused
// by the length its stream reports, before room is made for them: a report of 64 Mi samples is
// decoded (the file holds far fewer), one more frame is refused, in mono and in three channels.
// The stream's first and last audio pages must differ, as the decoder takes its start from the
// first.
TEST(WaveTest, ReportedLengthBeyondTheLimitIsRefusedBeforeDecoding) {
    constexpr std::int64_t kMaxValues = kMaxDecodedBytes / sizeof(float);
    static_assert(kMaxValues == 67108864);
    const std::string mono = ORAVINE_SOURCE_DIR "/data/muzak.ogg";
    // Made with: sox -n -r 8000 -c 3 three_channels.ogg synth 3 sine 300 sine 400 sine 500
    const std::string three = kFixtures + "three_channels.ogg";
    const struct {
        const std::string& file;
        std::int64_t frames;  // reported
        std::string tooLarge; // the values the warning gives; empty: decoded
    } cases[] = {
        {mono, kMaxValues, ""},
        {mono, kMaxValues + 1, "67108865"},
        {three, kMaxValues / 3, ""},
        {three, kMaxValues / 3 + 1, "67108866"},
        // Frames times channels past 64 bits.
        {three, INT64_MAX, "27670116110564327421"},
    };
    std::string dir = (std::filesystem::temp_directory_path() / "oravine_wave_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/long.ogg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + ", " + std::to_string(c.frames) + " frames");
        std::ofstream(path, std::ios::binary) << WithReportedFrames(c.file, c.frames);
        testing::internal::CaptureStdout();
        const Wave wave = LoadWave(path.c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.tooLarge.empty()) {
            EXPECT_EQ(out, "");
            ASSERT_NE(wave.data, nullptr);
            EXPECT_GT(wave.sampleCount, 0u);
            EXPECT_EQ(wave.sampleCount, wave.data->size());
            continue;
        }
        EXPECT_EQ(wave.sampleCount, 0u);
        EXPECT_EQ(wave.data, nullptr);
        EXPECT_EQ(out, "WARNING: AUDIO: Failed to decode OGG file \"" + path + "\": too large (" +
                           c.tooLarge + " samples)\n");
    }
    std::filesystem::remove_all(dir);
}

} // namespace
