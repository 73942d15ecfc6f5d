// Loading sound files: OGG Vorbis decoded with libvorbisfile to 16-bit samples, and their
// conversion to floats.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/text.h"
#include "platform/audio/audio.h"
#include "platform/fs/files.h"
#include "platform/fs/regular_file.h"

namespace {

// The most samples a sound may decode to: as the floats that are played, they take at most
// kMaxDecodedBytes, and the decode's 16-bit values half that.
constexpr std::uint64_t kMaxSamples = kMaxDecodedBytes / sizeof(float);

// A reported length times the channels can pass 64 bits: frames are 63 bits, channels 8.
std::string TooLarge(unsigned __int128 samples) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(samples % 10)));
        samples /= 10;
    } while (samples != 0);
    return ": too large (" + digits + " samples)";
}

// The 16-bit values of the whole stream, interleaved; what the warning adds at a decoding error
// ("" when the decoder gives no reason) or for a stream of more than kMaxSamples values. Throws
// std::bad_alloc when they need more memory than there is.
std::optional<std::string> DecodeValues(OggVorbis_File& vf, int channels,
                                        std::vector<short>& data) {
    // The length the stream reports is refused before any room is made for it; a stream that
    // decodes to more than it reports is stopped at the limit all the same.
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (frames > 0) {
        const auto perFrame = static_cast<std::uint64_t>(channels);
        const auto reported = static_cast<std::uint64_t>(frames);
        if (reported > kMaxSamples / perFrame)
            return TooLarge(static_cast<unsigned __int128>(reported) * perFrame);
        data.reserve(static_cast<std::size_t>(reported * perFrame));
    }
    constexpr int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    short chunk[4096];
    int section = 0;
    for (;;) {
        const long bytes =
            ov_read(&vf, reinterpret_cast<char*>(chunk), sizeof chunk, bigEndian, 2, 1, &section);
        if (bytes == 0)
            return std::nullopt;
        if (bytes == OV_HOLE) // a gap in the data; decoding goes on after it
            continue;
        if (bytes < 0)
            return "";
        const auto values = static_cast<std::size_t>(bytes) / sizeof(short);
        if (data.size() + values > kMaxSamples)
            return TooLarge(data.size() + values);
        data.insert(data.end(), chunk, chunk + values);
    }
}

// The file stays ours: the decoder reads it through stdio and leaves the closing to the caller.
Wave DecodeOgg(std::FILE* file, const std::string& path) {
    const std::string failed = "WARNING: AUDIO: Failed to decode OGG file \"" + path + "\"";
    OggVorbis_File vf;
    if (ov_open_callbacks(file, &vf, nullptr, 0, OV_CALLBACKS_NOCLOSE) != 0) {
        PrintLine(failed);
        return {};
    }
    const vorbis_info* info = ov_info(&vf, -1);
    auto data = std::make_shared<std::vector<short>>();
    std::optional<std::string> failure; // what the warning adds; empty: decoded
    try {
        failure = DecodeValues(vf, info->channels, *data);
    } catch (const std::bad_alloc&) {
        failure = ": not enough memory";
    }
    if (failure) {
        ov_clear(&vf);
        PrintLine(failed + *failure);
        return {};
    }
    Wave wave;
    wave.sampleCount = static_cast<unsigned>(data->size());
    wave.sampleRate = static_cast<unsigned>(info->rate);
    wave.sampleSize = 16;
    wave.channels = static_cast<unsigned>(info->channels);
    wave.data = std::move(data);
    ov_clear(&vf);
    return wave;
}

} // namespace

Wave LoadWave(const char* path) {
    const std::string name = NormalisePath(path);
    const OpenedFile file = OpenRegularFile(name);
    if (!file) {
        PrintLine("WARNING: AUDIO: Failed to open file \"" + name + "\"");
        return {};
    }
    if (StringToLower(StringRight(name, 4)) != ".ogg") {
        PrintLine("WARNING: AUDIO: File format not supported \"" + name + "\"");
        return {};
    }
    return DecodeOgg(file.stream.get(), name);
}

std::vector<float> GetWaveData(const Wave& wave) {
    std::vector<float> samples;
    if (!wave.data)
        return samples;
    const std::size_t count = std::min<std::size_t>(wave.sampleCount, wave.data->size());
    try {
        samples.resize(count);
    } catch (const std::bad_alloc&) {
        PrintLine("WARNING: AUDIO: Failed to convert " + std::to_string(count) +
                  " samples: not enough memory");
        return {};
    }
    // 1/32768, a power of two: every 16-bit value converts exactly, into -1..1.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<float>((*wave.data)[i]) * (1.0f / 32768.0f);
    return samples;
}
