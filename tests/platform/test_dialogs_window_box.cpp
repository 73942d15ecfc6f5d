// Message boxes where the desktop cannot show one, through the real loop in an OpenGL window
// (SDL's offscreen driver, which has no boxes of its own): answered by pushed keys, clicks and
// close requests, drawn over the last shown frame, leaving the caller's frame and drawing state
// as they were; and without a window, the text on the console.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/box_draw.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gfx/sdl_window.h"
#include "platform/input/input.h"
#include "test_graphics_window.h"
#include "x11_test_events.h"

namespace {

void PushKeyEvent(bool down, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// A key pressed and released.
void PushKey(SDL_Keycode key) {
    PushKeyEvent(true, key);
    PushKeyEvent(false, key);
}

// A key event as SDL sends it on an X display: the server's event, then SDL's own (none for a
// release SDL drops).
void PushServerKeyEvent(bool down, unsigned code, std::optional<SDL_Keycode> key,
                        bool repeat = false) {
    (down ? PushServerKeyPress : PushServerKeyRelease)(code);
    if (key)
        PushKeyEvent(down, *key, repeat);
}

// Escape pressed in the program's frame, which opens the box, and still held.
void HoldEscapeBeforeTheBox(bool server) {
    if (server)
        PushServerKeyPress(CodeEscape);
    PushKeyEvent(true, SDLK_ESCAPE);
    ASSERT_EQ(KeyHitCount(27), 1);
}

void PushButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushClick(int x, int y) {
    PushButton(SDL_MOUSEBUTTONDOWN, x, y);
    PushButton(SDL_MOUSEBUTTONUP, x, y);
}

void PushClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

// Keeps SDL's own boxes from finding a desktop to show them on while the test runs.
class NoDesktop {
  public:
    NoDesktop() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            const char* value = std::getenv(name);
            saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            unsetenv(name);
        }
    }
    ~NoDesktop() {
        for (const auto& [name, value] : saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

std::vector<std::string> DialogLines(const std::string& console) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while ((at = console.find("DIALOG: ", at)) != std::string::npos) {
        const std::size_t end = console.find('\n', at);
        lines.push_back(console.substr(at, end - at));
        at = end;
    }
    return lines;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class WindowBox : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!OpenDrawingWindow())
            GTEST_SKIP() << "no OpenGL window available";
        WindowTitle = "Box test";
        Drain();
    }
    void TearDown() override {
        CloseDrawingWindow();
        WindowTitle.clear();
    }
    // Also a tap of each key the cases press, which leaves it up whatever a case left it in, and
    // the server's key vector with none down.
    static void Drain() {
        PushServerKeyVector({});
        for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_a})
            PushKey(key);
        ReleaseInputAfterModal();
        KeyHitCount(27);
        KeyHitCount(13);
        CloseRequested();
        MouseHitCount(1);
    }
    std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * 1024 + x] | 0xFF000000u;
    }
    static std::uint32_t Argb(BoxColour c) {
        return 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 |
               static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.b);
    }

    NoDesktop noDesktop;
};

