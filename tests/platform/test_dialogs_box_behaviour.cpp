// A message box drawn in the window, without a window: its behaviour table step by step with
// simulated input (keys, clicks, close request, scrolling), what it draws against the recording
// back end, and its loop, which draws only when the input changed the box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/dialogs/box_behaviour.h"
#include "platform/dialogs/box_draw.h"
#include "platform/dialogs/box_loop.h"
#include "platform/gfx/builtin_font.h"
#include "platform/gfx/recording_backend.h"

namespace {

using Kind = ModalInput::Kind;

// Builds a key press; every field other than the kind and the key keeps its ModalInput default.
ModalInput Key(int key) {
    ModalInput in;
    in.kind = Kind::KeyPress;
    in.key = key;
    return in;
}

// Shared by Press, Release and Move; button 1 is the one that clicks the box's buttons, while the
// table's right-click case uses 2 and answers nothing.
ModalInput Mouse(Kind kind, float x, float y, int button = 1) {
    ModalInput in;
    in.kind = kind;
    in.x = x;
    in.y = y;
    in.button = button;
    return in;
}

ModalInput Press(float x, float y, int button = 1) {
    return Mouse(Kind::ButtonPress, x, y, button);
}
ModalInput Release(float x, float y, int button = 1) {
    return Mouse(Kind::ButtonRelease, x, y, button);
}
// A move carries the default button, which the hover and press steps below do not depend on.
ModalInput Move(float x, float y) {
    return Mouse(Kind::MouseMove, x, y);
}

// Positive steps turn the wheel away from the user and scroll up by 3 lines a step, so Wheel(1)
// takes the first line from 20 to 17; negative steps scroll down.
ModalInput Wheel(int steps) {
    ModalInput in;
    in.kind = Kind::Wheel;
    in.steps = steps;
    return in;
}

// A request to close the window: for a question it cancels, for an information box it counts as
// OK.
ModalInput Close() {
    ModalInput in;
    in.kind = Kind::CloseRequest;
    return in;
}

// Centres of the "Quit?" box's buttons on the 1024 x 800 canvas, and a point beside them.
constexpr float OkX = 468, CancelX = 556, ButtonY = 428, AsideX = 300;

// The three ends a box can reach after a run of input, compared by name so that a failing case
// prints words rather than numbers.
enum class Expect { Open, Ok, Cancel };

const char* Name(Expect e) {
    return e == Expect::Open ? "open" : e == Expect::Ok ? "OK" : "Cancel";
}

// Answer is read only once Answered is true, so an open box never reports a stale answer.
Expect Outcome(const BoxBehaviour& b) {
    if (!b.Answered())
        return Expect::Open;
    return b.Answer() ? Expect::Ok : Expect::Cancel;
}

// The behaviour keeps a reference to its layout, so a temporary layout must not compile: neither
// one made in place nor a const one, as a function returning a const layout gives.
static_assert(std::is_constructible_v<BoxBehaviour, DialogKind, const BoxLayout&>);
// With the rvalue forms rejected, a layout can be passed only as a named lvalue that outlives the
// behaviour holding its reference.
static_assert(!std::is_constructible_v<BoxBehaviour, DialogKind, BoxLayout&&>);
static_assert(!std::is_constructible_v<BoxBehaviour, DialogKind, const BoxLayout&&>);

// OK spans x 428 to 507 and y 416 to 439 (80 x 24 from 428,416) and Cancel starts at 516, so the
// edge case's first click, from the top-left corner to the bottom-right pixel, answers OK; a press
// must go down and come up on the same button with the left button, while a key answers even with
// a button held.
TEST(BoxBehaviour, AnswersFromTable) {
    struct Case {
        const char* name;
        DialogKind kind;
        std::vector<ModalInput> inputs;
        Expect expect;
    };
    const auto Q = DialogKind::Confirm;
    const auto N = DialogKind::Notify;
    const Case cases[] = {
        {"Return", Q, {Key(KeyReturn)}, Expect::Ok},
        {"keypad Enter", Q, {Key(KeyKeypadEnter)}, Expect::Ok},
        {"Escape", Q, {Key(KeyEscape)}, Expect::Cancel},
        {"close request", Q, {Close()}, Expect::Cancel},
        {"information box: Escape is OK", N, {Key(KeyEscape)}, Expect::Ok},
        {"information box: close request is OK", N, {Close()}, Expect::Ok},
        {"click on OK", Q, {Press(OkX, ButtonY), Release(OkX, ButtonY)}, Expect::Ok},
        {"click on Cancel",
         Q,
         {Press(CancelX, ButtonY), Release(CancelX, ButtonY)},
         Expect::Cancel},
        {"information box: click on OK",
         N,
         {Press(512, ButtonY), Release(512, ButtonY)},
         Expect::Ok},
        {"pressed on OK, released on Cancel",
         Q,
         {Press(OkX, ButtonY), Release(CancelX, ButtonY)},
         Expect::Open},
        {"pressed beside, released on OK",
         Q,
         {Press(AsideX, ButtonY), Release(OkX, ButtonY)},
         Expect::Open},
        {"right click on OK", Q, {Press(OkX, ButtonY, 2), Release(OkX, ButtonY, 2)}, Expect::Open},
        {"left released while the right button goes down",
         Q,
         {Press(OkX, ButtonY), Press(CancelX, ButtonY, 2), Release(OkX, ButtonY)},
         Expect::Ok},
        {"dragged off and back before the release",
         Q,
         {Press(OkX, ButtonY), Move(AsideX, ButtonY), Move(OkX, ButtonY), Release(OkX, ButtonY)},
         Expect::Ok},
        {"a key while a button is held", Q, {Press(CancelX, ButtonY), Key(KeyReturn)}, Expect::Ok},
        {"button edges: left edge in, right edge out",
         Q,
         {Press(428, 416), Release(507, 439), Press(508, 416), Release(508, 416)},
         Expect::Ok},
        {"the first answer stays", Q, {Key(KeyEscape), Key(KeyReturn)}, Expect::Cancel},
        {"other keys, the wheel and moves answer nothing",
         Q,
         {Key(' '), Key('a'), Key(KeyDown), Wheel(1), Move(OkX, ButtonY)},
         Expect::Open},
    };
    // Each case gets its own layout and behaviour, so no hover, press or answer carries over from
    // the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A named const lvalue, as the static_asserts require, living for the whole loop body and
        // so longer than the box that refers to it.
        const BoxLayout layout = LayOutBox(c.kind, "T", "Quit?", 1024, 800);
        BoxBehaviour box(c.kind, layout);
        for (const ModalInput& in : c.inputs)
            box.Feed(in);
        // Comparing names makes a failure read, for example, "open" against "OK".
        EXPECT_STREQ(Name(Outcome(box)), Name(c.expect));
    }
}

