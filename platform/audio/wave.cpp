// Loading sound files: OGG Vorbis decoded with libvorbisfile to 16-bit samples, and their
// conversion to floats.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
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

// The 16-bit values of the whole stream, interleaved; false at a decoding error. Throws
// std::bad_alloc when they need more memory than there is.
bool DecodeValues(OggVorbis_File& vf, int channels, std::vector<short>& data) {
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (frames > 0)
        data.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    constexpr int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    short chunk[4096];
    int section = 0;
    for (;;) {
        const long bytes =
            ov_read(&vf, reinterpret_cast<char*>(chunk), sizeof chunk, bigEndian, 2, 1, &section);
        if (bytes == 0)
            return true;
        if (bytes == OV_HOLE) // a gap in the data; decoding goes on after it
            continue;
        if (bytes < 0)
            return false;
        data.insert(data.end(), chunk, chunk + bytes / static_cast<long>(sizeof(short)));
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
        if (!DecodeValues(vf, info->channels, *data))
            failure = "";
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
    const FileStream file = OpenRegularFile(name);
    if (!file) {
        PrintLine("WARNING: AUDIO: Failed to open file \"" + name + "\"");
        return {};
    }
    if (StringToLower(StringRight(name, 4)) != ".ogg") {
        PrintLine("WARNING: AUDIO: File format not supported \"" + name + "\"");
        return {};
    }
    return DecodeOgg(file.get(), name);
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
