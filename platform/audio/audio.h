// The audio layer: the default playback device (44,100 Hz, float stereo), one looping output
// stream of two halves, the master volume, and OGG loading.
#pragma once

#include <memory>
#include <vector>

struct AudioStream {
    unsigned sampleRate = 0;
    unsigned sampleSize = 0;
    unsigned channels = 0;
    void* audioBuffer = nullptr; // the layer's stream buffer; opaque
    int format = 0;
    int source = 0;
    int buffers[2] = {0, 0};
};

struct Wave {
    unsigned sampleCount = 0; // every value of every channel
    unsigned sampleRate = 0;
    unsigned sampleSize = 0;
    unsigned channels = 0;
    std::shared_ptr<std::vector<short>> data; // 16-bit samples, interleaved
};

// Opens the default device. On failure writes "ERROR: " and the reason and exits with code 1.
void InitAudioDevice();
// Writes its own console line and closes the device.
void CloseAudioDevice();
// For tests: a device without sound output; the test pulls what it would play with MixAudio.
void InitAudioDeviceWithoutOutput(int periodFrames);

// Halves of max(2048, device period) frames, both flagged consumed at the start.
AudioStream InitAudioStream(unsigned sampleRate, unsigned sampleSize, unsigned channels);
void PlayAudioStream(AudioStream stream);
// True when at least one half is flagged consumed.
bool IsAudioStreamProcessed(AudioStream stream);
// Copies frames into a consumed half (the first when both are), zero-pads the rest of the half.
void UpdateAudioStream(AudioStream stream, const void* data, int frameCount);
// Limited to 0..1; multiplies everything played from then on.
void SetMasterVolume(float volume);

// What the device would play next: frameCount stereo frames (interleaved floats), as the device
// thread mixes them. Non-finite samples come out as 0.
void MixAudio(float* stereoOut, int frameCount);

// A missing or undecodable file, or one whose samples need more memory than there is, gives
// sampleCount 0 and a warning line.
Wave LoadWave(const char* path);
// The samples as floats scaled to about -1..1, interleaved by channel; none, with a warning line,
// when there is not enough memory for them.
std::vector<float> GetWaveData(const Wave& wave);
