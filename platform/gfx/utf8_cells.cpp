// Reading UTF-8 cell by cell, with the byte ranges of RFC 3629 (Unicode's table 3-7).
#include "platform/gfx/utf8_cells.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool Within(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

} // namespace

Utf8Cell NextUtf8Cell(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    // The number of continuation bytes, the lead's bits, and the range of the second byte,
    // which rules out overlong forms, surrogates and code points beyond U+10FFFF.
    std::size_t more = 0;
    char32_t code = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (Within(lead, 0xC2, 0xDF)) {
        more = 1;
        code = lead & 0x1Fu;
    } else if (Within(lead, 0xE0, 0xEF)) {
        more = 2;
        code = lead & 0x0Fu;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (Within(lead, 0xF0, 0xF4)) {
        more = 3;
        code = lead & 0x07u;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {Replacement, 1};
    }
    std::size_t size = 1;
    for (; size <= more; ++size) {
        if (at + size >= text.size())
            return {Replacement, size};
        const auto byte = static_cast<unsigned char>(text[at + size]);
        if (!Within(byte, low, high))
            return {Replacement, size};
        code = code << 6 | (byte & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    return {code, size};
}

std::size_t Utf8CellCount(std::string_view text) {
    std::size_t cells = 0;
    for (std::size_t at = 0; at < text.size(); at += NextUtf8Cell(text, at).size)
        ++cells;
    return cells;
}

std::string_view FirstUtf8Cells(std::string_view text, std::size_t cells) {
    std::size_t at = 0;
    for (; cells > 0 && at < text.size(); --cells)
        at += NextUtf8Cell(text, at).size;
    return text.substr(0, at);
}
