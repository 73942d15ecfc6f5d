// The text rules of the skin's metric files: bytes to lines and fields, number fields, tile flags,
// and a part line's nine source rectangles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/gui_image.h"

// The fields a reader looks at: a part line's name, nine widths and heights and two tile flags.
constexpr std::size_t kKeptLineFields = 21;

// One line of a metric file: its first kKeptLineFields fields, and how many it has in all. The
// fields after them are only counted, so a line of commas takes no memory.
struct SkinLine {
    std::vector<std::string> fields;
    std::size_t count = 0;
};

// The lines of a metric file, read one at a time from its text, so that the memory they take is
// that of the longest line, not one string for each line. Each byte is one character, no
// byte-order mark is recognised; a line ends at a line feed, a zero byte or the end; carriage
// returns are dropped; every comma splits, fields are not trimmed.
class SkinLineReader {
  public:
    explicit SkinLineReader(std::string_view text) : rest_(text) {}
    // The next line, into line; false after the last.
    bool Next(SkinLine& line);

  private:
    std::string_view rest_;
};

// Leading blanks, one sign, then "$" hexadecimal, "%" binary or decimal digits up to the first
// other character; no digits read 0. More digits than 32 bits hold wrap around.
std::int32_t ReadSkinNumber(std::string_view field);

// "t" or "T" alone; anything else (" t", "true") leaves stretching in force.
bool IsTileFlag(std::string_view field);

// The first line of the text whose field 0 equals the name exactly; empty when there is none.
std::optional<SkinLine> FindPartLine(std::string_view text, std::string_view name);

// Fields a part line needs: the name and the nine widths and heights.
constexpr std::size_t kPartLineFields = 19;

// Source rectangles and tile flags of a line of at least kPartLineFields fields (no image): x from
// each row's own widths, y from the left column's heights.
GUI_Image CutPartLine(const SkinLine& line);
