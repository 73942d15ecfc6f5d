// The layout of a message box drawn in the window: wrapping (line feeds, blanks, long words,
// tabs, nothing lost), the box's and buttons' places, long texts that scroll, and titles cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/box_layout.h"

namespace {

// Each line goes in brackets, so empty lines and kept blanks stay visible: "a\n\nb" shows as
// [a][][b].
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "[" + line + "]";
    return out;
}

// Whole-number position and size as "x,y wxh".
std::string Describe(const BoxRect& r) {
    return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
           " " + std::to_string(static_cast<int>(r.w)) + "x" +
           std::to_string(static_cast<int>(r.h));
}

// Edges may touch: a rectangle counts as inside when it reaches the outer one's edge.
bool Inside(const BoxRect& inner, const BoxRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Every character of the text is on some line, in order: only blanks at a break and the line
// feeds may be missing.
bool NothingLost(const std::string& text, const std::vector<std::string>& lines) {
    // The position in the text where the next line must start.
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (text.compare(at, lines[i].size(), lines[i]) != 0)
            return false;
        at += lines[i].size();
        // Blanks are skipped only where another line follows, so blanks at the very end of the
        // text count as lost.
        while (at < text.size() && text[at] == ' ' && i + 1 < lines.size())
            ++at;
        // At most one line feed per line, so an empty line between two feeds must appear as its
        // own empty line.
        if (at < text.size() && text[at] == '\n')
            ++at;
    }
    // Every character must have been matched or skipped.
    return at == text.size();
}

// A script error of about 6 KB, many short lines.
std::string ScriptError() {
    std::string text;
    // Numbered lines are added until the text holds at least 6000 bytes; it ends with a line feed.
    for (int i = 0; text.size() < 6000; ++i)
        text += "[string \"f\"]:" + std::to_string(i) + ": attempt to call a nil value\n";
    return text;
}

// Breaks come at blanks, which are dropped at the break, while a word longer than the columns is
// cut hard; "\r\n" counts as one break; a tab pads to the next multiple of 4 columns ("x\ty" gives
// "x   y"); with 0 columns each character gets its own line.
TEST(BoxWrap, LinesFromTable) {
    struct Case {
        const char* text;
        int columns;
        const char* lines;
    };
    const Case cases[] = {
        {"", 10, "[]"},
        {"Quit?", 10, "[Quit?]"},
        {"a\nb", 10, "[a][b]"},
        {"a\r\nb", 10, "[a][b]"},
        {"a\n\nb", 10, "[a][][b]"},
        {"a\n", 10, "[a][]"},
        {"0123456789", 10, "[0123456789]"},
        {"0123456789A", 10, "[0123456789][A]"},
        {"hello world again", 10, "[hello][world][again]"},
        {"0123456789 next", 10, "[0123456789][next]"},
        {"ab  cd", 3, "[ab][cd]"},
        {" lead", 10, "[ lead]"},
        {"abcdefghijklmno xy", 10, "[abcdefghij][klmno xy]"},
        {"x\ty", 10, "[x   y]"},
        {"\tx", 10, "[    x]"},
        {"ab", 0, "[a][b]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\" in " + std::to_string(c.columns));
        EXPECT_EQ(Joined(WrapText(c.text, c.columns)), c.lines);
    }
}

// 116 columns is the text width of the widest box on a 1024 canvas, (960 - 2 * 16) / 8, as the
// sizes table's 300-character case shows; the 4000-character path has no blank and must be cut
// hard.
TEST(BoxWrap, LongTextsKeepEveryCharacterWithinTheWidth) {
    const std::string path =
        "Cant find fliter file: data\\filter\\" + std::string(4000, 'p') + ".lua";
    const std::string script = ScriptError();
    const std::string words = "word " + std::string(250, 'w') + " and more words after it";
    for (const std::string* text : {&path, &script, &words}) {
        SCOPED_TRACE(text->substr(0, 40));
        const auto lines = WrapText(*text, 116);
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), 116u) << line;
        EXPECT_TRUE(NothingLost(*text, lines)) << Joined(lines);
    }
}

// Centred on the canvas: (1024 - 240) / 2 = 392 and (800 - 112) / 2 = 344; the text sits 16 in
// from the side and 16 below the 24-high title bar (344 + 24 + 16 = 384); the two 80-wide buttons
// with an 8 gap take 168, so OK starts at (1024 - 168) / 2 = 428 and Cancel at 428 + 88 = 516.
TEST(BoxLayout, QuitQuestionOnTheProgramsCanvas) {
    const BoxLayout layout =
        LayOutBox(DialogKind::Confirm, "Oravine [K.Vornhal 2019]", "Quit?", 1024, 800);
    EXPECT_EQ(Describe(layout.box), "392,344 240x112");
    EXPECT_EQ(Describe(layout.titleBar), "392,344 240x24");
    EXPECT_EQ(Describe(layout.textArea), "408,384 208x16");
    EXPECT_EQ(layout.title, "Oravine [K.Vornhal 2019]");
    EXPECT_EQ(Joined(layout.lines), "[Quit?]");
    EXPECT_FALSE(layout.Scrolls());
    ASSERT_EQ(layout.buttons.size(), 2u);
    EXPECT_EQ(layout.buttons[0].label, "OK");
    EXPECT_TRUE(layout.buttons[0].ok);
    EXPECT_EQ(Describe(layout.buttons[0].rect), "428,416 80x24");
    EXPECT_EQ(layout.buttons[1].label, "Cancel");
    EXPECT_FALSE(layout.buttons[1].ok);
    EXPECT_EQ(Describe(layout.buttons[1].rect), "516,416 80x24");
}

