// The playback device over SDL2 audio and the looping output streams it mixes: two halves per
// stream, each flagged consumed once the device has played it, refilled by the program.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/console.h"
#include "platform/audio/audio.h"

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
// What we ask SDL for; a half of a stream holds at least one device period and at least 2048
// frames, so with this request a half holds exactly one block of the program.
constexpr int kRequestedPeriod = 1024;
constexpr int kMinHalfFrames = 2048;

struct StreamBuffer {
    int halfFrames = 0;
    std::vector<float> samples; // mono, the two halves one after the other
    bool consumed[2] = {true, true};
    bool playing = false;
    int playHalf = 0;  // the half the device reads next
    int playFrame = 0; // the frame within it
};

struct Device {
    bool open = false;
    SDL_AudioDeviceID id = 0; // 0 while open without output
    int periodFrames = 0;
    SDL_mutex* lock = nullptr;
    std::vector<std::unique_ptr<StreamBuffer>> streams;
    std::atomic<float> masterVolume{1.0f};
};

// Never destroyed: the device thread may still run while the process ends, and must not find
// its state gone.
Device& TheDevice() {
    static Device* device = new Device;
    return *device;
}

class Locked {
  public:
    Locked() : lock_(TheDevice().lock) {
        if (lock_)
            SDL_LockMutex(lock_);
    }
    ~Locked() {
        if (lock_)
            SDL_UnlockMutex(lock_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    SDL_mutex* lock_;
};

[[noreturn]] void Fail(const std::string& message) {
    PrintLine("ERROR: " + message);
    std::exit(1);
}

StreamBuffer* FindStreamLocked(const AudioStream& stream) {
    for (auto& s : TheDevice().streams)
        if (s.get() == stream.audioBuffer)
            return s.get();
    return nullptr;
}

// Adds what one stream plays next to out; a half still flagged consumed plays as silence and
// holds the stream there until it is refilled.
void MixStreamLocked(StreamBuffer& s, float* out, int frameCount, float volume) {
    int done = 0;
    while (done < frameCount && !s.consumed[s.playHalf]) {
        const float* half = s.samples.data() + static_cast<std::size_t>(s.playHalf) * s.halfFrames;
        const int n = std::min(frameCount - done, s.halfFrames - s.playFrame);
        for (int k = 0; k < n; ++k) {
            float v = half[s.playFrame + k];
            if (!std::isfinite(v))
                v = 0.0f;
            v *= volume;
            out[2 * (done + k)] += v;
            out[2 * (done + k) + 1] += v;
        }
        done += n;
        s.playFrame += n;
        if (s.playFrame == s.halfFrames) {
            s.consumed[s.playHalf] = true;
            s.playHalf ^= 1;
            s.playFrame = 0;
        }
    }
}

void SDLCALL DeviceCallback(void*, Uint8* stream, int len) {
    MixAudio(reinterpret_cast<float*>(stream),
             len / static_cast<int>(kDeviceChannels * sizeof(float)));
}

// Stops the device thread and forgets the streams; no console line.
void ShutDown() {
    Device& d = TheDevice();
    if (d.id != 0) {
        SDL_CloseAudioDevice(d.id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d.id = 0;
    }
    d.streams.clear();
    if (d.lock) {
        SDL_DestroyMutex(d.lock);
        d.lock = nullptr;
    }
    d.open = false;
    d.periodFrames = 0;
    d.masterVolume = 1.0f;
}

} // namespace

void InitAudioDevice() {
    Device& d = TheDevice();
    if (d.open)
        return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        Fail("Failed to initialize audio context");
    d.lock = SDL_CreateMutex();
    if (!d.lock) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Fail("Failed to create mutex for audio mixing");
    }
    SDL_AudioSpec want{};
    want.freq = kDeviceRate;
    want.format = AUDIO_F32SYS;
    want.channels = kDeviceChannels;
    want.samples = kRequestedPeriod;
    want.callback = DeviceCallback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, and the callback always
    // sees 44,100 Hz float stereo.
    d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d.id == 0) {
        ShutDown();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Fail("Failed to initialize audio playback device");
    }
    d.periodFrames = have.samples;
    d.open = true;
    SDL_PauseAudioDevice(d.id, 0);
    if (SDL_GetAudioDeviceStatus(d.id) != SDL_AUDIO_PLAYING) {
        ShutDown();
        Fail("Failed to start audio playback device");
    }
}