// Hovered and pressed are button indices, 0 for OK, 1 for Cancel and -1 for none: the pressed
// button stays set while the mouse leaves it, a press beside the buttons presses nothing, and a
// release over OK after such a press answers nothing but sets the hover.
TEST(BoxBehaviour, HoverAndPressFollowTheMouse) {
    const BoxLayout layout = LayOutBox(DialogKind::Confirm, "T", "Quit?", 1024, 800);
    BoxBehaviour box(DialogKind::Confirm, layout);
    struct Step {
        ModalInput input;
        int hovered, pressed;
    };
    const Step steps[] = {
        {Move(OkX, ButtonY), 0, -1},      {Move(CancelX, ButtonY), 1, -1},
        {Press(CancelX, ButtonY), 1, 1},  {Move(OkX, ButtonY), 0, 1},
        {Move(AsideX, ButtonY), -1, 1},   {Release(AsideX, ButtonY), -1, -1},
        {Press(AsideX, ButtonY), -1, -1}, {Release(OkX, ButtonY), 0, -1},
    };
    // Before any move the box knows no mouse position, so nothing is hovered.
    EXPECT_EQ(box.HoveredButton(), -1) << "no mouse seen yet";
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        box.Feed(steps[i].input);
        EXPECT_EQ(box.HoveredButton(), steps[i].hovered);
        EXPECT_EQ(box.PressedButton(), steps[i].pressed);
        // None of these steps completes a click on one button, so the box stays open throughout.
        EXPECT_FALSE(box.Answered());
    }
}

// A 60-line information box on the 1024 x 800 canvas, which shows 40 lines and so scrolls.
class ScrollingBox : public ::testing::Test {
  protected:
    // Lines are joined without a trailing line feed, because a final feed would make one more,
    // empty line, as "a\n" wraps to [a][].
    static std::string Lines(int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "line " + std::to_string(i) + (i + 1 < count ? "\n" : "");
        return text;
    }
    // 60 lines of which 40 show: the first line runs from 0 to 20.
    BoxLayout layout = LayOutBox(DialogKind::Notify, "T", Lines(60), 1024, 800);
};

