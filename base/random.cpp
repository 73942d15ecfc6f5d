// xoshiro256** seeded through splitmix64; 53 random bits per draw mapped onto -1..1.
#include "base/random.h"

#include <chrono>

namespace {

// The four words are the whole state; Next returns a value from them and then advances them.
struct Generator {
    std::uint64_t s[4];

    explicit Generator(std::uint64_t seed) { Seed(seed); }

    // Each word mixes a running sum stepped by a fixed constant, so seeds that differ by one still
    // give well-mixed states.
    void Seed(std::uint64_t seed) {
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    // k must lie within 1..63; 0 would shift by 64, which is undefined.
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& TheGenerator() {
    static Generator generator(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return generator;
}

} // namespace

double RandomUniform() {
    // The top 53 bits over 2^53 give [0, 1), so the result can be -1 but never 1.
    const double unit = static_cast<double>(TheGenerator().Next() >> 11) * 0x1.0p-53;
    return unit * 2.0 - 1.0;
}

void SeedRandom(std::uint64_t seed) {
    TheGenerator().Seed(seed);
}
