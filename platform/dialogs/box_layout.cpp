// The layout of a message box drawn in the window: wrapping, sizes and the buttons' places.
#include "platform/dialogs/box_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/utf8_cells.h"

namespace {

constexpr float Margin = 32.0f; // canvas left free around the tallest and widest box
constexpr float MinBoxWidth = 240.0f;
constexpr float TitleHeight = 24.0f;
constexpr float TitleInset = 8.0f;
constexpr float Padding = 16.0f;
constexpr float ButtonHeight = 24.0f;
constexpr float ButtonMinWidth = 80.0f;
constexpr float ButtonLabelInset = 12.0f;
constexpr float ButtonGap = 8.0f;
constexpr float ScrollBarWidth = 8.0f;
constexpr float ScrollBarInset = 4.0f; // from the box's right edge
constexpr float MinThumbHeight = 16.0f;
constexpr int TabStop = 4;
// Everything of the box's height but its text lines.
constexpr float FixedHeight = TitleHeight + Padding + Padding + ButtonHeight + Padding;

// One cell is 8 units, so "Cancel" at 6 cells is 48 wide.
float TextWidthOf(std::string_view text) {
    return static_cast<float>(Utf8CellCount(text)) * BoxCharWidth;
}

// Tabs become blanks up to the next stop; a carriage return before a line feed is dropped.
std::string Expand(std::string_view line) {
    // The text was split at line feeds, so only a carriage return at the end of a piece precedes
    // one.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::string out;
    out.reserve(line.size());
    std::size_t column = 0;
    for (std::size_t at = 0; at < line.size();) {
        // The loop advances by whole cells, so a multi-byte character counts as one column.
        const std::size_t size = NextUtf8Cell(line, at).size;
        if (line[at] == '\t') {
            // A tab fills up to the next multiple of 4. At column 5 it gives 3 blanks, reaching 8;
            // at column 4 it gives a full 4.
            const std::size_t blanks = TabStop - column % TabStop;
            out.append(blanks, ' ');
            column += blanks;
        } else {
            out.append(line.substr(at, size));
            ++column;
        }
        at += size;
    }
    return out;
}

// A blank is a cell of its own (no byte of a longer cell is a blank), so blanks are found and
// trimmed byte by byte.
void WrapLine(std::string_view line, std::size_t columns, std::vector<std::string>& lines) {
    for (;;) {
        // Where the cell after the first "columns" cells starts.
        const std::size_t limit = FirstUtf8Cells(line, columns).size();
        // When the first "columns" cells reach the end, the rest fits on one line.
        if (limit == line.size())
            break;
        // The last blank at which the line fits: at "limit" the part before it fits exactly.
        const std::size_t cut = line.find_last_of(' ', limit);
        std::string_view head, rest;
        // With no blank, or only a leading one, the line breaks hard where it is full. Cutting at
        // 0 would give an empty head and leave the line unchanged, so the loop would not advance.
        if (cut == std::string_view::npos || cut == 0) {
            head = line.substr(0, limit);
            rest = line.substr(limit);
        } else {
            head = line.substr(0, cut);
            rest = line.substr(cut);
            // Blanks at the break are dropped from both sides. A head made only of blanks becomes
            // an empty line.
            const std::size_t headEnd = head.find_last_not_of(' ');
            head = headEnd == std::string_view::npos ? std::string_view{}
                                                     : head.substr(0, headEnd + 1);
            const std::size_t restStart = rest.find_first_not_of(' ');
            rest =
                restStart == std::string_view::npos ? std::string_view{} : rest.substr(restStart);
        }
        lines.emplace_back(head);
        // A rest of nothing but blanks ends the line without adding an empty one.
        if (rest.empty())
            return;
        line = rest;
    }
    // An empty input line also ends up here, as one empty line.
    lines.emplace_back(line);
}

} // namespace

std::vector<std::string> WrapText(std::string_view text, int columns) {
    // Columns below 1 count as 1, so each pass takes at least one cell.
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    std::vector<std::string> lines;
    for (;;) {
        // Each line feed starts a new line. A text ending in a feed gives a final empty line, and
        // an empty text gives one empty line, so the result is never empty.
        const std::size_t feed = text.find('\n');
        WrapLine(Expand(text.substr(0, feed)), width, lines);
        if (feed == std::string_view::npos)
            return lines;
        text.remove_prefix(feed + 1);
    }
}

