// Reading the skin's metric files: lines, fields, numbers and part lines.
#include "platform/gui/skin_text.h"

std::vector<SkinLine> ReadSkinLines(std::string_view bytes) {
    std::vector<SkinLine> lines;
    SkinLine line(1);
    bool open = false; // a line has begun that the end of the text has not closed yet
    for (char c : bytes) {
        if (c == '\n' || c == '\0') {
            lines.push_back(std::move(line));
            line.assign(1, std::string());
            open = false;
            continue;
        }
        open = true;
        if (c == '\r') {
            continue;
        }
        if (c == ',') {
            line.emplace_back();
        } else {
            line.back().push_back(c);
        }
    }
    if (open) {
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace {
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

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
        if (digit >= static_cast<int>(base)) {
            break;
        }
        value = value * base + static_cast<std::uint32_t>(digit);
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<std::int32_t>(value);
}

bool IsTileFlag(std::string_view field) {
    return field.size() == 1 && (field[0] == 't' || field[0] == 'T');
}

const SkinLine* FindPartLine(const std::vector<SkinLine>& lines, std::string_view name) {
    for (const SkinLine& line : lines) {
        if (line[0] == name) {
            return &line;
        }
    }
    return nullptr;
}

GUI_Image CutPartLine(const SkinLine& line) {
    GUI_Image cut;
    for (int k = 0; k < 9; ++k) {
        cut.pieces[k].w = ReadSkinNumber(line[1 + 2 * k]);
        cut.pieces[k].h = ReadSkinNumber(line[2 + 2 * k]);
    }
    // Sums of 32-bit fields wrap like the fields themselves rather than overflow.
    auto add = [](int a, int b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    };
    for (int row = 0; row < 3; ++row) {
        GUI_Piece* p = &cut.pieces[3 * row];
        p[0].x = 0;
        p[1].x = p[0].w;
        p[2].x = add(p[0].w, p[1].w);
    }
    const int rowY[3] = {0, cut.pieces[0].h, add(cut.pieces[0].h, cut.pieces[3].h)};
    for (int k = 0; k < 9; ++k) {
        cut.pieces[k].y = rowY[k / 3];
    }
    cut.tileSides = line.size() > 19 && IsTileFlag(line[19]);
    cut.tileCentre = line.size() > 20 && IsTileFlag(line[20]);
    return cut;
}
