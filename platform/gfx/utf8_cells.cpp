// Reading UTF-8 cell by cell, by the table of well-formed byte sequences of RFC 3629 (Unicode's
// table 3-7).
#include "platform/gfx/utf8_cells.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// A range of lead bytes: the continuation bytes that follow, the lead's bits of the code point,
// and the range of the second byte, which rules out overlong forms, surrogates and code points
// beyond U+10FFFF. Every later byte is 80..BF.
struct Lead {
    unsigned char first, last;
    std::size_t more;
    unsigned bits;
    unsigned char low, high;
};
constexpr Lead Leads[] = {
    {0xC2, 0xDF, 1, 0x1F, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0x0F, 0xA0, 0xBF},
    {0xE1, 0xEC, 2, 0x0F, 0x80, 0xBF}, {0xED, 0xED, 2, 0x0F, 0x80, 0x9F},
    {0xEE, 0xEF, 2, 0x0F, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x07, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x07, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x07, 0x80, 0x8F},
};

} // namespace

Utf8Cell NextUtf8Cell(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    const Lead* found = std::find_if(std::begin(Leads), std::end(Leads), [&](const Lead& l) {
        return lead >= l.first && lead <= l.last;
    });
    if (found == std::end(Leads))
        return {Replacement, 1};
    char32_t code = lead & found->bits;
    unsigned char low = found->low, high = found->high;
    for (std::size_t size = 1; size <= found->more; ++size) {
        if (at + size >= text.size())
            return {Replacement, size};
        const auto byte = static_cast<unsigned char>(text[at + size]);
        if (byte < low || byte > high)
            return {Replacement, size};
        code = code << 6 | (byte & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    return {code, found->more + 1};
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