TEST_F(ScrollingBox, KeysWheelAndTrackScrollWithinTheText) {
    ASSERT_EQ(layout.visibleLines, 40);
    BoxBehaviour box(DialogKind::Notify, layout);
    const BoxRect track = layout.scrollTrack;
    // Two pixels in from the track's left edge, so every press lands inside the track.
    const float trackX = track.x + 2;
    struct Step {
        const char* name;
        ModalInput input;
        int first;
    };
    const Step steps[] = {
        {"Up at the top", Key(KeyUp), 0},
        {"Down", Key(KeyDown), 1},
        {"Page Down: a page less one line", Key(KeyPageDown), 20},
        {"Down at the end", Key(KeyDown), 20},
        {"Up", Key(KeyUp), 19},
        {"Home", Key(KeyHome), 0},
        {"End", Key(KeyEnd), 20},
        {"wheel away from the user: 3 lines up", Wheel(1), 17},
        {"wheel toward the user, past the end", Wheel(-2), 20},
        {"Page Up", Key(KeyPageUp), 0},
        {"press on the track below the thumb", Press(trackX, track.y + track.h - 1), 20},
        {"release", Release(trackX, track.y + track.h - 1), 20},
        {"press on the track above the thumb", Press(trackX, track.y), 0},
        {"release", Release(trackX, track.y), 0},
        {"press on the thumb itself", Press(trackX, track.y + 5), 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        box.Feed(s.input);
        EXPECT_EQ(box.FirstLine(), s.first);
        // Scrolling, by key, wheel or track, never answers the box.
        EXPECT_FALSE(box.Answered());
    }
}

// Three lines all fit, so no key or wheel moves the first line from 0.
TEST_F(ScrollingBox, ShortTextDoesNotScroll) {
    const BoxLayout small = LayOutBox(DialogKind::Notify, "T", Lines(3), 1024, 800);
    BoxBehaviour box(DialogKind::Notify, small);
    for (const ModalInput& in : {Key(KeyDown), Key(KeyEnd), Wheel(-3), Key(KeyPageDown)})
        box.Feed(in);
    EXPECT_EQ(box.FirstLine(), 0);
}

// The box's drawing: what a picture of the screen shows, checked shape by shape.
class BoxDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        // A caller mid-frame with a state of its own: the box must not inherit it.
        DrawState odd;
        odd.r = 1;
        odd.alpha = 0.3f;
        odd.lineWidth = 5;
        odd.scaleX = odd.scaleY = 2;
        odd.rotation = 45;
        odd.blend = 1;
        odd.clipX = odd.clipY = 10;
        odd.clipW = odd.clipH = 20;
        odd.font = std::make_shared<OtherFont>();
        SetDrawState(odd);
        // From here on every draw call lands in the recorder.
        SetDrawBackend(&recorder);
    }
    // The backend is cleared because it points at this fixture's recorder, and the state goes back
    // to its default so no later test starts from the odd one.
    void TearDown() override {
        SetDrawBackend(nullptr);
        SetDrawState(DrawState{});
    }
    // A font whose metrics differ from the built-in one, so a text drawn with the caller's font is
    // caught by the font comparison.
    struct OtherFont : TFont {
        float TextWidth(std::string_view) const override { return 1; }
        float TextHeight() const override { return 1; }
    };

    // Pointers into recorder.calls, valid only until the calls are cleared or added to.
    std::vector<const RecordingBackend::Call*> Texts() const {
        std::vector<const RecordingBackend::Call*> texts;
        for (const auto& call : recorder.calls)
            if (call.kind == RecordingBackend::Kind::Text)
                texts.push_back(&call);
        return texts;
    }
    // The first text call with exactly this text, or nullptr when none was drawn.
    const RecordingBackend::Call* TextCall(const std::string& text) const {
        for (const auto* call : Texts())
            if (call->text == text)
                return call;
        return nullptr;
    }
    // The last filled rectangle of the colour.
    const RecordingBackend::Call* RectOf(BoxColour c) const {
        const RecordingBackend::Call* found = nullptr;
        for (const auto& call : recorder.calls)
            if (call.kind == RecordingBackend::Kind::Rect && call.state.r == c.r &&
                call.state.g == c.g && call.state.b == c.b)
                found = &call;
        return found;
    }
    // Coordinates are cut to whole numbers, so "408,384" matches 408.0 and 408.5 alike.
    static std::string At(const RecordingBackend::Call& c) {
        return std::to_string(static_cast<int>(c.x1)) + "," +
               std::to_string(static_cast<int>(c.y1));
    }
    // x2 and y2 are printed after the position as a width and a height, as the expectations below
    // read them.
    static std::string Rect(const RecordingBackend::Call& c) {
        return At(c) + " " + std::to_string(static_cast<int>(c.x2)) + "x" +
               std::to_string(static_cast<int>(c.y2));
    }

    RecordingBackend recorder;
};

