// Polled input against events pushed into SDL's queue: presses counted until queried, held
// buttons, the wheel, the close request and the mouse in virtual coordinates.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "test_graphics_window.h"
#include "x11_test_events.h"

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

// The keys the tests press: Escape, Return and others, Q's key by both its names.
constexpr SDL_Keycode TestedKeys[] = {SDLK_ESCAPE, SDLK_RETURN, SDLK_a, SDLK_q, 0x439};

// A tap of a key leaves it up, whatever the tests before left it in, and the server's key vector
// says that none is down; unseen by the program.
void LeaveKeysUp() {
    PushServerKeyVector({});
    for (const SDL_Keycode key : TestedKeys) {
        PushKey(key);
        PushKey(key, false);
    }
    ReleaseInputAfterModal();
}

class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Start from nothing pending and no key held.
        LeaveKeysUp();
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
    PushKey(SDLK_ESCAPE, false);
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

constexpr SDL_Keycode CyrillicShortI = 0x439; // SDL's name of Q's key in a Russian group
constexpr int MarkerSteps = 7; // the wheel's turn that a box's reading in the tables ends at

// What SDL 2.26's X11 driver sends as the keyboard and the focus change (as its event log shows
// under Xvfb): each event of the server, when the server events are on, then SDL's own. SDL
// holds a key from its press until it sees its release or forgets it; it forgets every key at a
// focus loss (its own key-ups, before the window's event) and in SDL_ShowMessageBox; it drops
// the release of a key it does not hold, and marks a press as a repeat only while it holds the
// key. Server events off: another video driver, where SDL's events alone tell.
class SdlOnX11 {
  public:
    explicit SdlOnX11(bool serverEvents) : server(serverEvents) {}
    // A press or a repeat: the server sends a press for each.
    void Down(unsigned code) {
        serverDown.insert(code);
        if (!focused)
            return; // it goes to the other window
        if (server)
            PushServerKeyPress(code);
        PushKey(SymOf(code), true, sdlHeld.contains(code));
        sdlHeld.insert(code);
    }
    void Up(unsigned code) {
        serverDown.erase(code);
        if (!focused)
            return;
        if (server)
            PushServerKeyRelease(code);
        if (sdlHeld.erase(code))
            PushKey(SymOf(code), false);
    }
    void Forget() {
        for (const unsigned code : sdlHeld)
            PushKey(SymOf(code), false);
        sdlHeld.clear();
    }
    void FocusLost() {
        if (server)
            PushServerFocus(false);
        Forget();
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        focused = false;
    }
    void FocusGained() {
        if (server) {
            PushServerFocus(true);
            PushServerKeyVector(std::vector<unsigned>(serverDown.begin(), serverDown.end()));
        }
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        focused = true;
    }
    void SecondGroup() { second = true; }
    SDL_Keycode SymOf(unsigned code) const {
        switch (code) {
        case CodeEscape:
            return SDLK_ESCAPE;
        case CodeReturn:
            return SDLK_RETURN;
        case CodeA:
            return SDLK_a;
        case CodeQ:
            return second ? CyrillicShortI : SDLK_q;
        default:
            return SDLK_UNKNOWN;
        }
    }

  private:
    bool server;
    bool focused = true;
    bool second = false;
    std::set<unsigned> serverDown;
    std::set<unsigned> sdlHeld;
};

