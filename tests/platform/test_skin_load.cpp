// Loading a skin folder: part lines and images, optional state images, single images, paths with
// either separator, the cursor list, and every way a folder can fail to be a usable skin.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/fixtures/png_header.h"
#include "platform/fixtures/skin_tools/temp_skin.h"
#include "platform/fixtures/sparse_file.h"
#include "platform/fixtures/special_files.h"
#include "platform/fs/regular_file.h"
#include "platform/gui/gui.h"
#include "platform/gui/skin.h"

namespace {

std::optional<GUI_Theme> Load(const TempSkin& skin, std::string* errorOut = nullptr) {
    std::string error;
    auto theme = LoadSkinFolder(skin.Path(), error);
    if (errorOut != nullptr) {
        *errorOut = error;
    }
    return theme;
}

TEST(SkinLoad, CompleteSkinCutByItsLines) {
    TempSkin skin;
    skin.WriteComplete();
    std::string error;
    const auto theme = Load(skin, &error);
    ASSERT_TRUE(theme) << error;
    // "panel" is the first line: sizes 1 to 18.
    EXPECT_EQ(theme->panel.pieces[3].w, 7);
    EXPECT_EQ(theme->panel.pieces[5].w, 11);
    EXPECT_EQ(theme->panel.pieces[1].h, 4);
    EXPECT_EQ(theme->panel.pieces[7].h, 16);
    EXPECT_EQ(theme->panel.pieces[4].x, 7);
    EXPECT_EQ(theme->panel.pieces[4].y, 2);
    // "slider" is the twelfth: sizes 12 to 29.
    EXPECT_EQ(theme->sliderTrack.pieces[0].w, 12);
    EXPECT_EQ(theme->sliderTrack.pieces[8].h, 29);
    // 9-slice images unfiltered, single images filtered.
    EXPECT_EQ(theme->panel.image->flags, 0);
    EXPECT_EQ(theme->arrow[0]->flags, IMAGE_DEFAULT);
    // The arrow in four quarter turns: a turned copy is height by width.
    EXPECT_EQ(theme->arrow[0]->width, 5);
    EXPECT_EQ(theme->arrow[1]->width, 9);
    EXPECT_EQ(theme->arrow[1]->height, 5);
    EXPECT_EQ(theme->thumb[0]->height, 16);
    EXPECT_EQ(theme->tick[2]->height, 4);
}

TEST(SkinLoad, CheckboxImagesShareTheLineAndNeverTile) {
    TempSkin skin;
    std::string dims = CompleteDimensions();
    dims.replace(dims.find("checkbox,"), 0, "checkbox" + DistinctSizes(40) + ",t,t\n");
    skin.WriteComplete(dims);
    const auto theme = Load(skin);
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->checkOn.pieces[4].w, 48);
    EXPECT_EQ(theme->checkOff.pieces[4].w, 48);
    EXPECT_NE(theme->checkOn.image, theme->checkOff.image);
    EXPECT_FALSE(theme->checkOn.tileSides || theme->checkOn.tileCentre);
}

TEST(SkinLoad, ComboboxButtonTakesTheBoxTileFlags) {
    TempSkin skin;
    std::string dims = CompleteDimensions();
    dims.replace(dims.find("combobox,"), 0, "combobox" + DistinctSizes(40) + ",t\n");
    dims.replace(dims.find("combobox button,"), 0, "combobox button" + DistinctSizes(40) + ",,t\n");
    skin.WriteComplete(dims);
    const auto theme = Load(skin);
    ASSERT_TRUE(theme);
    EXPECT_TRUE(theme->comboButton.normal.tileSides);
    EXPECT_FALSE(theme->comboButton.normal.tileCentre);
}

