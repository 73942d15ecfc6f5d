// Polled input against events pushed into SDL's queue: presses counted until queried, held
// buttons, the wheel, the close request and the mouse in virtual coordinates.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <unordered_set>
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

// The keys the tests press: Escape, Return and another.
constexpr SDL_Keycode TestedKeys[] = {SDLK_ESCAPE, SDLK_RETURN, SDLK_a};

// A tap of a key leaves it up, whatever the tests before left it in; unseen by the program.
void LeaveKeysUp() {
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

// The keyboard as a test holds it: the answer that the input layer asks for where SDL forgets
// the held keys.
class FakeKeyboard {
  public:
    FakeKeyboard() {
        SetKeysDownQuery([this]() -> KeysDown {
            if (!answers)
                return std::nullopt;
            return down;
        });
    }
    ~FakeKeyboard() { SetKeysDownQuery(nullptr); }
    std::unordered_set<int> down;
    bool answers = true;
};

// Which key events are fresh presses, for the program (KeyHitCount) and for a box drawn in the
// window (WaitModalInput) alike: not a held key's repeats or release, and for a key that the
// keyboard holds when SDL_ShowMessageBox or a focus change makes SDL forget it, neither SDL's own
// release nor its next repeat, which SDL leaves unmarked; a press after a release that SDL
// dropped is a press. The steps: SDL's events (Own: the release SDL sends of its own when it
// forgets), and the keyboard's own changes that SDL does not see (LetGo: a release SDL drops;
// Elsewhere: a press that went to another window), after which the keyboard is asked again.
TEST_F(Input, FreshKeyPressesFromTable) {
    enum class Kind { Down, Repeat, Up, Own, LetGo, Elsewhere, FocusLost, FocusGained };
    struct Step {
        Kind kind;
        SDL_Keycode key = 0;
    };
    const auto Down = [](SDL_Keycode k) { return Step{Kind::Down, k}; };
    const auto Repeat = [](SDL_Keycode k) { return Step{Kind::Repeat, k}; };
    const auto Up = [](SDL_Keycode k) { return Step{Kind::Up, k}; };
    const auto Own = [](SDL_Keycode k) { return Step{Kind::Own, k}; };
    const auto LetGo = [](SDL_Keycode k) { return Step{Kind::LetGo, k}; };
    const auto Elsewhere = [](SDL_Keycode k) { return Step{Kind::Elsewhere, k}; };
    const Step FocusLost{Kind::FocusLost}, FocusGained{Kind::FocusGained};
    struct Case {
        const char* name;
        std::vector<SDL_Keycode> held; // pressed before SDL_ShowMessageBox, held through it
        std::vector<Step> steps;
        std::vector<int> presses; // the fresh presses, in order
        bool answers = true;      // false: nobody can tell which keys are down
    };
    const SDL_Keycode Esc = SDLK_ESCAPE, Ret = SDLK_RETURN, A = SDLK_a;
    const Case cases[] = {
        {"Escape pressed", {}, {Down(Esc)}, {Esc}},
        {"Escape's repeats", {}, {Repeat(Esc), Repeat(Esc)}, {}},
        {"Escape released, never pressed", {}, {Up(Esc)}, {}},
        {"Return pressed and held", {}, {Down(Ret), Repeat(Ret), Repeat(Ret), Up(Ret)}, {Ret}},
        {"Return tapped twice", {}, {Down(Ret), Up(Ret), Down(Ret), Up(Ret)}, {Ret, Ret}},
        {"a held, let go, pressed again", {}, {Down(A), Repeat(A), Up(A), Down(A)}, {A, A}},

        {"Escape held through: SDL's release, the unmarked repeat, repeats, release",
         {Esc},
         {Own(Esc), Down(Esc), Repeat(Esc), Repeat(Esc), Up(Esc)},
         {}},
        {"Escape held through, then a fresh Escape",
         {Esc},
         {Own(Esc), Down(Esc), Repeat(Esc), Up(Esc), Down(Esc)},
         {Esc}},
        {"Escape let go unseen, pressed again: a press at once",
         {Esc},
         {Own(Esc), LetGo(Esc), Down(Esc)},
         {Esc}},
        {"Escape let go unseen, tapped", {Esc}, {Own(Esc), LetGo(Esc), Down(Esc), Up(Esc)}, {Esc}},
        {"Escape let go unseen, tapped while Return is pressed",
         {Esc},
         {Own(Esc), LetGo(Esc), Down(Esc), Down(Ret), Up(Esc)},
         {Esc, Ret}},
        {"Escape held through, its repeats still marked, then a fresh Escape",
         {Esc},
         {Repeat(Esc), Up(Esc), Down(Esc)},
         {Esc}},
        {"Return held through, then a fresh Return",
         {Ret},
         {Own(Ret), Down(Ret), Repeat(Ret), Up(Ret), Down(Ret)},
         {Ret}},
        {"a held through", {A}, {Own(A), Down(A), Repeat(A), Up(A)}, {}},
        {"Escape and Return held through, Return let go unseen and tapped",
         {Esc, Ret},
         {Own(Esc), Own(Ret), LetGo(Ret), Down(Ret), Up(Ret)},
         {Ret}},
        {"a key not held is not forgotten", {Esc}, {Down(Ret)}, {Ret}},

        {"Return held through the focus going and coming back",
         {Ret},
         {Own(Ret), Down(Ret), Repeat(Ret), Own(Ret), FocusLost, FocusGained, Down(Ret),
          Repeat(Ret), Up(Ret)},
         {}},
        {"Return let go while the focus was away, pressed again",
         {Ret},
         {Own(Ret), Down(Ret), Own(Ret), FocusLost, LetGo(Ret), FocusGained, Down(Ret)},
         {Ret}},
        {"Escape pressed while another window had the focus, held into the window",
         {},
         {FocusLost, Elsewhere(Esc), FocusGained, Down(Esc), Repeat(Esc), Up(Esc)},
         {}},
        {"nobody can tell: Escape held through", {Esc}, {Own(Esc), Down(Esc), Up(Esc)}, {}, false},
        {"nobody can tell: a press after a release SDL dropped is taken for the hold",
         {Esc},
         {Own(Esc), LetGo(Esc), Down(Esc), Up(Esc), Down(Esc)},
         {Esc},
         false},
    };
    // The box's inputs are read up to a tap of a key of its own.
    const SDL_Keycode End = SDLK_F12;
    for (const Case& c : cases) {
        for (const bool box : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (box ? ", in a box" : ", in the program"));
            FakeKeyboard keyboard;
            keyboard.answers = c.answers;
            for (const SDL_Keycode key : c.held) {
                PushKey(key);
                keyboard.down.insert(key);
            }
            PollEvents();
            for (const SDL_Keycode key : c.held)
                ASSERT_EQ(KeyHitCount(key), 1);
            BeforeSdlMessageBox();
            std::vector<int> presses;
            // What is pushed so far reaches the program or the box before the keyboard changes.
            const auto Deliver = [&] {
                if (!box) {
                    PollEvents();
                    return;
                }
                PushKey(End);
                PushKey(End, false);
                ModalInput in;
                while (WaitModalInput(in) && in.key != End)
                    if (in.kind == ModalInput::Kind::KeyPress)
                        presses.push_back(in.key);
            };
            for (const Step& s : c.steps) {
                switch (s.kind) {
                case Kind::Down:
                case Kind::Repeat:
                    PushKey(s.key, true, s.kind == Kind::Repeat);
                    keyboard.down.insert(s.key);
                    break;
                case Kind::Up:
                    PushKey(s.key, false);
                    keyboard.down.erase(s.key);
                    break;
                case Kind::Own:
                    PushKey(s.key, false);
                    break;
                case Kind::LetGo:
                case Kind::Elsewhere:
                    Deliver();
                    if (s.kind == Kind::LetGo)
                        keyboard.down.erase(s.key);
                    else
                        keyboard.down.insert(s.key);
                    // Asked again with nothing queued, as the program's frame and the box's
                    // wait do (WaitsAskTheKeyboardAgain shows the wait).
                    PollEvents();
                    break;
                case Kind::FocusLost:
                case Kind::FocusGained:
                    PushWindowEvent(s.kind == Kind::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST
                                                              : SDL_WINDOWEVENT_FOCUS_GAINED);
                    Deliver();
                    break;
                }
            }
            Deliver();
            if (box) {
                ReleaseInputAfterModal();
                EXPECT_EQ(presses, c.presses);
            } else {
                for (const SDL_Keycode key : TestedKeys) {
                    SCOPED_TRACE(key);
                    EXPECT_EQ(KeyHitCount(key),
                              std::count(c.presses.begin(), c.presses.end(), key));
                }
            }
            keyboard.down.clear();
            LeaveKeysUp();
        }
    }
}