// Each face is its layout rectangle inset by 1 a side: the box 392,344 240x112 gives the body
// 393,345 238x110, and OK at 428,416 80x24 gives 429,417 78x22; labels are centred at 8 pixels a
// character and 16 a line, so "OK" starts at 428 + (80 - 16) / 2 = 460, y 416 + (24 - 16) / 2 =
// 420, and "Cancel" at 516 + (80 - 48) / 2 = 532.
TEST_F(BoxDrawing, QuitQuestionOverTheBackdrop) {
    const BoxLayout layout = LayOutBox(DialogKind::Confirm, "Title", "Quit?", 1024, 800);
    const BoxBehaviour box(DialogKind::Confirm, layout);
    const auto backdrop = NewImage(1024, 800, 1, 0);
    DrawBox(layout, box, backdrop.get());

    // The first two calls must be the backdrop and then the dimming over the whole canvas, before
    // any part of the box.
    ASSERT_GE(recorder.calls.size(), 2u);
    const auto& picture = recorder.calls[0];
    ASSERT_EQ(picture.kind, RecordingBackend::Kind::ImageArea);
    EXPECT_EQ(picture.image, backdrop.get());
    EXPECT_EQ(Rect(picture), "0,0 1024x800");
    EXPECT_NE(picture.state.blend, BlendAlpha) << "the picture replaces what is under it";
    const auto& dim = recorder.calls[1];
    ASSERT_EQ(dim.kind, RecordingBackend::Kind::Rect);
    EXPECT_EQ(Rect(dim), "0,0 1024x800");
    EXPECT_EQ(dim.state.blend, BlendAlpha);
    // The dimming is black, darkened by the BoxDimming alpha.
    EXPECT_EQ(dim.state.r + dim.state.g + dim.state.b, 0);
    EXPECT_EQ(dim.state.alpha, BoxDimming);

    ASSERT_TRUE(RectOf(BoxBodyColour));
    EXPECT_EQ(Rect(*RectOf(BoxBodyColour)), "393,345 238x110");
    ASSERT_TRUE(RectOf(BoxOkFaceColour));
    EXPECT_EQ(Rect(*RectOf(BoxOkFaceColour)), "429,417 78x22");
    ASSERT_TRUE(RectOf(BoxCancelFaceColour));
    EXPECT_EQ(Rect(*RectOf(BoxCancelFaceColour)), "517,417 78x22");
    EXPECT_FALSE(RectOf(BoxTrackColour)) << "no scroll bar for one line";

    struct Label {
        const char* text;
        const char* at;
        BoxColour colour;
    };
    for (const Label& l :
         {Label{"Title", "400,348", BoxTitleTextColour}, Label{"Quit?", "408,384", BoxTextColour},
          Label{"OK", "460,420", BoxOkLabelColour},
          Label{"Cancel", "532,420", BoxCancelLabelColour}}) {
        SCOPED_TRACE(l.text);
        const auto* call = TextCall(l.text);
        ASSERT_TRUE(call);
        EXPECT_EQ(At(*call), l.at);
        EXPECT_EQ(call->state.r, l.colour.r);
        EXPECT_EQ(call->state.g, l.colour.g);
        EXPECT_EQ(call->state.b, l.colour.b);
    }
    // One title, one line of text and two labels make four texts, so nothing else is written.
    EXPECT_EQ(Texts().size(), 4u);
    for (const auto* call : Texts())
        EXPECT_EQ(call->state.font, BuiltinUtf8Font()) << call->text;
    // A negative clip width stands for no clipping; only the backdrop and the dimming are exempt
    // from full alpha.
    for (const auto& call : recorder.calls) {
        SCOPED_TRACE(Rect(call));
        EXPECT_EQ(call.state.scaleX, 1.0f);
        EXPECT_EQ(call.state.scaleY, 1.0f);
        EXPECT_EQ(call.state.rotation, 0.0f);
        EXPECT_LT(call.state.clipW, 0.0f);
        if (&call != &picture && &call != &dim) {
            EXPECT_EQ(call.state.alpha, 1.0f);
        }
    }
}

