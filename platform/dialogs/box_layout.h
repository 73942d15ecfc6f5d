// The layout of a message box drawn in the window with the built-in 8 x 16 font: the text (UTF-8,
// one cell per character) wrapped into lines, the box centred on the canvas, its title bar, text
// area, scroll bar and buttons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/dialogs.h"

struct BoxRect {
    float x = 0, y = 0, w = 0, h = 0;
    // Half-open: the right and bottom edges are outside.
    bool Contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

struct BoxButton {
    BoxRect rect;
    std::string label;
    bool ok = false; // the OK button (Return presses it)
};

// All sizes in virtual units, whole numbers, so a test can find every part from the rules. Text
// is measured in cells of 8: one per UTF-8 character, invalid byte or cut-off sequence.
// - The box is centred on the canvas (left and top rounded down), at most the canvas less 32 on
//   every side, at least 240 wide: as wide as its longest text line plus 16 on each side, its
//   buttons plus 16 on each side, or its title plus 8 on each side, whichever is widest.
// - A title bar 24 high across the top, the title at 8 from the left and 4 from the top.
// - The text area 16 below the title bar and 16 in from both sides, 16 per line; lines wrap at
//   the last blank that fits, a word longer than a line breaks where the line is full, line
//   feeds start new lines, tabs stop every 4 columns. When the lines do not all fit in the
//   tallest box, the area shows as many as fit and a scroll bar 8 wide runs beside it, 4 from
//   the box's right edge.
// - The buttons 16 below the text area and 16 above the box's bottom, 24 high, each 80 wide (or
//   its label plus 12 on each side), 8 apart, the row centred in the box: OK, then Cancel.
struct BoxLayout {
    BoxRect canvas; // what the box is laid out on
    BoxRect box, titleBar, textArea, scrollTrack;
    std::string title;              // cut to what the title bar holds
    std::vector<std::string> lines; // the whole text, wrapped
    int visibleLines = 1;           // lines the text area shows at once
    std::vector<BoxButton> buttons; // left to right

    bool Scrolls() const { return static_cast<int>(lines.size()) > visibleLines; }
    int LastFirstLine() const { return static_cast<int>(lines.size()) - visibleLines; }
    // The scroll bar's thumb with the given line at the top of the text area.
    BoxRect Thumb(int firstLine) const;
};

inline constexpr float BoxCharWidth = 8.0f;
inline constexpr float BoxLineHeight = 16.0f;

// The text in lines of at most the given number of cells (at least 1); the bytes are kept as
// they are, a character is never split.
std::vector<std::string> WrapText(std::string_view text, int columns);
BoxLayout LayOutBox(DialogKind kind, std::string_view title, std::string_view text,
                    float canvasWidth, float canvasHeight);
