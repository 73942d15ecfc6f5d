// Polled input against events pushed into SDL's queue: presses counted until queried, held
// buttons, the wheel, the close request and the mouse in virtual coordinates.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "test_graphics_window.h"

namespace {

void PushKey(SDL_Keycode key, bool down = true, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void PushButton(Uint8 button, bool down, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    SDL_PushEvent(&e);
}

void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void PushWheel(int y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

const char* Name(ModalInput::Kind kind) {
    using Kind = ModalInput::Kind;
    switch (kind) {
    case Kind::KeyPress:
        return "key press";
    case Kind::ButtonPress:
        return "button press";
    case Kind::ButtonRelease:
        return "button release";
    case Kind::MouseMove:
        return "mouse move";
    case Kind::Wheel:
        return "wheel";
    case Kind::CloseRequest:
        return "close request";
    case Kind::Redraw:
        return "redraw";
    }
    return "?";
}

class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Start from nothing pending.
        ReleaseInputAfterModal();
        KeyHitCount(27);
        CloseRequested();
        for (int b = 1; b <= 3; ++b)
            MouseHitCount(b);
        MouseWheelCount();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

TEST_F(Input, EscapePressesAreCountedUntilQueried) {
    PushKey(SDLK_ESCAPE);
    PushKey(SDLK_ESCAPE, false);
    PushKey(SDLK_ESCAPE);
    PushKey(SDLK_ESCAPE, true, true); // held down: auto-repeat is no press
    PushKey(SDLK_a);
    EXPECT_EQ(KeyHitCount(27), 2);
    EXPECT_EQ(KeyHitCount(27), 0);
    EXPECT_EQ(KeyHitCount('a'), 1);
    EXPECT_EQ(KeyHitCount('a'), 0);
}

TEST_F(Input, CloseRequestIsRaisedOnceAndSurvivesOtherQueries) {
    // The close button gives a window event and, from some window managers, a quit event too.
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    PushQuit();
    PushKey(SDLK_ESCAPE);
    EXPECT_EQ(KeyHitCount(27), 1); // pumps the close request too, but leaves it pending
    EXPECT_NE(CloseRequested(), 0);
    EXPECT_EQ(CloseRequested(), 0);
    PushQuit();
    EXPECT_NE(CloseRequested(), 0);
}

TEST_F(Input, ButtonsAreHeldUntilReleasedAndPressesCounted) {
    struct Case {
        Uint8 sdl;
        int ours;
    };
    for (const Case c :
         {Case{SDL_BUTTON_LEFT, 1}, Case{SDL_BUTTON_RIGHT, 2}, Case{SDL_BUTTON_MIDDLE, 3}}) {
        SCOPED_TRACE(c.ours);
        PushButton(c.sdl, true);
        EXPECT_EQ(MouseButtonDown(c.ours), 1);
        for (int other = 1; other <= 3; ++other) {
            if (other != c.ours) {
                EXPECT_EQ(MouseButtonDown(other), 0) << other;
            }
        }
        EXPECT_EQ(MouseHitCount(c.ours), 1);
        EXPECT_EQ(MouseHitCount(c.ours), 0);
        EXPECT_EQ(MouseButtonDown(c.ours), 1);
        PushButton(c.sdl, false);
        EXPECT_EQ(MouseButtonDown(c.ours), 0);
    }
    EXPECT_EQ(MouseButtonDown(0), 0);
    EXPECT_EQ(MouseButtonDown(4), 0);
}

TEST_F(Input, AClickBetweenTwoQueriesIsAPressButNotHeld) {
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_LEFT, false);
    EXPECT_EQ(MouseButtonDown(1), 0);
    EXPECT_EQ(MouseHitCount(1), 1);
}

TEST_F(Input, LosingTheFocusReleasesTheButtons) {
    PushButton(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(MouseButtonDown(1), 1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(MouseButtonDown(1), 0);
}

TEST_F(Input, WheelStepsAreSummedUntilQueried) {
    PushWheel(2);
    PushWheel(-1);
    PushWheel(3, true); // a flipped wheel reports its steps reversed
    EXPECT_EQ(MouseWheelCount(), -2);
    EXPECT_EQ(MouseWheelCount(), 0);
}

TEST_F(Input, ModalBoxDropsItsPressesAndReleasesTheButtons) {
    PushButton(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(MouseButtonDown(1), 1);
    // While the box is open: the key that answers it, a click, the mouse moving, a close request.
    PushKey(SDLK_ESCAPE);
    PushButton(SDL_BUTTON_RIGHT, true);
    PushMotion(30, 40);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    ReleaseInputAfterModal();
    EXPECT_EQ(KeyHitCount(27), 0);
    EXPECT_EQ(MouseButtonDown(1), 0);
    EXPECT_EQ(MouseButtonDown(2), 0);
    EXPECT_EQ(MouseHitCount(2), 0);
    EXPECT_NE(CloseRequested(), 0);
    // Presses after the box count again.
    PushKey(SDLK_ESCAPE);
    EXPECT_EQ(KeyHitCount(27), 1);
}

// A box drawn in the window that was covered and uncovered must draw itself again: the window's
// events ask for a picture. The inputs are read up to a key pushed after the event, so that an
// event the box does not see shows as missing rather than as a wait without end.
TEST_F(Input, ModalInputRedrawsOnWindowEventsButNotOnTheCloseButton) {
    using Kind = ModalInput::Kind;
    struct Case {
        const char* name;
        Uint8 event;
        Kind kind;
    };
    for (const Case& c : {Case{"exposed", SDL_WINDOWEVENT_EXPOSED, Kind::Redraw},
                          Case{"resized", SDL_WINDOWEVENT_SIZE_CHANGED, Kind::Redraw},
                          Case{"close button", SDL_WINDOWEVENT_CLOSE, Kind::CloseRequest}}) {
        SCOPED_TRACE(c.name);
        PushWindowEvent(c.event);
        PushKey(SDLK_a);
        std::vector<std::string> kinds;
        ModalInput in;
        do {
            ASSERT_TRUE(WaitModalInput(in));
            kinds.push_back(Name(in.kind));
        } while (in.kind != Kind::KeyPress);
        EXPECT_EQ(kinds, (std::vector<std::string>{Name(c.kind), Name(Kind::KeyPress)}));
    }
    EXPECT_EQ(CloseRequested(), 0) << "the close button answered the box alone";
}

TEST_F(Input, MouseIsReadInVirtualCoordinates) {
    if (!OpenTestWindow(1024, 800))
        GTEST_SKIP() << "no window available";
    SetLogicalResolution(1024.0f, 800.0f);
    PushMotion(511, 799);
    EXPECT_EQ(LogicalMouseX(), 511.0f);
    EXPECT_EQ(LogicalMouseY(), 799.0f);
    SetLogicalResolution(512.0f, 400.0f);
    EXPECT_EQ(LogicalMouseX(), 255.5f);
    EXPECT_EQ(LogicalMouseY(), 399.5f);
    PushButton(SDL_BUTTON_LEFT, true, 100, 50); // a press moves the mouse too
    EXPECT_EQ(LogicalMouseX(), 50.0f);
    EXPECT_EQ(LogicalMouseY(), 25.0f);
    PushButton(SDL_BUTTON_LEFT, false, 100, 50);
    CloseGraphics();
}

} // namespace