void InitAudioDeviceWithoutOutput(int periodFrames) {
    ShutDown();
    Device& d = TheDevice();
    d.lock = SDL_CreateMutex();
    d.periodFrames = std::max(1, periodFrames);
    d.open = true;
}

void CloseAudioDevice() {
    if (!TheDevice().open) {
        PrintLine("WARNING: AUDIO: Device could not be closed, it is not open");
        return;
    }
    ShutDown();
    PrintLine("AUDIO: Device closed");
}

AudioStream InitAudioStream(unsigned sampleRate, unsigned sampleSize, unsigned channels) {
    Device& d = TheDevice();
    if (!d.open)
        Fail("AUDIO: Failed to create stream: the device is not open");
    if (sampleRate != kDeviceRate || sampleSize != 32 || channels != 1)
        Fail("AUDIO: Failed to create stream: only 44100 Hz mono 32-bit float is supported");
    auto buffer = std::make_unique<StreamBuffer>();
    buffer->halfFrames = std::max(kMinHalfFrames, d.periodFrames);
    buffer->samples.assign(2 * static_cast<std::size_t>(buffer->halfFrames), 0.0f);
    AudioStream stream;
    stream.sampleRate = sampleRate;
    stream.sampleSize = sampleSize;
    stream.channels = channels;
    stream.audioBuffer = buffer.get();
    Locked locked;
    d.streams.push_back(std::move(buffer));
    return stream;
}

void PlayAudioStream(AudioStream stream) {
    Locked locked;
    if (StreamBuffer* s = FindStreamLocked(stream))
        s->playing = true;
}

bool IsAudioStreamProcessed(AudioStream stream) {
    Locked locked;
    const StreamBuffer* s = FindStreamLocked(stream);
    return s && (s->consumed[0] || s->consumed[1]);
}

void UpdateAudioStream(AudioStream stream, const void* data, int frameCount) {
    Locked locked;
    StreamBuffer* s = FindStreamLocked(stream);
    if (!s) {
        PrintLine("WARNING: AUDIO: Stream to update is not open");
        return;
    }
    if (frameCount < 0 || frameCount > s->halfFrames) {
        PrintLine("WARNING: AUDIO: Too many frames for one half of the stream");
        return;
    }
    int half;
    if (s->consumed[0] && s->consumed[1]) {
        // The device has run dry: start again from the first half.
        half = 0;
        s->playHalf = 0;
        s->playFrame = 0;
    } else if (s->consumed[0]) {
        half = 0;
    } else if (s->consumed[1]) {
        half = 1;
    } else {
        PrintLine("WARNING: AUDIO: No half of the stream is free for updating");
        return;
    }
    float* dest = s->samples.data() + static_cast<std::size_t>(half) * s->halfFrames;
    if (frameCount > 0)
        std::memcpy(dest, data, static_cast<std::size_t>(frameCount) * sizeof(float));
    std::fill(dest + frameCount, dest + s->halfFrames, 0.0f);
    s->consumed[half] = false;
}

void SetMasterVolume(float volume) {
    if (!(volume >= 0.0f)) // NaN too
        volume = 0.0f;
    TheDevice().masterVolume = std::min(volume, 1.0f);
}

void MixAudio(float* stereoOut, int frameCount) {
    std::fill(stereoOut, stereoOut + 2 * static_cast<std::size_t>(frameCount), 0.0f);
    Locked locked;
    const float volume = TheDevice().masterVolume;
    for (auto& s : TheDevice().streams)
        if (s->playing)
            MixStreamLocked(*s, stereoOut, frameCount, volume);
}
