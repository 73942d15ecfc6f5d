// The texts that the bridge keeps the engine's strings of: a call's arguments and recent names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The text last pushed at an argument position or name slot, and whether the slot holds its
// string: a call whose argument or name has the same text pushes the kept string instead of
// having the engine find or make it again. A text is given a slot only once it comes twice in a
// row, so that an argument that changes on every call (a phase, a sample) costs no more than its
// new string.
struct KeptText {
    bool valid = false;
    bool inSlot = false;
    unsigned char length = 0;
    char text[38];

    bool Holds(std::string_view s) const {
        if (!valid || s.size() != length)
            return false;
        // Short texts by their first and last bytes, which between them cover the text.
        const auto ends = [&](auto word) {
            const std::size_t w = sizeof word;
            decltype(word) a, b, c, d;
            std::memcpy(&a, s.data(), w);
            std::memcpy(&b, text, w);
            std::memcpy(&c, s.data() + s.size() - w, w);
            std::memcpy(&d, text + s.size() - w, w);
            return a == b && c == d;
        };
        if (s.size() >= 8 && s.size() <= 16)
            return ends(std::uint64_t{});
        if (s.size() >= 4 && s.size() < 8)
            return ends(std::uint32_t{});
        return std::memcmp(s.data(), text, s.size()) == 0;
    }
    void Keep(std::string_view s) {
        inSlot = false;
        valid = s.size() <= sizeof text;
        if (!valid)
            return;
        length = static_cast<unsigned char>(s.size());
        // Texts of 8 to 16 bytes, as numbers mostly are, in two overlapping words.
        if (s.size() >= 8 && s.size() <= 16) {
            std::memcpy(text, s.data(), 8);
            std::memcpy(text + s.size() - 8, s.data() + s.size() - 8, 8);
        } else {
            std::memcpy(text, s.data(), s.size());
        }
    }
};