// "Quit?" on the 1024 x 800 canvas: OK at 428..507, Cancel at 516..595, both 416..439.
TEST_F(WindowBox, AnswersFromTable) {
    struct Case {
        const char* name;
        DialogKind kind;
        void (*push)();
        bool answer;
    };
    const Case cases[] = {
        {"Return", DialogKind::Confirm, [] { PushKey(SDLK_RETURN); }, true},
        {"keypad Enter", DialogKind::Confirm, [] { PushKey(SDLK_KP_ENTER); }, true},
        {"Escape", DialogKind::Confirm, [] { PushKey(SDLK_ESCAPE); }, false},
        {"a held Escape's repeats and release, then Return", DialogKind::Confirm,
         [] {
             PushKeyEvent(true, SDLK_ESCAPE, true);
             PushKeyEvent(true, SDLK_ESCAPE, true);
             PushKeyEvent(false, SDLK_ESCAPE);
             PushKey(SDLK_RETURN);
         },
         true},
        // What SDL sends after SDL_ShowMessageBox found no box to show: a release of its own,
        // then the next repeat unmarked, or for a key let go meanwhile, none for its release and
        // an unmarked press, a tap. On an X display the server's events come first and tell; on
        // another, a hold is all SDL's events tell.
        {"Escape held from before the box: its repeats and release, then Return",
         DialogKind::Confirm,
         [] {
             HoldEscapeBeforeTheBox(true);
             PushKeyEvent(false, SDLK_ESCAPE);
             PushServerKeyEvent(true, CodeEscape, SDLK_ESCAPE);
             PushServerKeyEvent(true, CodeEscape, SDLK_ESCAPE, true);
             PushServerKeyEvent(false, CodeEscape, SDLK_ESCAPE);
             PushServerKeyEvent(true, CodeReturn, SDLK_RETURN);
             PushServerKeyEvent(false, CodeReturn, SDLK_RETURN);
         },
         true},
        {"Escape held from before the box, let go and tapped again", DialogKind::Confirm,
         [] {
             HoldEscapeBeforeTheBox(true);
             PushKeyEvent(false, SDLK_ESCAPE);
             PushServerKeyEvent(false, CodeEscape, std::nullopt);
             PushServerKeyEvent(true, CodeEscape, SDLK_ESCAPE);
             PushServerKeyEvent(false, CodeEscape, SDLK_ESCAPE);
             PushServerKeyEvent(true, CodeReturn, SDLK_RETURN); // should the tap answer nothing
             PushServerKeyEvent(false, CodeReturn, SDLK_RETURN);
         },
         false},
        {"SDL's events alone: Escape held from before the box, then Return", DialogKind::Confirm,
         [] {
             HoldEscapeBeforeTheBox(false);
             PushKeyEvent(false, SDLK_ESCAPE);
             PushKeyEvent(true, SDLK_ESCAPE);
             PushKeyEvent(true, SDLK_ESCAPE, true);
             PushKeyEvent(false, SDLK_ESCAPE);
             PushKey(SDLK_RETURN);
         },
         true},
        {"close request", DialogKind::Confirm, PushClose, false},
        {"click on OK", DialogKind::Confirm, [] { PushClick(468, 428); }, true},
        {"click on Cancel", DialogKind::Confirm, [] { PushClick(556, 428); }, false},
        {"a click beside the buttons, then Escape", DialogKind::Confirm,
         [] {
             PushClick(300, 428);
             PushKey(SDLK_ESCAPE);
         },
         false},
        {"information box: Escape", DialogKind::Notify, [] { PushKey(SDLK_ESCAPE); }, true},
        {"information box: close request", DialogKind::Notify, PushClose, true},
        {"information box: click on OK", DialogKind::Notify, [] { PushClick(512, 428); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.push();
        testing::internal::CaptureStdout();
        bool answer = true;
        if (c.kind == DialogKind::Confirm)
            answer = Confirm("Quit?");
        else
            Notify("Quit?");
        const auto lines = DialogLines(testing::internal::GetCapturedStdout());
        EXPECT_EQ(answer, c.answer);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("DIALOG: cannot show the box (", 0), 0u) << lines[0];
        EXPECT_TRUE(EndsWith(lines[0], "), drawn in the window instead: Quit?")) << lines[0];
        // What answered the box is no input of the program's.
        EXPECT_EQ(KeyHitCount(27), 0);
        EXPECT_EQ(KeyHitCount(13), 0);
        EXPECT_EQ(CloseRequested(), 0);
        EXPECT_EQ(MouseHitCount(1), 0);
        EXPECT_EQ(MouseButtonDown(1), 0);
        Drain();
    }
}

// Clicks arrive in window pixels and are judged in virtual coordinates.
TEST_F(WindowBox, ClicksFollowTheVirtualResolution) {
    SetLogicalResolution(512.0f, 400.0f);
    // On the 512 x 400 canvas the box is at 136,144; OK at 172..251, Cancel at 260..339.
    PushClick(2 * 300, 2 * 228);
    EXPECT_FALSE(Confirm("Quit?"));
    PushClick(2 * 212, 2 * 228);
    EXPECT_TRUE(Confirm("Quit?"));
}

// A close request that came before the box stays the program's.
TEST_F(WindowBox, EarlierCloseRequestStaysPending) {
    PushClose();
    ASSERT_EQ(KeyHitCount(27), 0); // pumps the close request into the program's input
    PushKey(SDLK_ESCAPE);
    EXPECT_FALSE(Confirm("Quit?"));
    EXPECT_EQ(CloseRequested(), 1);
}

TEST_F(WindowBox, DrawnOverTheLastFrameLeavingTheCallersFrameAndState) {
    // The last shown frame: a red square. The frame under way: a green square, then the box.
    SetDrawColour(255, 0, 0);
    DrawRect(100, 100, 50, 50);
    FlipBuffers(0);
    ClearScreen();
    SetDrawColour(0, 255, 0);
    DrawRect(200, 600, 50, 50);

    DrawState odd;
    odd.r = 7;
    odd.g = 8;
    odd.b = 9;
    odd.alpha = 0.5f;
    odd.lineWidth = 3.0f;
    odd.scaleX = 2.0f;
    odd.scaleY = 0.5f;
    odd.rotation = 30.0f;
    odd.blend = 1;
    odd.clipX = 1;
    odd.clipY = 2;
    odd.clipW = 300;
    odd.clipH = 400;
    SetDrawState(odd);
    SetImageFont(LoadFontFile("/nonexistent.ttf", 16, 0)); // null: the built-in font
    const auto font = GetImageFont();

    PushKey(SDLK_ESCAPE);
    EXPECT_FALSE(Confirm("Quit?"));

    const DrawState after = CurrentDrawState();
    EXPECT_EQ(after.r, 7);
    EXPECT_EQ(after.g, 8);
    EXPECT_EQ(after.b, 9);
    EXPECT_EQ(after.alpha, 0.5f);
    EXPECT_EQ(after.lineWidth, 3.0f);
    EXPECT_EQ(after.scaleX, 2.0f);
    EXPECT_EQ(after.scaleY, 0.5f);
    EXPECT_EQ(after.rotation, 30.0f);
    EXPECT_EQ(after.blend, 1);
    EXPECT_EQ(after.clipX, 1.0f);
    EXPECT_EQ(after.clipY, 2.0f);
    EXPECT_EQ(after.clipW, 300.0f);
    EXPECT_EQ(after.clipH, 400.0f);
    EXPECT_EQ(after.font, font);

    // The box's last pass is what the window shows: the red square dimmed, the box on top.
    std::vector<std::uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadShownFrame(shown, width, height));
    ASSERT_EQ(width, 1024);
    const int dimmedRed = static_cast<int>(255 * (1.0f - BoxDimming) + 0.5f);
    EXPECT_NEAR(static_cast<int>(At(shown, 125, 125) >> 16 & 0xFF), dimmedRed, 1);
    EXPECT_EQ(At(shown, 125, 125) & 0xFFFF, 0u);
    EXPECT_EQ(At(shown, 225, 625), 0xFF000000u) << "the frame under way is not on screen";
    EXPECT_EQ(At(shown, 400, 380), Argb(BoxBodyColour));
    EXPECT_EQ(At(shown, 430, 418), Argb(BoxOkFaceColour));
    int textPixels = 0;
    for (int y = 384; y < 400; ++y)
        for (int x = 408; x < 448; ++x)
            textPixels += At(shown, x, y) == Argb(BoxTextColour);
    EXPECT_GT(textPixels, 20) << "the glyphs of \"Quit?\"";

    // The frame under way is back as the caller drew it: green square only.
    SetDrawState(DrawState{});
    std::vector<std::uint32_t> back;
    ASSERT_TRUE(ReadBackBuffer(back, width, height));
    EXPECT_EQ(At(back, 225, 625), 0xFF00FF00u);
    EXPECT_EQ(At(back, 125, 125), 0xFF000000u);
    EXPECT_EQ(At(back, 400, 380), 0xFF000000u);
}

