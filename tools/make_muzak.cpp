// Generates data/muzak.ogg: the program's music loop, four seconds of a bass and an arpeggio over
// Am - F - C - G, mono at 44,100 Hz, encoded with libvorbisenc.
//
// Build and run from the repository root (only needed to make the file anew):
//   libs=$(pkg-config --cflags --libs vorbisenc vorbis ogg)
//   c++ -std=c++20 -O2 tools/make_muzak.cpp -o make_muzak $libs
//   ./make_muzak data/muzak.ogg
//
// Every note starts from silence and has faded to exactly zero when its slot ends, and the last
// notes end with the loop, so the end joins the start without a click. The output is the same
// on every run (fixed stream serial number, no clock, no random source).
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kStep = kRate / 4; // an eighth note at 120 beats per minute
constexpr int kSteps = 16;
constexpr int kLength = kStep * kSteps;
constexpr double kPi = 3.141592653589793;

double MidiToHertz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Rises from 0 over attackS, decays with time constant decayS and fades to 0 over the last
// releaseS before length samples.
double Envelope(int i, int length, double attackS, double decayS, double releaseS) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / attackS);
    const double decay = std::exp(-t / decayS);
    const double left = static_cast<double>(length - i) / kRate;
    const double release = left >= releaseS ? 1.0 : 0.5 - 0.5 * std::cos(kPi * left / releaseS);
    return attack * decay * release;
}

// Adds a note of harmonics with amplitudes 1/k^rolloff, up to maxHarmonic.
void AddNote(std::vector<double>& out, int start, int length, double hertz, double gain,
             int maxHarmonic, double rolloff, double decayS) {
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (int k = 1; k <= maxHarmonic; ++k)
            v += std::sin(2.0 * kPi * hertz * k * t) / std::pow(k, rolloff);
        out[start + i] += gain * v * Envelope(i, length, 0.005, decayS, 0.015);
    }
}

std::vector<double> Compose() {
    // One chord per second: its bass root, then four arpeggio notes, eighths.
    struct Chord {
        int bass;
        int arp[4];
    };
    const Chord chords[4] = {
        {45, {69, 72, 76, 81}}, // A minor
        {41, {65, 69, 72, 77}}, // F major
        {48, {72, 76, 79, 84}}, // C major
        {43, {67, 71, 74, 79}}, // G major
    };
    std::vector<double> out(kLength, 0.0);
    for (int c = 0; c < 4; ++c) {
        const int chordStart = c * 4 * kStep;
        for (int beat = 0; beat < 2; ++beat)
            AddNote(out, chordStart + beat * 2 * kStep, 2 * kStep, MidiToHertz(chords[c].bass), 0.5,
                    2, 2.5, 0.30);
        for (int step = 0; step < 4; ++step)
            AddNote(out, chordStart + step * kStep, kStep, MidiToHertz(chords[c].arp[step]), 0.3, 5,
                    2.0, 0.18);
    }
    double peak = 0.0;
    for (double v : out)
        peak = std::max(peak, std::fabs(v));
    for (double& v : out)
        v *= 0.9 / peak;
    return out;
}

bool WritePages(ogg_stream_state& os, std::FILE* f, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        if (std::fwrite(page.header, 1, page.header_len, f) !=
                static_cast<size_t>(page.header_len) ||
            std::fwrite(page.body, 1, page.body_len, f) != static_cast<size_t>(page.body_len))
            return false;
    }
    return true;
}

bool Encode(const std::vector<double>& samples, const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.5f) != 0) {
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Oravine music loop");
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4f524156);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    bool ok = WritePages(os, f, true);

    constexpr int kChunk = 1024;
    std::size_t pos = 0;
    bool ended = false;
    while (ok && !ended) {
        const int n = static_cast<int>(std::min<std::size_t>(kChunk, samples.size() - pos));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                buffer[0][i] = static_cast<float>(samples[pos + i]);
            vorbis_analysis_wrote(&vd, n);
            pos += n;
        } else {
            vorbis_analysis_wrote(&vd, 0); // end of stream
        }
        while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                ok = WritePages(os, f, false);
                if (packet.e_o_s)
                    ended = true;
            }
        }
    }
    ok = ok && WritePages(os, f, true);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "data/muzak.ogg";
    if (!Encode(Compose(), path)) {
        std::fprintf(stderr, "make_muzak: cannot write %s\n", path);
        return 1;
    }
    std::printf("make_muzak: wrote %s (%d samples)\n", path, kLength);
    return 0;
}
