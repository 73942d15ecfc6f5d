// The key table against the keyboard's answer: each row of the table in key_holds.h, then the
// holds that SDL's forgetting breaks, with an answer and without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/key_holds.h"

namespace {

constexpr int Esc = 27, Ret = 13, A = 'a';

enum class State { Up, Down, Blind };

const char* Name(State s) {
    return s == State::Up ? "up" : s == State::Down ? "down" : "blind";
}

// A key's state told by what the table does next, on copies: only an up key's press is fresh,
// and a blind key keeps its hold through a release.
State StateOf(const KeyHolds& holds, int key) {
    KeyHolds probe = holds;
    if (probe.Press(key, false))
        return State::Up;
    probe = holds;
    probe.Release(key);
    return probe.Press(key, false) ? State::Down : State::Blind;
}

KeyHolds InState(State s, int key) {
    KeyHolds holds;
    if (s == State::Down)
        holds.Press(key, false);
    else if (s == State::Blind)
        holds.Forget(std::unordered_set<int>{key});
    return holds;
}

TEST(KeyHolds, TransitionsFromTable) {
    enum class Event { Press, Repeat, Release, ForgetDown, ForgetUp, RecheckUp, RecheckDown };
    struct Row {
        State from;
        Event event;
        State next;
        bool fresh;
    };
    const Row rows[] = {
        {State::Up, Event::Press, State::Down, true},
        {State::Up, Event::Repeat, State::Down, false},
        {State::Up, Event::Release, State::Up, false},
        {State::Down, Event::Press, State::Down, false},
        {State::Down, Event::Repeat, State::Down, false},
        {State::Down, Event::Release, State::Up, false},
        {State::Up, Event::ForgetDown, State::Blind, false},
        {State::Down, Event::ForgetDown, State::Blind, false},
        {State::Blind, Event::ForgetDown, State::Blind, false},
        {State::Up, Event::ForgetUp, State::Up, false},
        {State::Down, Event::ForgetUp, State::Up, false},
        {State::Blind, Event::ForgetUp, State::Up, false},
        {State::Blind, Event::Press, State::Down, false},
        {State::Blind, Event::Repeat, State::Down, false},
        {State::Blind, Event::Release, State::Blind, false},
        {State::Blind, Event::RecheckUp, State::Up, false},
        {State::Blind, Event::RecheckDown, State::Blind, false},
        // Asking again concerns blind keys alone: a key SDL reports held keeps its hold.
        {State::Down, Event::RecheckUp, State::Down, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(Name(r.from)) + ", event " + std::to_string(int(r.event)));
        KeyHolds holds = InState(r.from, Esc);
        ASSERT_EQ(StateOf(holds, Esc), r.from);
        bool fresh = false;
        const std::unordered_set<int> down{Esc}, up{};
        switch (r.event) {
        case Event::Press:
        case Event::Repeat:
            fresh = holds.Press(Esc, r.event == Event::Repeat);
            break;
        case Event::Release:
            holds.Release(Esc);
            break;
        case Event::ForgetDown:
        case Event::ForgetUp:
            holds.Forget(r.event == Event::ForgetDown ? down : up);
            break;
        case Event::RecheckUp:
        case Event::RecheckDown:
            holds.Recheck(r.event == Event::RecheckDown ? down : up);
            break;
        }
        EXPECT_EQ(fresh, r.fresh);
        EXPECT_EQ(Name(StateOf(holds, Esc)), std::string(Name(r.next)));
        EXPECT_EQ(holds.Rechecking(), r.next == State::Blind);
    }
}

// Holds through SDL's forgetting, step by step with the keyboard's answers, and the fresh
// presses they give.
TEST(KeyHolds, HoldsThroughForgettingFromTable) {
    enum class Kind { Press, Repeat, Release, Forget, Recheck };
    struct Step {
        Kind kind;
        int key = 0;
        KeysDown down = std::nullopt; // the answer, for Forget and Recheck
    };
    const auto Press = [](int k) { return Step{Kind::Press, k}; };
    const auto Repeat = [](int k) { return Step{Kind::Repeat, k}; };
    const auto Release = [](int k) { return Step{Kind::Release, k}; };
    const auto Forget = [](KeysDown d) { return Step{Kind::Forget, 0, d}; };
    const auto Recheck = [](KeysDown d) { return Step{Kind::Recheck, 0, d}; };
    using Keys = std::unordered_set<int>;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> presses;
        bool rechecking; // at the end
    };
    const Case cases[] = {
        {"tapped", {Press(Esc), Release(Esc), Press(Esc), Release(Esc)}, {Esc, Esc}, false},
        {"held long through repeats",
         {Press(Ret), Repeat(Ret), Repeat(Ret), Repeat(Ret), Release(Ret)},
         {Ret},
         false},
        {"held from before and still down: SDL's own release, the unmarked repeat, repeats",
         {Press(Esc), Forget(Keys{Esc}), Release(Esc), Press(Esc), Repeat(Esc), Release(Esc)},
         {Esc},
         false},
        {"held from before, asked again while still down",
         {Press(Esc), Forget(Keys{Esc}), Release(Esc), Recheck(Keys{Esc}), Press(Esc), Repeat(Esc)},
         {Esc},
         false},
        {"released while SDL was blind: let go before it was forgotten",
         {Press(Esc), Forget(Keys{}), Release(Esc), Press(Esc)},
         {Esc, Esc},
         false},
        {"pressed again after a dropped release, held long",
         {Press(Esc), Forget(Keys{Esc}), Release(Esc), Recheck(Keys{}), Press(Esc), Repeat(Esc),
          Repeat(Esc), Release(Esc)},
         {Esc, Esc},
         false},
        {"pressed again after a dropped release, tapped",
         {Press(Esc), Forget(Keys{Esc}), Recheck(Keys{}), Press(Esc), Release(Esc)},
         {Esc, Esc},
         false},
        {"focus lost and regained while held",
         {Press(Ret), Release(Ret), Forget(Keys{Ret}), Forget(Keys{Ret}), Press(Ret), Repeat(Ret),
          Release(Ret)},
         {Ret},
         false},
        {"let go while the focus was away",
         {Press(Ret), Release(Ret), Forget(Keys{Ret}), Recheck(Keys{}), Forget(Keys{}), Press(Ret)},
         {Ret, Ret},
         false},
        {"pressed while another window had the focus, held into the window",
         {Forget(Keys{}), Forget(Keys{A}), Press(A), Repeat(A), Release(A)},
         {},
         false},
        {"one key let go, the other still blind",
         {Press(Esc), Press(Ret), Forget(Keys{Esc, Ret}), Recheck(Keys{Ret}), Press(Esc)},
         {Esc, Ret, Esc},
         true},
        // Without an answer the table's own holds are the keys held.
        {"no answer: held from before",
         {Press(Esc), Forget(std::nullopt), Release(Esc), Press(Esc), Repeat(Esc), Release(Esc),
          Press(Esc)},
         {Esc, Esc},
         false},
        {"no answer: asking again cannot tell", {Press(Esc), Forget(std::nullopt)}, {Esc}, false},
        {"no answer: a key let go stays up",
         {Press(Esc), Release(Esc), Forget(std::nullopt), Press(Esc)},
         {Esc, Esc},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
                holds.Forget(s.down);
                break;
            case Kind::Recheck:
                holds.Recheck(s.down);
                break;
            }
        }
        EXPECT_EQ(presses, c.presses);
        EXPECT_EQ(holds.Rechecking(), c.rechecking);
    }
}

} // namespace