TEST(SkinLoad, NamesCompareExactly) {
    const struct {
        const char* name;
        std::string before; // lines ahead of the complete file's own "panel" line
        int w3;
    } cases[] = {
        {"capital Panel ignored", "Panel" + DistinctSizes(50) + "\n", 7},
        {"first panel wins", "panel" + DistinctSizes(50) + "\n", 56},
        {"byte-order mark spoils the first name", "\xEF\xBB\xBFpanel" + DistinctSizes(50) + "\n",
         7},
        {"trailing blank", "panel " + DistinctSizes(50) + "\n", 7},
        {"carriage return line feed", "panel" + DistinctSizes(50) + "\r\n", 56},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempSkin skin;
        skin.WriteComplete(c.before + CompleteDimensions());
        const auto theme = Load(skin);
        ASSERT_TRUE(theme);
        EXPECT_EQ(theme->panel.pieces[3].w, c.w3);
    }
}

TEST(SkinLoad, EitherSeparator) {
    TempSkin skin;
    skin.WriteComplete();
    std::string backslashed = skin.Path();
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    for (const std::string& path : {skin.Path(), backslashed, skin.Root() + "\\skin"}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_TRUE(LoadSkinFolder(path, error)) << error;
    }
}

TEST(SkinLoad, OptionalStateImages) {
    TempSkin skin;
    skin.WriteComplete();
    skin.Png("buttondown.png", 128, 128);
    skin.Png("sliderover.png", 10, 16);
    const auto theme = Load(skin);
    ASSERT_TRUE(theme);
    // Absent: the normal image serves.
    EXPECT_EQ(theme->button.over.image, theme->button.normal.image);
    EXPECT_EQ(theme->thumbDown[0], theme->thumb[0]);
    // Present: its own image, cut by the same line.
    EXPECT_NE(theme->button.down.image, theme->button.normal.image);
    EXPECT_EQ(theme->button.down.pieces[4].x, theme->button.normal.pieces[4].x);
    EXPECT_NE(theme->thumbOver[0], theme->thumb[0]);
}

TEST(SkinLoad, BlackTurnsTransparentOnlyInSingleImagesWithoutAlpha) {
    auto black = [](int, int) { return 0xFF000000u; };
    TempSkin skin;
    skin.WriteComplete();
    skin.Png("arrow.png", 5, 9, false, black);
    skin.Png("panel.png", 128, 128, false, black);
    skin.Png("slider.png", 10, 16, true, black);
    const auto theme = Load(skin);
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->arrow[0]->frames[0].ReadPixel(2, 4), 0u);
    EXPECT_EQ(theme->arrow[3]->frames[0].ReadPixel(4, 2), 0u);
    EXPECT_EQ(theme->panel.image->frames[0].ReadPixel(2, 4), 0xFF000000u);
    EXPECT_EQ(theme->thumb[0]->frames[0].ReadPixel(2, 4), 0xFF000000u);
}