// The picture behind the box is the last frame drawn again from its kept shapes: an image of it
// still shows, whether it died in that frame, after drawing and before the flip, or after it.
TEST_F(WindowBox, ImageThatDiedStillShowsBehindTheBox) {
    for (const bool diesBeforeTheFlip : {true, false}) {
        SCOPED_TRACE(diesBeforeTheFlip ? "dropped in the frame that drew it"
                                       : "dropped after the flip");
        auto image = NewImage(4, 4, 1, 0);
        TPixmap& pixmap = BeginImageWrite(*image);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pixmap.WritePixel(x, y, 0xFF0000FFu);
        EndImageWrite(*image);
        DrawImageFrame(*image, 20, 20);
        if (diesBeforeTheFlip)
            image.reset();
        FlipBuffers(0);
        image.reset();
        ClearScreen();
        PushKey(SDLK_RETURN);
        Notify("Gone");
        std::vector<std::uint32_t> shown;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadShownFrame(shown, width, height));
        const int dimmedBlue = static_cast<int>(255 * (1.0f - BoxDimming) + 0.5f);
        EXPECT_NEAR(static_cast<int>(At(shown, 21, 21) & 0xFF), dimmedBlue, 1);
        EXPECT_EQ(At(shown, 21, 21) & 0xFFFF00u, 0u);
        // The next case starts from a frame of its own.
        ClearScreen();
        FlipBuffers(0);
        ClearScreen();
    }
}

TEST_F(WindowBox, BeforeTheFirstFlipTheBoxIsDrawnOverBlack) {
    CloseGraphics();
    ASSERT_TRUE(OpenTestWindow(1024, 800));
    PushKey(SDLK_RETURN);
    Notify("Skin error");
    std::vector<std::uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadShownFrame(shown, width, height));
    EXPECT_EQ(At(shown, 10, 10), 0xFF000000u);
    EXPECT_EQ(At(shown, 400, 380), Argb(BoxBodyColour));
}

// Nobody can answer without a window: the text is on the console, the question declined and
// the information box passed, so that the program goes on to what follows the box.
TEST(NoWindowBox, TextGoesToTheConsole) {
    NoDesktop noDesktop;
    CloseGraphics();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    testing::internal::CaptureStdout();
    Notify("skin error: panel.png");
    const bool answer = Confirm("Quit?");
    const auto lines = DialogLines(testing::internal::GetCapturedStdout());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_FALSE(answer);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& [line, text] :
         {std::pair{lines[0], "skin error: panel.png"}, std::pair{lines[1], "Quit?"}}) {
        EXPECT_EQ(line.rfind("DIALOG: cannot show the box (", 0), 0u) << line;
        EXPECT_TRUE(EndsWith(line, std::string("): ") + text)) << line;
        EXPECT_EQ(line.find("window"), std::string::npos) << line;
    }
}

} // namespace