BoxRect BoxLayout::Thumb(int firstLine) const {
    const float total = static_cast<float>(lines.size());
    // The thumb's height is proportional to the share of lines shown, and at least 16. For
    // example, a track of 160 with 10 of 40 lines gives 40.
    const float height = std::max(
        MinThumbHeight, std::floor(scrollTrack.h * static_cast<float>(visibleLines) / total));
    // Taking at least 1 avoids dividing by zero when every line fits.
    const int last = std::max(LastFirstLine(), 1);
    const int first = std::clamp(firstLine, 0, last);
    const float top =
        scrollTrack.y + std::floor((scrollTrack.h - height) * static_cast<float>(first) / last);
    return {scrollTrack.x, top, scrollTrack.w, height};
}

BoxLayout LayOutBox(DialogKind kind, std::string_view title, std::string_view text,
                    float canvasWidth, float canvasHeight) {
    BoxLayout layout;
    layout.canvas = {0.0f, 0.0f, canvasWidth, canvasHeight};
    // The width never drops below 240, even on a canvas narrower than 304.
    const float maxWidth = std::max(canvasWidth - 2.0f * Margin, MinBoxWidth);
    const float maxHeight = canvasHeight - 2.0f * Margin;
    // For example, a canvas 640 wide gives a width of 576 and (576 - 32) / 8 = 68 columns.
    const int columns = static_cast<int>((maxWidth - 2.0f * Padding) / BoxCharWidth);
    layout.lines = WrapText(text, columns);

    std::vector<std::string> labels{"OK"};
    if (kind == DialogKind::Confirm)
        labels.emplace_back("Cancel");
    float rowWidth = 0.0f;
    for (const std::string& label : labels) {
        BoxButton button;
        button.label = label;
        // The first button made is the OK button.
        button.ok = layout.buttons.empty();
        button.rect.w = std::max(ButtonMinWidth, TextWidthOf(label) + 2.0f * ButtonLabelInset);
        button.rect.h = ButtonHeight;
        // The gap is counted only before the second button. OK at 80, plus 8, plus Cancel at
        // max(80, 48 + 24) gives 168.
        rowWidth += button.rect.w + (layout.buttons.empty() ? 0.0f : ButtonGap);
        layout.buttons.push_back(button);
    }

    float longest = 0.0f;
    for (const std::string& line : layout.lines)
        longest = std::max(longest, TextWidthOf(line));
    const float wanted = std::max({MinBoxWidth, longest + 2.0f * Padding, rowWidth + 2.0f * Padding,
                                   TextWidthOf(title) + 2.0f * TitleInset});
    const float width = std::min(wanted, maxWidth);
    const auto titleColumns =
        static_cast<std::size_t>(std::max((width - 2.0f * TitleInset) / BoxCharWidth, 0.0f));
    layout.title = std::string(FirstUtf8Cells(title, titleColumns));

    // For example, a canvas 480 high allows 416; the fixed parts take 96, and (416 - 96) / 16 = 20
    // lines. Since the wrapped text has at least one line, the clamp's range is valid.
    const int fitting = static_cast<int>((maxHeight - FixedHeight) / BoxLineHeight);
    layout.visibleLines = std::clamp(fitting, 1, static_cast<int>(layout.lines.size()));
    const float textHeight = static_cast<float>(layout.visibleLines) * BoxLineHeight;
    const float height = FixedHeight + textHeight;

    // For example, a canvas 640 wide and a box 300 wide put the box's left edge at 170.
    const float left = std::floor((canvasWidth - width) / 2.0f);
    const float top = std::floor((canvasHeight - height) / 2.0f);
    layout.box = {left, top, width, height};
    layout.titleBar = {left, top, width, TitleHeight};
    layout.textArea = {left + Padding, top + TitleHeight + Padding, width - 2.0f * Padding,
                       textHeight};
    // The track lies within the right padding, ending 4 from the edge, so it never overlaps the
    // text area, which stops 16 from the edge.
    layout.scrollTrack = {left + width - ScrollBarInset - ScrollBarWidth, layout.textArea.y,
                          ScrollBarWidth, textHeight};

    // The row is centred and rounded down, and each button follows the previous one after an
    // 8-unit gap.
    float x = left + std::floor((width - rowWidth) / 2.0f);
    const float y = layout.textArea.y + textHeight + Padding;
    for (BoxButton& button : layout.buttons) {
        button.rect.x = x;
        button.rect.y = y;
        x += button.rect.w + ButtonGap;
    }
    return layout;
}
