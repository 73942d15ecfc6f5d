// The keys down by keycode, fed the X server's events in order: each row of the table in
// server_keys.h, then sequences with SDL's drops and focus changes, read from the events
// themselves.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/server_keys.h"
#include "platform/input/x11_key_events.h"

namespace {

constexpr unsigned Esc = 9, Ret = 36, Q = 24;

using Vector = std::array<unsigned char, ServerKeys::KeyVectorBytes>;

Vector VectorOf(std::initializer_list<unsigned> down) {
    Vector v{};
    for (const unsigned code : down)
        v[code / 8] = static_cast<unsigned char>(v[code / 8] | 1u << code % 8);
    return v;
}

TEST(ServerKeys, TransitionsFromTable) {
    enum class Event { Press, Release, VectorDown, VectorUp };
    struct Row {
        bool down;
        Event event;
        bool next;
        bool fresh;
    };
    const Row rows[] = {
        {false, Event::Press, true, true},       {true, Event::Press, true, false},
        {false, Event::Release, false, false},   {true, Event::Release, false, false},
        {false, Event::VectorDown, true, false}, {true, Event::VectorDown, true, false},
        {false, Event::VectorUp, false, false},  {true, Event::VectorUp, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.down ? "down" : "up") + ", event " +
                     std::to_string(int(r.event)));
        ServerKeys keys;
        if (r.down)
            keys.Press(Esc);
        bool fresh = false;
        switch (r.event) {
        case Event::Press:
            fresh = keys.Press(Esc);
            break;
        case Event::Release:
            keys.Release(Esc);
            break;
        case Event::VectorDown:
        case Event::VectorUp:
            keys.KeyVector(r.event == Event::VectorDown ? VectorOf({Esc}) : VectorOf({}));
            break;
        }
        EXPECT_EQ(fresh, r.fresh);
        // Only an up key's press is fresh; the probe is a copy.
        ServerKeys probe = keys;
        EXPECT_EQ(!probe.Press(Esc), r.next);
    }
}

SDL_SysWMmsg Message(const XEvent& x) {
    SDL_SysWMmsg m{};
    SDL_VERSION(&m.version);
    m.subsystem = SDL_SYSWM_X11;
    m.msg.x11.event = x;
    return m;
}

// The server's events in order, read as the input layer reads SDL's window-manager events; the
// fresh presses they give, by keycode. Steps name what the server sent, never what SDL made of
// it: SDL's own key-ups at a focus loss and the releases it drops carry no event of the server's.
TEST(ServerKeys, FreshPressesFromServerEvents) {
    enum class Kind { Press, Release, Vector, FocusGoes, FocusComes, Other };
    struct Step {
        Kind kind;
        unsigned code = 0;
        std::vector<unsigned> down = {}; // the key vector
    };
    const auto Press = [](unsigned c) { return Step{Kind::Press, c}; };
    const auto Release = [](unsigned c) { return Step{Kind::Release, c}; };
    const auto Keymap = [](std::vector<unsigned> d) { return Step{Kind::Vector, 0, d}; };
    const Step Out{Kind::FocusGoes}, In{Kind::FocusComes}, Unrelated{Kind::Other};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<unsigned> presses;
    };
    const Case cases[] = {
        {"tapped twice", {Press(Esc), Release(Esc), Press(Esc), Release(Esc)}, {Esc, Esc}},
        {"held through repeats", {Press(Ret), Press(Ret), Press(Ret), Release(Ret)}, {Ret}},
        {"held through the focus going and coming back",
         {Press(Ret), Press(Ret), Out, In, Keymap({Ret}), Press(Ret), Press(Ret), Release(Ret)},
         {Ret}},
        {"let go while the focus was away, pressed again",
         {Press(Ret), Out, In, Keymap({}), Press(Ret)},
         {Ret, Ret}},
        {"pressed while another window had the focus, held into the window",
         {Out, In, Keymap({Esc}), Press(Esc), Press(Esc), Release(Esc), Press(Esc)},
         {Esc}},
        // However late it is read, the press comes after the vector of the focus's return.
        {"pressed right after the focus came back",
         {Out, In, Keymap({}), Press(Esc), Press(Esc)},
         {Esc}},
        {"the vector as the pointer enters, while held", {Press(Q), Keymap({Q}), Press(Q)}, {Q}},
        // SDL drops this release (it forgot the key); the server's comes all the same, however
        // soon the next press follows.
        {"let go and pressed again at once", {Press(Esc), Release(Esc), Press(Esc)}, {Esc, Esc}},
        {"other events change nothing", {Press(Esc), Unrelated, Press(Esc)}, {Esc}},
        {"two keys: one let go, the other still held",
         {Press(Esc), Press(Ret), Release(Esc), Press(Esc), Press(Ret)},
         {Esc, Ret, Esc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerKeys keys;
        std::vector<unsigned> presses;
        for (const Step& s : c.steps) {
            XEvent x{};
            switch (s.kind) {
            case Kind::Press:
            case Kind::Release:
                x.xkey.type = s.kind == Kind::Press ? KeyPress : KeyRelease;
                x.xkey.keycode = s.code;
                break;
            case Kind::Vector:
                x.xkeymap.type = KeymapNotify;
                for (const unsigned code : s.down)
                    x.xkeymap.key_vector[code / 8] =
                        static_cast<char>(x.xkeymap.key_vector[code / 8] | 1 << code % 8);
                break;
            case Kind::FocusGoes:
            case Kind::FocusComes:
                x.xfocus.type = s.kind == Kind::FocusComes ? FocusIn : FocusOut;
                break;
            case Kind::Other:
                x.xexpose.type = Expose;
                break;
            }
            const std::optional<bool> fresh = ReadX11Event(Message(x), keys);
            EXPECT_EQ(fresh.has_value(), s.kind == Kind::Press);
            if (fresh.value_or(false))
                presses.push_back(s.code);
        }
        EXPECT_EQ(presses, c.presses);
    }
}

// The vector's bits are keycodes: bit k % 8 of byte k / 8, the highest keycode included.
TEST(ServerKeys, KeyVectorNamesKeycodes) {
    for (const unsigned code : {8u, 9u, 36u, 255u}) {
        SCOPED_TRACE(code);
        ServerKeys keys;
        keys.KeyVector(VectorOf({code}));
        EXPECT_FALSE(keys.Press(code));
        EXPECT_TRUE(keys.Press(code == 8 ? 9 : code - 1));
    }
}

} // namespace