// Which key events are fresh presses, for the program (KeyHitCount) and for a box drawn in the
// window (WaitModalInput) alike: not a held key's repeats or release, nor those of a key held
// from before SDL_ShowMessageBox or a focus change made SDL forget it; a press after a release
// SDL dropped is a press. Each case runs with the server's events, as on an X display, and
// without them, where SDL's alone tell (`sdlAlone` when that differs). Read: what came so far
// reaches the program or the box (otherwise everything is read at the end, as by a slow frame).
TEST_F(Input, FreshKeyPressesFromTable) {
    enum class Kind { Down, Up, FocusLost, FocusGained, SecondGroup, Read };
    struct Step {
        Kind kind;
        unsigned code = 0;
    };
    const auto Down = [](unsigned c) { return Step{Kind::Down, c}; };
    const auto Up = [](unsigned c) { return Step{Kind::Up, c}; };
    const Step FocusLost{Kind::FocusLost}, FocusGained{Kind::FocusGained},
        SecondGroup{Kind::SecondGroup}, Read{Kind::Read};
    struct Case {
        const char* name;
        std::vector<unsigned> held; // pressed before SDL_ShowMessageBox, held through it
        std::vector<Step> steps;
        std::vector<SDL_Keycode> presses; // the fresh presses, in order
        std::optional<std::vector<SDL_Keycode>> sdlAlone = std::nullopt;
    };
    const unsigned Esc = CodeEscape, Ret = CodeReturn, A = CodeA, Q = CodeQ;
    const SDL_Keycode EscK = SDLK_ESCAPE, RetK = SDLK_RETURN, AK = SDLK_a, QK = SDLK_q;
    const Case cases[] = {
        {"Escape pressed", {}, {Down(Esc)}, {EscK}},
        {"Return pressed and held", {}, {Down(Ret), Down(Ret), Down(Ret), Up(Ret)}, {RetK}},
        {"Return tapped twice", {}, {Down(Ret), Up(Ret), Down(Ret), Up(Ret)}, {RetK, RetK}},
        {"a held, let go, pressed again", {}, {Down(A), Down(A), Up(A), Down(A)}, {AK, AK}},

        {"Escape held through: its repeats and release",
         {Esc},
         {Down(Esc), Down(Esc), Up(Esc)},
         {}},
        {"Escape held through, then a fresh Escape",
         {Esc},
         {Down(Esc), Down(Esc), Up(Esc), Down(Esc)},
         {EscK}},
        {"Escape let go, its release dropped by SDL, pressed again at once",
         {Esc},
         {Up(Esc), Down(Esc)},
         {EscK},
         std::vector<SDL_Keycode>{}},
        {"Escape let go unseen, tapped while Return is pressed",
         {Esc},
         {Up(Esc), Down(Esc), Down(Ret), Up(Esc)},
         {EscK, RetK},
         std::vector<SDL_Keycode>{RetK}},
        {"a held through", {A}, {Down(A), Down(A), Up(A)}, {}},
        {"Escape and Return held through, Return let go and tapped",
         {Esc, Ret},
         {Up(Ret), Down(Ret), Up(Ret), Down(Esc)},
         {RetK},
         std::vector<SDL_Keycode>{}},
        {"a key not held is not forgotten", {Esc}, {Down(Ret)}, {RetK}},

        // SDL's own release at the focus loss cannot be told from the user's.
        {"Return held through the focus going and coming back",
         {Ret},
         {Down(Ret), Read, FocusLost, Read, FocusGained, Read, Down(Ret), Down(Ret), Up(Ret)},
         {},
         std::vector<SDL_Keycode>{RetK}},
        {"Return let go while the focus was away, pressed again",
         {Ret},
         {Down(Ret), FocusLost, Up(Ret), FocusGained, Read, Down(Ret)},
         {RetK}},
        {"Escape pressed while another window had the focus, held into the window",
         {},
         {FocusLost, Read, Down(Esc), FocusGained, Read, Down(Esc), Down(Esc), Up(Esc)},
         {},
         std::vector<SDL_Keycode>{EscK}},
        // The focus comes back and Escape is pressed before anything is read.
        {"Escape let go away and pressed right after the focus came back",
         {Esc},
         {FocusLost, Up(Esc), FocusGained, Down(Esc)},
         {EscK},
         std::vector<SDL_Keycode>{}},
        {"q held away while the group changed: its repeats named otherwise are the same hold",
         {},
         {Down(Q), Read, FocusLost, Down(Q), SecondGroup, FocusGained, Read, Down(Q), Up(Q)},
         {QK},
         std::vector<SDL_Keycode>{QK, CyrillicShortI}},
    };
    // The box's inputs are read up to a turn of the wheel.
    for (const Case& c : cases) {
        for (const bool server : {true, false}) {
            for (const bool box : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (server ? ", server events" : ", SDL's alone") +
                             (box ? ", in a box" : ", in the program"));
                SdlOnX11 sdl(server);
                for (const unsigned code : c.held)
                    sdl.Down(code);
                PollEvents();
                for (const unsigned code : c.held)
                    ASSERT_EQ(KeyHitCount(sdl.SymOf(code)), 1);
                BeforeSdlMessageBox();
                sdl.Forget();
                std::vector<SDL_Keycode> presses;
                const auto Deliver = [&] {
                    if (!box) {
                        PollEvents();
                        return;
                    }
                    PushWheel(MarkerSteps);
                    ModalInput in;
                    while (WaitModalInput(in) &&
                           !(in.kind == ModalInput::Kind::Wheel && in.steps == MarkerSteps))
                        if (in.kind == ModalInput::Kind::KeyPress)
                            presses.push_back(in.key);
                };
                for (const Step& s : c.steps) {
                    switch (s.kind) {
                    case Kind::Down:
                        sdl.Down(s.code);
                        break;
                    case Kind::Up:
                        sdl.Up(s.code);
                        break;
                    case Kind::FocusLost:
                        sdl.FocusLost();
                        break;
                    case Kind::FocusGained:
                        sdl.FocusGained();
                        break;
                    case Kind::SecondGroup:
                        sdl.SecondGroup();
                        break;
                    case Kind::Read:
                        Deliver();
                        break;
                    }
                }
                Deliver();
                const std::vector<SDL_Keycode>& expected =
                    server || !c.sdlAlone ? c.presses : *c.sdlAlone;
                if (box) {
                    ReleaseInputAfterModal();
                    EXPECT_EQ(presses, expected);
                } else {
                    for (const SDL_Keycode key : TestedKeys) {
                        SCOPED_TRACE(key);
                        EXPECT_EQ(KeyHitCount(key),
                                  std::count(expected.begin(), expected.end(), key));
                    }
                }
                LeaveKeysUp();
            }
        }
    }
}

// A box drawn in the window that was covered and uncovered must draw itself again: the window's
// events ask for a picture. The inputs are read up to a key tapped after the event, so that an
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
        PushKey(SDLK_a, false);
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