// A box's wait asks the keyboard again while a key that SDL forgot is held, and each answer is
// the keyboard's at that moment: the first answer is the one SDL_ShowMessageBox's forgetting
// asks for, each later one pushes the events that came while it was asked. An answer that came
// with key events is not taken: those events may already show in it.
TEST_F(Input, WaitsAskTheKeyboardAgain) {
    struct Event {
        SDL_Keycode key;
        bool down;
    };
    struct Ask {
        std::vector<Event> meanwhile;
        std::unordered_set<int> down;
    };
    struct Case {
        const char* name;
        std::vector<Ask> asks;
        std::vector<int> presses;
    };
    const SDL_Keycode Esc = SDLK_ESCAPE, A = SDLK_a, End = SDLK_F12;
    const Case cases[] = {
        {"Escape let go while the box waits, then tapped",
         {{{}, {Esc, A}}, {{}, {A}}, {{{Esc, true}, {Esc, false}, {End, true}, {End, false}}, {A}}},
         {Esc}},
        {"Escape's first repeat and release came while the keyboard was asked",
         {{{}, {Esc}}, {{{Esc, true}, {Esc, false}, {End, true}, {End, false}}, {}}},
         {}},
    };
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t asked = 0;
        SetKeysDownQuery([&]() -> KeysDown {
            const Ask& ask = c.asks[std::min(asked++, c.asks.size() - 1)];
            if (asked <= c.asks.size())
                for (const Event& e : ask.meanwhile)
                    PushKey(e.key, e.down);
            return ask.down;
        });
        PushKey(Esc);
        ASSERT_EQ(KeyHitCount(Esc), 1);
        BeforeSdlMessageBox();
        PushKey(Esc, false); // SDL's own release
        // Should the wait never ask, the box still ends, without the fresh press.
        const SDL_TimerID late = SDL_AddTimer(
            2000,
            [](Uint32, void*) -> Uint32 {
                PushKey(SDLK_F12);
                PushKey(SDLK_F12, false);
                return 0;
            },
            nullptr);
        std::vector<int> presses;
        ModalInput in;
        while (WaitModalInput(in) && in.key != End)
            if (in.kind == ModalInput::Kind::KeyPress)
                presses.push_back(in.key);
        SDL_RemoveTimer(late);
        ReleaseInputAfterModal();
        EXPECT_EQ(presses, c.presses);
        EXPECT_GE(asked, c.asks.size());
        SetKeysDownQuery(nullptr);
        LeaveKeysUp();
        PushKey(A, false);
        PollEvents();
    }
    SDL_QuitSubSystem(SDL_INIT_TIMER);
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
