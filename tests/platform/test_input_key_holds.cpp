// The key table over SDL's events alone: each row of the table in key_holds.h, then the holds
// that SDL's forgetting breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/key_holds.h"

namespace {

// Three distinct keys; the cases need only that they differ.
constexpr int Esc = 27, Ret = 13, A = 'a';

// The three states the probe in StateOf can tell apart: Up gives a fresh press, Down gives one
// only after a release, and Blind gives none even then.
enum class State { Up, Down, Blind };

// Names let SCOPED_TRACE and the final comparison print "blind" rather than an enum value when a
// row fails.
const char* Name(State s) {
    return s == State::Up ? "up" : s == State::Down ? "down" : "blind";
}

// A key's state told by what the table does next, on copies: only an up key's press is fresh,
// and a blind key keeps its hold through a release.
State StateOf(const KeyHolds& holds, int key) {
    // Each try starts from its own copy, so reading the state leaves the holds under test as they
    // were.
    KeyHolds probe = holds;
    if (probe.Press(key, false))
        return State::Up;
    // The first Press left the copy down, so the second try starts again from the original.
    probe = holds;
    probe.Release(key);
    // A Down key goes up on release, so its next press is fresh; a Blind key's release is
    // absorbed, so its next press still is not.
    return probe.Press(key, false) ? State::Down : State::Blind;
}

// Reaches each state by the shortest path: Down is one press, and Blind is a press followed by
// Forget, which the table turns from Down to Blind.
KeyHolds InState(State s, int key) {
    KeyHolds holds;
    if (s != State::Up)
        holds.Press(key, false);
    if (s == State::Blind)
        holds.Forget();
    return holds;
}

TEST(KeyHolds, TransitionsFromTable) {
    enum class Event { Press, Repeat, Release, Forget };
    struct Row {
        State from;
        Event event;
        State next;
        bool fresh;
    };
    // Only a real press from Up is fresh; a repeat from Up or Blind marks the key down without a
    // fresh press, and from Blind only a press or repeat ends the blindness.
    const Row rows[] = {
        {State::Up, Event::Press, State::Down, true},
        {State::Up, Event::Repeat, State::Down, false},
        {State::Up, Event::Release, State::Up, false},
        {State::Down, Event::Press, State::Down, false},
        {State::Down, Event::Repeat, State::Down, false},
        {State::Down, Event::Release, State::Up, false},
        {State::Up, Event::Forget, State::Up, false},
        {State::Down, Event::Forget, State::Blind, false},
        {State::Blind, Event::Forget, State::Blind, false},
        {State::Blind, Event::Press, State::Down, false},
        {State::Blind, Event::Repeat, State::Down, false},
        {State::Blind, Event::Release, State::Blind, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(Name(r.from)) + ", event " + std::to_string(int(r.event)));
        KeyHolds holds = InState(r.from, Esc);
        // Stops the row if InState missed its state, since the transition checked below would then
        // start somewhere else.
        ASSERT_EQ(StateOf(holds, Esc), r.from);
        // Release and Forget return nothing, so fresh stays false and their rows expect false.
        bool fresh = false;
        switch (r.event) {
        case Event::Press:
        case Event::Repeat:
            // A repeat is a Press with the repeat flag set; the row from Up shows that the flag
            // withholds freshness.
            fresh = holds.Press(Esc, r.event == Event::Repeat);
            break;
        case Event::Release:
            holds.Release(Esc);
            break;
        case Event::Forget:
            holds.Forget();
            break;
        }
        EXPECT_EQ(fresh, r.fresh);
        EXPECT_EQ(Name(StateOf(holds, Esc)), std::string(Name(r.next)));
    }
}

// Holds through SDL's forgetting, step by step, and the fresh presses they give.
TEST(KeyHolds, HoldsThroughForgettingFromTable) {
    enum class Kind { Press, Repeat, Release, Forget };
    struct Step {
        Kind kind;
        int key = 0;
    };
    const auto Press = [](int k) { return Step{Kind::Press, k}; };
    const auto Repeat = [](int k) { return Step{Kind::Repeat, k}; };
    const auto Release = [](int k) { return Step{Kind::Release, k}; };
    const Step Forget{Kind::Forget};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> presses;
    };
    // Trace of the third case: the first press is fresh, Forget makes Esc blind, SDL's release is
    // absorbed, the next press and repeat only end the blindness, the release makes Esc up and the
    // last press is fresh, so Esc is listed twice.
    const Case cases[] = {
        {"tapped", {Press(Esc), Release(Esc), Press(Esc), Release(Esc)}, {Esc, Esc}},
        {"held long through repeats",
         {Press(Ret), Repeat(Ret), Repeat(Ret), Repeat(Ret), Release(Ret)},
         {Ret}},
        {"held from before: SDL's own release, the unmarked repeat, repeats, then a fresh press",
         {Press(Esc), Forget, Release(Esc), Press(Esc), Repeat(Esc), Release(Esc), Press(Esc)},
         {Esc, Esc}},
        {"focus lost and regained while held",
         {Press(Ret), Forget, Release(Ret), Forget, Press(Ret), Repeat(Ret), Release(Ret)},
         {Ret}},
        {"a key let go stays up", {Press(Esc), Release(Esc), Forget, Press(Esc)}, {Esc, Esc}},
        {"one key held from before, another pressed",
         {Press(Esc), Forget, Release(Esc), Press(A), Press(Esc)},
         {Esc, A}},
        // Nobody tells the release SDL dropped: the press after it is taken for the old hold.
        {"let go unseen, pressed again", {Press(Esc), Forget, Press(Esc)}, {Esc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table, so no hold carries over from the one before.
        KeyHolds holds;
        std::vector<int> presses;
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case Kind::Press:
            case Kind::Repeat:
                if (holds.Press(s.key, s.kind == Kind::Repeat))
                    presses.push_back(s.key);
                break;
            case Kind::Release:
                holds.Release(s.key);
                break;
            case Kind::Forget:
                holds.Forget();
                break;
            }
        }
        // The whole ordered list is compared, so a lost fresh press and an extra one both fail.
        EXPECT_EQ(presses, c.presses);
    }
}

} // namespace