// Hovering draws the whole 80 x 24 button in the edge colour and insets the face by 2 instead of 1
// (518,418 76x20); pressing swaps the face colour for the pressed one.
TEST_F(BoxDrawing, HoveredAndPressedButtonsChangeTheirLook) {
    const BoxLayout layout = LayOutBox(DialogKind::Confirm, "T", "Quit?", 1024, 800);
    BoxBehaviour box(DialogKind::Confirm, layout);
    box.Feed(Move(CancelX, ButtonY));
    DrawBox(layout, box, nullptr);
    ASSERT_TRUE(RectOf(BoxHoverEdgeColour));
    EXPECT_EQ(Rect(*RectOf(BoxHoverEdgeColour)), "516,416 80x24");
    ASSERT_TRUE(RectOf(BoxCancelFaceColour));
    EXPECT_EQ(Rect(*RectOf(BoxCancelFaceColour)), "518,418 76x20");
    EXPECT_FALSE(RectOf(BoxCancelPressedColour));

    recorder.calls.clear();
    box.Feed(Press(CancelX, ButtonY));
    DrawBox(layout, box, nullptr);
    EXPECT_TRUE(RectOf(BoxCancelPressedColour));
    EXPECT_FALSE(RectOf(BoxCancelFaceColour));

    recorder.calls.clear();
    box.Feed(Move(AsideX, ButtonY)); // still held, but no longer over it: drawn raised
    DrawBox(layout, box, nullptr);
    EXPECT_FALSE(RectOf(BoxCancelPressedColour));
    EXPECT_FALSE(RectOf(BoxHoverEdgeColour));
    // With a null backdrop no image is drawn, so the first call is already the dimming rectangle.
    EXPECT_EQ(recorder.calls[0].kind, RecordingBackend::Kind::Rect) << "no backdrop";
}

TEST_F(BoxDrawing, ScrolledTextShowsItsWindowOfLinesAndTheThumb) {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    text.pop_back();
    const BoxLayout layout = LayOutBox(DialogKind::Notify, "T", text, 1024, 800);
    BoxBehaviour box(DialogKind::Notify, layout);
    box.Feed(Key(KeyEnd));
    DrawBox(layout, box, nullptr);
    std::vector<std::string> shown;
    for (const auto* call : Texts())
        if (call->text.rfind("line ", 0) == 0)
            shown.push_back(call->text + " at " + At(*call));
    ASSERT_EQ(shown.size(), 40u);
    ASSERT_EQ(layout.textArea.y, 72.0f); // (800 - 96 - 40 * 16) / 2 + 24 + 16
    EXPECT_EQ(shown.front(), "line 20 at 408,72");
    EXPECT_EQ(shown.back(), "line 59 at 408,696");
    ASSERT_TRUE(RectOf(BoxThumbColour));
    const BoxRect thumb = layout.Thumb(20);
    EXPECT_EQ(RectOf(BoxThumbColour)->y1, thumb.y);
    EXPECT_EQ(RectOf(BoxThumbColour)->y1 + RectOf(BoxThumbColour)->y2,
              layout.scrollTrack.y + layout.scrollTrack.h);
    ASSERT_TRUE(TextCall("OK"));
    // The OK label's bottom, 16 below its top, must lie above the canvas edge less 32, 768.
    EXPECT_LT(TextCall("OK")->y1 + 16, 800 - 32) << "the button stays on the canvas";
}

