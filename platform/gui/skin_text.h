// The text rules of the skin's metric files: bytes to lines and fields, number fields, tile flags,
// and a part line's nine source rectangles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/gui_image.h"

using SkinLine = std::vector<std::string>;

// Each byte one character, no byte-order mark recognised; a line ends at a line feed, a zero byte
// or the end; carriage returns are dropped; every comma splits, fields are not trimmed.
std::vector<SkinLine> ReadSkinLines(std::string_view bytes);

// Leading blanks, one sign, then "$" hexadecimal, "%" binary or decimal digits up to the first
// other character; no digits read 0. More digits than 32 bits hold wrap around.
std::int32_t ReadSkinNumber(std::string_view field);

// "t" or "T" alone; anything else (" t", "true") leaves stretching in force.
bool IsTileFlag(std::string_view field);

// The first line whose field 0 equals the name exactly; null when there is none.
const SkinLine* FindPartLine(const std::vector<SkinLine>& lines, std::string_view name);

// Fields a part line needs: the name and the nine widths and heights.
constexpr std::size_t kPartLineFields = 19;

// Source rectangles and tile flags of a line of at least kPartLineFields fields (no image): x from
// each row's own widths, y from the left column's heights.
GUI_Image CutPartLine(const SkinLine& line);