// The count gives max(n, 5) slots, and the lines fill them in order until they are full or the
// list ends; only the slots whose image loads are kept.
TEST(SkinLoad, CursorSlots) {
    const struct {
        const char* name;
        std::string list;
        std::int32_t slots;
        std::vector<std::int32_t> kept; // the slots that hold an image
    } cases[] = {
        {"fewer than five", "2\na.png,1,1\n", 5, {0}},
        {"a count of two still fills five",
         "2\na.png\na.png\na.png\na.png\na.png\na.png\n",
         5,
         {0, 1, 2, 3, 4}},
        {"seven",
         "7\na.png\na.png\na.png\na.png\na.png\na.png\na.png\na.png\n",
         7,
         {0, 1, 2, 3, 4, 5, 6}},
        {"lines past the count fill nothing", "5\n\n\n\n\n\na.png\n", 5, {}},
        {"missing image leaves its slot empty", "5\na.png\nmissing.png\na.png\n", 5, {0, 2}},
        {"empty list", "", 5, {}},
        {"huge count keeps only what the lines can fill",
         "2147483647\na.png\na.png\n",
         INT_MAX,
         {0, 1}},
        {"count past 32 bits wraps", "4294967303\na.png\n", 7, {0}},
        {"negative count", "-3\na.png\n", 5, {0}},
        {"empty lines leave their slots empty",
         "9\na.png\n\n\nmissing.png\na.png\n\n\n",
         9,
         {0, 4}},
        {"no slot kept before the first image", "9\n\n\n\n\n\n\na.png\nmissing.png\n", 9, {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempSkin skin;
        skin.WriteComplete();
        skin.Write("cursors/dimensions.txt", c.list);
        skin.Png("cursors/a.png", 4, 4);
        const auto theme = Load(skin);
        ASSERT_TRUE(theme);
        EXPECT_EQ(theme->cursorSlots, c.slots);
        std::vector<std::int32_t> kept;
        for (const GUI_Cursor& cursor : theme->cursors) {
            EXPECT_NE(cursor.image, nullptr) << "slot " << cursor.slot;
            kept.push_back(cursor.slot);
        }
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(SkinLoad, CursorHotSpot) {
    TempSkin skin;
    skin.WriteComplete();
    const auto theme = Load(skin);
    ASSERT_TRUE(theme);
    ASSERT_EQ(theme->cursors.size(), 1u);
    EXPECT_EQ(theme->cursors[0].hotX, 1);
    EXPECT_EQ(theme->cursors[0].hotY, 2);
}

// The images of the whole skin, each single image in its four turns, take less than
// kMaxSkinImageBytes, judged by each image's header before its pixels are made: past it, a
// needed image is named with its size, an optional one counts as absent and a cursor image
// leaves its slot empty. A header without data shows that an image passed the bound.
TEST(SkinLoad, ImagesOfTheWholeSkinAreBounded) {
    static_assert(kMaxSkinImageBytes == std::uint64_t{8192} * 8192 * 4);
    // The complete skin's "panel.png", before "label.png", has 128 x 128 pixels, and the label's
    // 8192 x 8190 the rest of the bound; a row less leaves 32 KiB for what each image takes beside
    // its pixels.
    static_assert(std::uint64_t{8192} * 8190 * 4 + 128 * 128 * 4 == kMaxSkinImageBytes);
    const struct {
        const char* name;
        std::function<void(const TempSkin&)> spoil;
        const char* named; // the file the message names; null: the skin loads
        std::string tail;  // what follows its quoted path
        std::function<bool(const GUI_Theme&)> loaded;
    } cases[] = {
        {"a part image that would reach the bound",
         [](const TempSkin& s) { s.Write("label.png", PngWithoutData(8192, 8190)); },
         "label.png",
         " of the part \"label\" is too large for the skin (8192×8190 pixels)",
         {}},
        {"a part image a row less is decoded",
         [](const TempSkin& s) { s.Write("label.png", PngWithoutData(8192, 8189)); },
         "label.png",
         " of the part \"label\" is no PNG image (Not enough image data)",
         {}},
        {"a single image in its four turns, each within the per-image limit",
         [](const TempSkin& s) { s.Write("arrow.png", PngWithoutData(4096, 4096)); },
         "arrow.png",
         " (image \"arrow.png\") is too large for the skin (4096×4096 pixels in four turns)",
         {}},
        {"the sum of part images and turned copies",
         [](const TempSkin& s) {
             s.OneBitPng("panel.png", 4096, 4096);
             s.OneBitPng("button.png", 4096, 4096);
             s.Write("slider.png", PngWithoutData(2048, 4096));
         },
         "slider.png",
         " (image \"slider.png\") is too large for the skin (2048×4096 pixels in four turns)",
         {}},
        {"optional images past the bound count as absent",
         [](const TempSkin& s) {
             s.OneBitPng("buttonover.png", 8192, 8192);
             s.OneBitPng("sliderover.png", 4096, 4096);
         },
         nullptr, "",
         [](const GUI_Theme& t) {
             return t.button.over.image == t.button.normal.image && t.thumbOver[0] == t.thumb[0];
         }},
        {"a cursor image past the bound leaves its slot empty",
         [](const TempSkin& s) {
             s.OneBitPng("cursors/pointer.png", 8192, 8192);
             s.Png("cursors/small.png", 4, 4);
             s.Write("cursors/dimensions.txt", "5\npointer.png,1,2\nsmall.png,3,4\n");
         },
         nullptr, "",
         [](const GUI_Theme& t) {
             return t.cursors.size() == 1 && t.cursors[0].slot == 1 && t.cursors[0].hotX == 3;
         }},
        // A panel of 8192 x 8000 pixels leaves some 5 MiB, which 100,000 images of one pixel
        // would fit in by their pixels alone.
        {"a cursor list that names a tiny image more often than the bound holds",
         [](const TempSkin& s) {
             s.OneBitPng("panel.png", 8192, 8000);
             s.Png("cursors/tiny.png", 1, 1);
             std::string list = "300000000\n";
             for (int i = 0; i < 100'000; ++i) {
                 list += "tiny.png\n";
             }
             s.Write("cursors/dimensions.txt", list);
         },
         nullptr, "",
         [](const GUI_Theme& t) {
             return t.cursorSlots == 300'000'000 && !t.cursors.empty() &&
                    t.cursors.size() < 100'000 &&
                    t.cursors.back().slot == static_cast<std::int32_t>(t.cursors.size()) - 1;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempSkin skin;
        skin.WriteComplete();
        c.spoil(skin);
        std::string error;
        const auto theme = Load(skin, &error);
        if (c.named != nullptr) {
            EXPECT_FALSE(theme.has_value());
            EXPECT_EQ(error, "Skin: \"" + skin.File(c.named) + "\"" + c.tail);
            continue;
        }
        ASSERT_TRUE(theme.has_value()) << error;
        EXPECT_TRUE(c.loaded(*theme));
    }
}

// Each quarter turn clockwise moves the source's left column to the top row, read bottom to top.
TEST(SkinLoad, TurnsAreClockwise) {
    // 3 wide, 2 high:  1 2 3
    //                  4 5 6
    TPixmap source;
    source.width = 3;
    source.height = 2;
    source.pixels = {1, 2, 3, 4, 5, 6};
    const struct {
        int turns;
        int width;
        std::vector<std::uint32_t> pixels;
    } cases[] = {
        {0, 3, {1, 2, 3, 4, 5, 6}}, {1, 2, {4, 1, 5, 2, 6, 3}}, {2, 3, {6, 5, 4, 3, 2, 1}},
        {3, 2, {3, 6, 2, 5, 1, 4}}, {5, 2, {4, 1, 5, 2, 6, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turns);
        const TPixmap turned = TurnPixmap(source, c.turns);
        EXPECT_EQ(turned.width, c.width);
        EXPECT_EQ(turned.height, 6 / c.width);
        EXPECT_EQ(turned.pixels, c.pixels);
    }
}

TEST(SkinLoad, UnusableSkins) {
    const struct {
        const char* name;
        std::function<void(const TempSkin&)> spoil;
        std::vector<std::string> named; // what the message must name
    } cases[] = {
        {"no metric file",
         [](const TempSkin& s) { s.Remove("dimensions.txt"); },
         {"graphics/dimensions.txt"}},
        {"no cursor list",
         [](const TempSkin& s) { s.Remove("cursors/dimensions.txt"); },
         {"cursors/dimensions.txt"}},
        {"part line missing",
         [](const TempSkin& s) {
             std::string dims = CompleteDimensions();
             dims.erase(dims.find("slider,"));
             s.Write("dimensions.txt", dims);
         },
         {"dimensions.txt", "\"slider\""}},
        {"part line of 18 fields",
         [](const TempSkin& s) {
             s.Write("dimensions.txt",
                     "panel,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\n" + CompleteDimensions());
         },
         {"dimensions.txt", "\"panel\"", "18 fields"}},
        {"part image missing",
         [](const TempSkin& s) { s.Remove("combodrop.png"); },
         {"combodrop.png", "\"combobox drop\""}},
        {"second check image missing",
         [](const TempSkin& s) { s.Remove("checkboxon.png"); },
         {"checkboxon.png", "\"checkbox\""}},
        {"part image no PNG",
         [](const TempSkin& s) { s.Write("button.png", "not a picture"); },
         {"button.png", "\"button\"", "no PNG"}},
        {"state image no PNG",
         [](const TempSkin& s) { s.Write("scrollbuttonover.png", "GIF89a"); },
         {"scrollbuttonover.png", "\"scrollbar button\""}},
        {"single image missing",
         [](const TempSkin& s) { s.Remove("slidertick.png"); },
         {"slidertick.png"}},
        {"arrow no PNG", [](const TempSkin& s) { s.Write("arrow.png", ""); }, {"arrow.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempSkin skin;
        skin.WriteComplete();
        c.spoil(skin);
        std::string error;
        EXPECT_FALSE(Load(skin, &error));
        for (const std::string& part : c.named) {
            EXPECT_NE(error.find(part), std::string::npos) << error;
        }
    }
}

// A named pipe or a link to a device in place of a skin file: a needed file fails the load with
// a message that names it, an optional one counts as absent, a cursor image leaves its slot
// empty; nothing waits.
TEST(SkinLoad, FilesThatAreNotRegularFiles) {
    const struct {
        const char* name;
        const char* file;
        bool link;                      // to /dev/zero; otherwise a named pipe
        std::vector<std::string> named; // what the message must name; none: the skin loads
        std::function<bool(const GUI_Theme&)> absent; // true when the file counted as absent
    } cases[] = {
        {"metric file", "dimensions.txt", false, {"graphics/dimensions.txt"}, {}},
        {"part image",
         "panel.png",
         false,
         {"panel.png", "\"panel\"", "is not a regular file (named pipe)"},
         {}},
        {"single image",
         "arrow.png",
         true,
         {"arrow.png", "is not a regular file (character device)"},
         {}},
        {"cursor list", "cursors/dimensions.txt", true, {"cursors/dimensions.txt"}, {}},
        {"optional state image",
         "buttonover.png",
         false,
         {},
         [](const GUI_Theme& t) { return t.button.over.image == t.button.normal.image; }},
        {"optional thumb image",
         "sliderdown.png",
         true,
         {},
         [](const GUI_Theme& t) { return t.thumbDown[0] == t.thumb[0]; }},
        {"cursor image",
         "cursors/pointer.png",
         false,
         {},
         [](const GUI_Theme& t) { return t.cursors.empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempSkin skin;
        skin.WriteComplete();
        skin.Remove(c.file);
        ASSERT_TRUE(c.link ? LinkToZeros(skin.File(c.file)) : MakeFifo(skin.File(c.file)));
        ASSERT_TRUE(FinishesInTime([&] { Load(skin); }));
        std::string error;
        const auto theme = Load(skin, &error);
        EXPECT_EQ(theme.has_value(), c.named.empty()) << error;
        for (const std::string& part : c.named) {
            EXPECT_NE(error.find(part), std::string::npos) << error;
        }
        if (theme) {
            EXPECT_TRUE(c.absent(*theme));
        }
    }
}

// A skin file that cannot be read is named with the file layer's reason, an image with more
// pixels than the limit with its size: a needed one in the message, word for word; an optional
// one that is too large counts as absent, and a cursor image leaves its slot empty.
TEST(SkinLoad, RefusedFilesAreNamedWithTheReason) {
    enum Spoil { kRemoved, kPipe, kTooLarge, kTooManyPixels };
    const std::string tooLarge =
        "too large (" + std::to_string(kMaxRegularFileBytes + 1) + " bytes)";
    const std::string tooManyPixels = "too large (8192×8193 pixels)";
    const char* const metric = "Skin: cannot read ";
    const char* const image = "Skin: ";
    const struct {
        const char* file;
        Spoil spoil;
        const char* head; // the message is head, the quoted path and tail; null: the skin loads
        std::string tail;
        std::function<bool(const GUI_Theme&)> absent; // true when the file counted as absent
    } cases[] = {
        {"dimensions.txt", kRemoved, metric, ": No such file or directory", {}},
        {"dimensions.txt", kPipe, metric, ": not a regular file (named pipe)", {}},
        {"dimensions.txt", kTooLarge, metric, ": " + tooLarge, {}},
        {"cursors/dimensions.txt", kTooLarge, metric, ": " + tooLarge, {}},
        {"panel.png",
         kRemoved,
         image,
         " of the part \"panel\" cannot be opened (No such file or directory)",
         {}},
        {"panel.png", kTooLarge, image, " of the part \"panel\" is " + tooLarge, {}},
        {"arrow.png", kTooLarge, image, " (image \"arrow.png\") is " + tooLarge, {}},
        {"buttonover.png", kTooLarge, nullptr, "",
         [](const GUI_Theme& t) { return t.button.over.image == t.button.normal.image; }},
        {"sliderdown.png", kTooLarge, nullptr, "",
         [](const GUI_Theme& t) { return t.thumbDown[0] == t.thumb[0]; }},
        {"cursors/pointer.png", kTooLarge, nullptr, "",
         [](const GUI_Theme& t) { return t.cursors.empty(); }},
        {"panel.png", kTooManyPixels, image, " of the part \"panel\" is " + tooManyPixels, {}},
        {"arrow.png", kTooManyPixels, image, " (image \"arrow.png\") is " + tooManyPixels, {}},
        {"buttonover.png", kTooManyPixels, nullptr, "",
         [](const GUI_Theme& t) { return t.button.over.image == t.button.normal.image; }},
        {"sliderdown.png", kTooManyPixels, nullptr, "",
         [](const GUI_Theme& t) { return t.thumbDown[0] == t.thumb[0]; }},
        {"cursors/pointer.png", kTooManyPixels, nullptr, "",
         [](const GUI_Theme& t) { return t.cursors.empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", spoil " + std::to_string(c.spoil));
        TempSkin skin;
        skin.WriteComplete();
        skin.Remove(c.file);
        if (c.spoil == kPipe) {
            ASSERT_TRUE(MakeFifo(skin.File(c.file)));
        } else if (c.spoil == kTooLarge) {
            ASSERT_TRUE(MakeSparseFile(skin.File(c.file), kMaxRegularFileBytes + 1));
        } else if (c.spoil == kTooManyPixels) {
            skin.Write(c.file, PngWithoutData(8192, 8193));
        }
        std::string error;
        const auto theme = Load(skin, &error);
        if (c.head != nullptr) {
            EXPECT_FALSE(theme.has_value());
            EXPECT_EQ(error, c.head + ("\"" + skin.File(c.file) + "\"") + c.tail);
            continue;
        }
        ASSERT_TRUE(theme.has_value()) << error;
        EXPECT_TRUE(c.absent(*theme));
    }
}

TEST(SkinLoad, KitReportsFailureAndKeepsTheDrawingState) {
    GUI::Reset();
    TempSkin skin;
    skin.WriteComplete();
    SetDrawColour(12, 34, 56);
    SetDrawAlpha(0.25f);
    const DrawState before = CurrentDrawState();
    EXPECT_TRUE(GUI::LoadTheme(skin.Path()));
    EXPECT_TRUE(GUI::ThemeError().empty());
    skin.Remove("panel.png");
    EXPECT_FALSE(GUI::LoadTheme(skin.Path()));
    EXPECT_NE(GUI::ThemeError().find("panel.png"), std::string::npos);
    const DrawState& after = CurrentDrawState();
    EXPECT_EQ(after.r, before.r);
    EXPECT_EQ(after.g, before.g);
    EXPECT_EQ(after.b, before.b);
    EXPECT_EQ(after.alpha, before.alpha);
    GUI::Reset();
    SetDrawColour(255, 255, 255);
    SetDrawAlpha(1.0f);
}

} // namespace