// The loop draws a picture (backdrop to flip) at the start and after each input that changes
// the box or asks for a redraw; never for input that changes nothing, and none once answered.
class BoxLoop : public ::testing::Test {
  protected:
    // Every picture the loop draws is recorded, flips included.
    void SetUp() override { SetDrawBackend(&recorder); }
    void TearDown() override {
        SetDrawBackend(nullptr);
        SetDrawState(DrawState{});
    }
    // Number of recorded calls of one kind since the recorder was made.
    int Count(RecordingBackend::Kind kind) const {
        int count = 0;
        for (const auto& call : recorder.calls)
            count += call.kind == kind;
        return count;
    }
    struct Step {
        const char* name;
        ModalInput input;
        bool drawn; // a new picture after it
    };
    // Runs the loop over the steps; `next` reports no more input after the last.
    bool Run(const BoxLayout& layout, DialogKind kind, const std::vector<Step>& steps) {
        // A 1024 x 800 backdrop like the canvas, kept alive for the whole loop.
        const auto backdrop = NewImage(1024, 800, 1, 0);
        std::size_t given = 0;
        int flipsBefore = 0;
        // Each call to the input callback first checks the flips since the last call: 1 before the
        // first input, then one or none for the step just fed; the flip count after the step that
        // ends the loop is checked only by each test's total.
        const bool answer = RunBoxLoop(kind, layout, backdrop.get(), [&](ModalInput& input) {
            const int flips = Count(RecordingBackend::Kind::Flip);
            if (given == 0) {
                EXPECT_EQ(flips, 1) << "the first picture";
            } else {
                SCOPED_TRACE(steps[given - 1].name);
                EXPECT_EQ(flips - flipsBefore, steps[given - 1].drawn ? 1 : 0);
            }
            flipsBefore = flips;
            // Returning false tells the loop no input can come.
            if (given == steps.size())
                return false;
            // The step is read before the index moves on, so steps[given - 1] is always the step
            // most recently fed.
            input = steps[given++].input;
            return true;
        });
        // Every picture is whole: the backdrop, then the box, then the flip.
        EXPECT_EQ(Count(RecordingBackend::Kind::ImageArea), Count(RecordingBackend::Kind::Flip));
        return answer;
    }
    RecordingBackend recorder;
};

// Six flips: the first picture plus the five steps marked drawn; the right button presses nothing,
// and releasing beside Cancel after moving off it changes no picture, since a held button off its
// face is already drawn raised.
TEST_F(BoxLoop, DrawsOncePerInputThatChangesTheBox) {
    const BoxLayout layout = LayOutBox(DialogKind::Confirm, "T", "Quit?", 1024, 800);
    ModalInput redraw;
    redraw.kind = Kind::Redraw;
    const std::vector<Step> steps = {
        {"a move beside the buttons", Move(AsideX, ButtonY), false},
        {"onto OK", Move(OkX, ButtonY), true},
        {"within OK", Move(OkX + 10, ButtonY + 5), false},
        {"onto Cancel", Move(CancelX, ButtonY), true},
        {"a key that does nothing", Key('a'), false},
        {"Down in a text that does not scroll", Key(KeyDown), false},
        {"the wheel in a text that does not scroll", Wheel(-1), false},
        {"a redraw (expose)", redraw, true},
        {"the right button on Cancel", Press(CancelX, ButtonY, 2), false},
        {"press on Cancel", Press(CancelX, ButtonY), true},
        {"off Cancel while held", Move(AsideX, ButtonY), true},
        {"released beside", Release(AsideX, ButtonY), false},
        {"Escape answers", Key(KeyEscape), false},
    };
    EXPECT_FALSE(Run(layout, DialogKind::Confirm, steps));
    EXPECT_EQ(Count(RecordingBackend::Kind::Flip), 6);
}

// The trailing line feed is kept, so the text has one more, empty line; Up at the top, Down at the
// end and the wheel past the end change nothing and draw nothing, and Return answers the
// information box with OK.
TEST_F(BoxLoop, DrawsAgainOnlyWhenTheTextScrolls) {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    const BoxLayout layout = LayOutBox(DialogKind::Notify, "T", text, 1024, 800);
    const std::vector<Step> steps = {
        {"Up at the top", Key(KeyUp), false},
        {"Down", Key(KeyDown), true},
        {"End", Key(KeyEnd), true},
        {"Down at the end", Key(KeyDown), false},
        {"wheel past the end", Wheel(-3), false},
        {"wheel up", Wheel(1), true},
        {"Return answers", Key(KeyReturn), false},
    };
    EXPECT_TRUE(Run(layout, DialogKind::Notify, steps));
}

// Without input to come, the box ends unanswered rather than waiting or drawing on.
TEST_F(BoxLoop, EndsUnansweredWhenNoInputCanCome) {
    const BoxLayout layout = LayOutBox(DialogKind::Confirm, "T", "Quit?", 1024, 800);
    // One drawn step, then no input: two flips, the first picture and the one after the move, and
    // the box ends unanswered.
    EXPECT_FALSE(Run(layout, DialogKind::Confirm, {{"onto OK", Move(OkX, ButtonY), true}}));
    EXPECT_EQ(Count(RecordingBackend::Kind::Flip), 2);
}

} // namespace