// Width is the widest line at 8 a character plus 32 (50 x's give 432, at (1024 - 432) / 2 = 296)
// or the title plus 16 (40 t's give 336); 300 x's hit the 960 limit and wrap into 3 lines of at
// most 116, so the box is 144 high like three short lines.
TEST(BoxLayout, SizesFollowTheTextTheTitleAndTheButtons) {
    struct Case {
        const char* name;
        DialogKind kind;
        std::string title, text;
        const char* box;
        const char* firstButton;
    };
    const Case cases[] = {
        {"information: one OK centred", DialogKind::Notify, "T", "Quit?", "392,344 240x112",
         "472,416 80x24"},
        {"a wide line widens the box", DialogKind::Notify, "T", std::string(50, 'x'),
         "296,344 432x112", "472,416 80x24"},
        {"a long title widens the box", DialogKind::Notify, std::string(40, 't'), "x",
         "344,344 336x112", "472,416 80x24"},
        {"each line feed adds 16", DialogKind::Confirm, "T", "a\nb\nc", "392,328 240x144",
         "428,432 80x24"},
        {"the widest box is the canvas less 32 a side", DialogKind::Confirm, "T",
         std::string(300, 'x'), "32,328 960x144", "428,432 80x24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoxLayout layout = LayOutBox(c.kind, c.title, c.text, 1024, 800);
        EXPECT_EQ(Describe(layout.box), c.box);
        EXPECT_EQ(Describe(layout.buttons.front().rect), c.firstButton);
    }
}

// On 1024 x 800 the 4039-character path wraps into fewer lines than the 40 that show, while the 6
// KB script error needs more; the 400 x 300 canvas shows too few lines for the path.
TEST(BoxLayout, LongTextsStayInsideTheCanvasWithTheirButtons) {
    const std::string path =
        "Cant find fliter file: data\\filter\\" + std::string(4000, 'p') + ".lua";
    const std::string script = ScriptError();
    struct Case {
        const char* name;
        const std::string& text;
        float width, height;
        bool scrolls;
    };
    const Case cases[] = {
        {"a 4,000-character path fits without scrolling", path, 1024, 800, false},
        {"a 6 KB script error scrolls", script, 1024, 800, true},
        {"a small canvas scrolls the path", path, 400, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoxLayout layout = LayOutBox(DialogKind::Notify, "T", c.text, c.width, c.height);
        const BoxRect area{0, 0, c.width, c.height};
        EXPECT_TRUE(Inside(layout.box, area)) << Describe(layout.box);
        EXPECT_TRUE(Inside(layout.textArea, layout.box)) << Describe(layout.textArea);
        for (const BoxButton& button : layout.buttons) {
            EXPECT_TRUE(Inside(button.rect, layout.box)) << Describe(button.rect);
            EXPECT_GE(button.rect.y, layout.textArea.y + layout.textArea.h);
        }
        EXPECT_EQ(layout.Scrolls(), c.scrolls) << layout.lines.size() << " lines";
        // The text area is exactly as tall as the lines that show, 16 pixels each.
        EXPECT_EQ(layout.textArea.h, layout.visibleLines * BoxLineHeight);
        for (const std::string& line : layout.lines)
            EXPECT_LE(line.size() * BoxCharWidth, layout.textArea.w) << line;
        if (c.scrolls) {
            EXPECT_TRUE(Inside(layout.scrollTrack, layout.box));
            EXPECT_GE(layout.scrollTrack.x, layout.textArea.x + layout.textArea.w);
        }
    }
}

// The track is 40 lines of 16, 640 high, so the thumb is 640 * 40 / 60 = 426.67, cut to 426; the
// last first line is 60 - 40 = 20, and larger first lines are held there.
TEST(BoxLayout, ScrollThumbRunsDownTheTrack) {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    text.pop_back();
    const BoxLayout layout = LayOutBox(DialogKind::Notify, "T", text, 1024, 800);
    ASSERT_EQ(layout.lines.size(), 60u);
    ASSERT_EQ(layout.visibleLines, 40);
    EXPECT_EQ(layout.LastFirstLine(), 20);
    const BoxRect track = layout.scrollTrack;
    const BoxRect top = layout.Thumb(0), bottom = layout.Thumb(20);
    EXPECT_EQ(top.y, track.y);
    EXPECT_EQ(top.h, 426.0f); // 640 * 40 / 60, rounded down
    EXPECT_EQ(bottom.y + bottom.h, track.y + track.h);
    EXPECT_EQ(layout.Thumb(99).y, bottom.y) << "past the end stays at the end";
}

// 200 t's would want 1616 pixels, so the box stops at 960 and the title keeps the 118 characters
// that fit between 8-pixel margins.
TEST(BoxLayout, TitleIsCutToTheWidestBox) {
    const BoxLayout layout = LayOutBox(DialogKind::Notify, std::string(200, 't'), "x", 1024, 800);
    EXPECT_EQ(layout.box.w, 960.0f);
    EXPECT_EQ(layout.title.size(), 118u); // (960 - 2 * 8) / 8
}

} // namespace
