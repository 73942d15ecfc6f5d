// Reading the skin's metric files: lines, fields, numbers and part lines.
#include "platform/gui/skin_text.h"

#include <algorithm>

namespace {
// A zero byte ends a line just as a line feed does; a carriage return does not, and callers drop
// it instead.
bool EndsLine(char c) {
    return c == '\n' || c == '\0';
}

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A non-digit gives 99, which is at least every base, so it always ends the number.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 99;
}
} // namespace

bool SkinLineReader::Next(SkinLine& line) {
    // Whatever follows the last line end, a lone carriage return included, is one more line.
    if (rest_.empty()) {
        return false;
    }
    // Every line starts with one empty field, so an empty line reads as one empty field with count
    // 1.
    line.fields.assign(1, std::string());
    line.count = 1;
    std::size_t i = 0;
    for (; i < rest_.size() && !EndsLine(rest_[i]); ++i) {
        const char c = rest_[i];
        if (c == ',') {
            // Commas past the kept fields are still counted, but they add no strings: a line of 30
            // commas has count 31 and keeps 21 fields.
            if (++line.count <= kKeptLineFields) {
                line.fields.emplace_back();
            }
        } else if (c != '\r' && line.count <= kKeptLineFields) {
            line.fields.back().push_back(c);
        }
    }
    // Skips the line end too; the min stops at the end of the text when the last line has no line
    // end.
    rest_.remove_prefix(std::min(i + 1, rest_.size()));
    return true;
}

std::int32_t ReadSkinNumber(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && IsBlank(field[i])) {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i < field.size() && field[i] == '$') {
        base = 16;
        ++i;
    } else if (i < field.size() && field[i] == '%') {
        base = 2;
        ++i;
    }
    // Unsigned arithmetic wraps where a signed one would overflow.
    std::uint32_t value = 0;
    for (; i < field.size(); ++i) {
        const int digit = DigitValue(field[i]);
        // The first digit outside the base ends the number: "%102" reads binary 10, which is 2.
        if (digit >= static_cast<int>(base)) {
            break;
        }
        value = value * base + static_cast<std::uint32_t>(digit);
    }
    if (negative) {
        // Negated in unsigned arithmetic, so "-5" becomes 2^32−5 and reads as −5 after the cast.
        value = 0u - value;
    }
    return static_cast<std::int32_t>(value);
}

bool IsTileFlag(std::string_view field) {
    return field.size() == 1 && (field[0] == 't' || field[0] == 'T');
}

std::optional<SkinLine> FindPartLine(std::string_view text, std::string_view name) {
    // Field 0 is compared where it stands in the text, so that no line but the one found is
    // taken apart.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t i = start;
        std::size_t matched = 0;
        bool same = true;
        // Carriage returns are skipped here as Next drops them, so "pa\rnel" matches "panel". A
        // comma ends field 0.
        for (; i < text.size() && !EndsLine(text[i]) && text[i] != ','; ++i) {
            if (text[i] == '\r') {
                continue;
            }
            // A field longer than the name fails here, once every character of the name has
            // matched.
            if (matched == name.size() || text[i] != name[matched]) {
                same = false;
                break;
            }
            ++matched;
        }
        if (same && matched == name.size()) {
            SkinLine line;
            // Next reads only the first line of this view, which is the line that matched.
            SkinLineReader(text.substr(start)).Next(line);
            return line;
        }
        while (i < text.size() && !EndsLine(text[i])) {
            ++i;
        }
        start = i + 1;
    }
    return std::nullopt;
}

GUI_Image CutPartLine(const SkinLine& line) {
    GUI_Image cut;
    for (int k = 0; k < 9; ++k) {
        // Piece k takes its width from field 1+2k and its height from field 2+2k, so fields 1 to
        // 18 are read.
        cut.pieces[k].w = ReadSkinNumber(line.fields[1 + 2 * k]);
        cut.pieces[k].h = ReadSkinNumber(line.fields[2 + 2 * k]);
    }
    // Sums of 32-bit fields wrap like the fields themselves rather than overflow.
    auto add = [](int a, int b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    };
    for (int row = 0; row < 3; ++row) {
        // Each row's x comes from that row's own widths: widths 4, 10, 6 give x 0, 4, 14.
        GUI_Piece* p = &cut.pieces[3 * row];
        p[0].x = 0;
        p[1].x = p[0].w;
        p[2].x = add(p[0].w, p[1].w);
    }
    // Row heights come from pieces 0 and 3 only: heights 5 and 8 give rows at y 0, 5, 13.
    const int rowY[3] = {0, cut.pieces[0].h, add(cut.pieces[0].h, cut.pieces[3].h)};
    for (int k = 0; k < 9; ++k) {
        cut.pieces[k].y = rowY[k / 3];
    }
    // The flags are optional, since a line needs only 19 fields.
    cut.tileSides = line.fields.size() > 19 && IsTileFlag(line.fields[19]);
    cut.tileCentre = line.fields.size() > 20 && IsTileFlag(line.fields[20]);
    return cut;
}
