// The widget kit's behaviour without a window: the event queue, program-side value changes, user
// clicks, drags and list picks, lookup by name, margins, tool tips and the drawing state.
#include <gtest/gtest.h>

#include "platform/fixtures/skin_tools/kit_fixture.h"

namespace {

// A panel at (100, 50) with inner corner (104, 53): a button, two check boxes, a slider and a
// drop-down list whose opened rows cover the lower check box.
class KitEvents : public KitTest {
  protected:
    // Builds the panel and registers it with GUI::AddGadget, then adds the five children in order.
    // The list gets items A, B and C with A selected. Drain empties what setup queued, so each
    // test starts with an empty queue.
    void SetUp() override {
        KitTest::SetUp();
        panel = GUI_Panel::Create(100, 50, 400, 300, "pnlMain");
        GUI::AddGadget(panel);
        button = GUI_Button::Create(10, 10, 60, 24, "btnGo", "Go");
        check = GUI_CheckBox::Create(10, 40, 100, 24, "chkA", "A");
        slider = GUI_Slider::Create(10, 80, 201, "sldS", 0);
        list = GUI_Combobox::Create(10, 120, 120, 24, "cmbL");
        under = GUI_CheckBox::Create(10, 150, 100, 24, "chkUnder", "Under");
        for (auto gadget :
             std::initializer_list<std::shared_ptr<GUI_Base>>{button, check, slider, list, under}) {
            panel->AddChild(gadget);
        }
        for (const char* item : {"A", "B", "C"}) {
            // The last argument 0 leaves the selection alone; ItemCalls shows that 1 selects the
            // new item.
            list->AddItem(item, 0, "", 0);
        }
        list->SetSelected(0);
        Drain();
    }

    // Screen centre of a gadget.
    static float CX(const GUI_Base& g) { return g.ScreenX() + g.w / 2.0f; }
    // ScreenX and ScreenY already include the panel's inner corner, so these are absolute mouse
    // positions.
    static float CY(const GUI_Base& g) { return g.ScreenY() + g.h / 2.0f; }
    // Centre of row r of the opened list: rows start inside the drop frame's 1-pixel border.
    float RowY(int r) const { return list->ScreenY() + 24 + 1 + 18.0f * r + 9.0f; }

    std::shared_ptr<GUI_Panel> panel;
    std::shared_ptr<GUI_Button> button;
    std::shared_ptr<GUI_CheckBox> check;
    std::shared_ptr<GUI_Slider> slider;
    std::shared_ptr<GUI_Combobox> list;
    std::shared_ptr<GUI_CheckBox> under;
};

// Compares gadget, id and data in order. The ASSERT on the size returns from this helper only, so
// the loop never reads past either vector.
void ExpectEvents(const std::vector<GUI_Event>& events,
                  const std::vector<std::tuple<const GUI_Base*, int, int>>& expected) {
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(events[i].gadget.get(), std::get<0>(expected[i]));
        EXPECT_EQ(events[i].id, std::get<1>(expected[i]));
        EXPECT_EQ(events[i].data, std::get<2>(expected[i]));
    }
}

// Each case drives a fresh slider (range 0 to 10, value 0) through its steps, then checks the
// CHANGE data queued and the final value. A value is clamped to the range and queues an event only
// if it differs from the current one. A value off the interval's steps is ignored, and a new range
// clamps the value silently.
TEST_F(KitEvents, SliderValuesSetByTheProgram) {
    struct Step {
        enum { Value, Range, Interval } op;
        int a, b;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> events; // data of the CHANGE events, in order
        int value;
    } cases[] = {
        {"a new value queues a change", {{Step::Value, 5, 0}}, {5}, 5},
        {"the same value queues nothing", {{Step::Value, 5, 0}, {Step::Value, 5, 0}}, {5}, 5},
        {"a value past the default range is cut to 10", {{Step::Value, 61, 0}}, {10}, 10},
        {"range first, then 61", {{Step::Range, 0, 100}, {Step::Value, 61, 0}}, {61}, 61},
        {"below the range", {{Step::Value, 4, 0}, {Step::Value, -4, 0}}, {4, 0}, 0},
        {"cut to the end it already holds", {{Step::Value, 10, 0}, {Step::Value, 12, 0}}, {10}, 10},
        {"off the steps changes nothing",
         {{Step::Interval, 2, 0}, {Step::Value, 3, 0}, {Step::Value, 4, 0}},
         {4},
         4},
        {"a new range moves the value to the nearer end without an event",
         {{Step::Range, 0, 100}, {Step::Value, 61, 0}, {Step::Range, 20, 30}},
         {61},
         30},
        {"a range above the value", {{Step::Value, 7, 0}, {Step::Range, 40, 50}}, {7}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new slider per case, so no case inherits another's range, interval or value.
        auto s = GUI_Slider::Create(0, 0, 100, "sldCase", 0);
        EXPECT_EQ(s->minimum, 0);
        EXPECT_EQ(s->maximum, 10);
        EXPECT_EQ(s->Value, 0);
        EXPECT_TRUE(s->showTicks);
        for (const Step& step : c.steps) {
            if (step.op == Step::Value) {
                s->SetValue(step.a);
            } else if (step.op == Step::Range) {
                s->SetMinMax(step.a, step.b);
            } else {
                // The interval is set on the field directly; this test goes through no setter for
                // it.
                s->interval = step.a;
            }
        }
        std::vector<int> data;
        for (const auto& event : Drain()) {
            EXPECT_EQ(event.gadget.get(), s.get());
            EXPECT_EQ(event.id, GUI_EVENT_CHANGE);
            data.push_back(event.data);
        }
        EXPECT_EQ(data, c.events);
        EXPECT_EQ(s->Value, c.value);
    }
}

TEST_F(KitEvents, QueueKeepsOrderUntilTheNextRefreshEmptiesIt) {
    slider->SetValue(3);
    auto other = GUI_Slider::Create(0, 0, 50, "sldOther", 0);
    other->SetValue(4);
    slider->SetValue(5);
    ExpectEvents(Drain(), {{slider.get(), 10, 3}, {other.get(), 10, 4}, {slider.get(), 10, 5}});
    // GetEvent reports false once Drain has emptied the queue.
    EXPECT_FALSE(GUI::GetEvent());

    // This change is queued, but the refresh below discards the queue before handling input. The
    // refresh returns nothing, and the queue is still empty afterwards.
    slider->SetValue(6);
    // The refresh empties the queue first, then queues only what happens in it.
    EXPECT_TRUE(Frame(0, 0, false).empty());
    EXPECT_FALSE(GUI::GetEvent());
}

// Unlike slider SetValue, these check box, list and slider calls queue no event.
TEST_F(KitEvents, ProgramSideChangesQueueNothing) {
    check->SetValue(1);
    EXPECT_EQ(check->GetValue(), 1);
    check->SetValue(0);
    list->AddItem("D", 7, "tip", 1);
    list->InsertItem(0, "Z", 0, "", 1);
    list->SetSelected(2);
    list->RemoveItem(1);
    slider->SetShowTicks(0);
    EXPECT_TRUE(Drain().empty());
}

// Each click flips the box and reports the new value as the event's data.
TEST_F(KitEvents, CheckBoxToggles) {
    ExpectEvents(Click(CX(*check), CY(*check)), {{check.get(), GUI_EVENT_CHANGE, 1}});
    EXPECT_EQ(check->GetValue(), 1);
    ExpectEvents(Click(CX(*check), CY(*check)), {{check.get(), GUI_EVENT_CHANGE, 0}});
    EXPECT_EQ(check->GetValue(), 0);
}

TEST_F(KitEvents, ButtonClicks) {
    const float bx = CX(*button), by = CY(*button);
    const struct {
        const char* name;
        std::vector<std::tuple<float, float, bool>> frames;
        bool clicks;
    } cases[] = {
        {"press and release on it", {{bx, by, false}, {bx, by, true}, {bx, by, false}}, true},
        {"released elsewhere",
         {{bx, by, false}, {bx, by, true}, {5, 5, true}, {5, 5, false}},
         false},
        {"pressed elsewhere",
         {{5, 5, false}, {5, 5, true}, {bx, by, true}, {bx, by, false}},
         false},
        {"no release yet", {{bx, by, false}, {bx, by, true}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A frame with the button up at (0, 0) before each case, so a press still held from the
        // previous case cannot carry over.
        Frame(0, 0, false);
        std::vector<GUI_Event> events;
        for (const auto& [x, y, down] : c.frames) {
            auto more = Frame(x, y, down);
            events.insert(events.end(), more.begin(), more.end());
        }
        if (c.clicks) {
            ExpectEvents(events, {{button.get(), GUI_EVENT_CLICK, 0}});
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
}

// leftHits = 1 with the button not held reports a press and release that both fell between two
// refreshes. They count as a click at the mouse position.
TEST_F(KitEvents, ClickBetweenTwoFramesCounts) {
    Frame(CX(*button), CY(*button), false);
    GuiInput input;
    input.mouseX = CX(*button);
    input.mouseY = CY(*button);
    input.leftHits = 1;
    GUI::RefreshWithInput(input);
    ExpectEvents(Drain(), {{button.get(), GUI_EVENT_CLICK, 0}});
}

// The slider's screen x is 104 + 10 = 114, so the track runs 119 to 310. 214.5 is 95.5 along it,
// half of 191, which gives value 5.
TEST_F(KitEvents, SliderDrag) {
    // Track from 114 + 5 to 114 + 201 - 5, 191 long; values 0 to 10.
    const float y = CY(*slider);
    // The button is up first, so the next frame is a fresh press on the slider.
    Frame(214.5f, y, false);
    ExpectEvents(Frame(214.5f, y, true), {{slider.get(), GUI_EVENT_CHANGE, 5}});
    // The drag continues 40 pixels below the slider once started. The track's end gives 10.
    ExpectEvents(Frame(119 + 191, y + 40, true), {{slider.get(), GUI_EVENT_CHANGE, 10}});
    // Past the end the value stays 10, so no event is queued.
    EXPECT_TRUE(Frame(900, y, true).empty());
    ExpectEvents(Frame(0, y, true), {{slider.get(), GUI_EVENT_CHANGE, 0}});
    EXPECT_TRUE(Frame(0, y, false).empty());
    // After release, hovering over the middle changes nothing.
    EXPECT_TRUE(Frame(214.5f, y, false).empty());
    EXPECT_EQ(slider->Value, 0);
}

TEST_F(KitEvents, ListPicks) {
    // The first click on the closed list only opens it.
    EXPECT_TRUE(Click(CX(*list), CY(*list)).empty());
    EXPECT_TRUE(list->open);
    // An unselected row, over the lower check box: CHANGE with its index; the box stays clear.
    ExpectEvents(Click(CX(*list), RowY(1)), {{list.get(), GUI_EVENT_CHANGE, 1}});
    EXPECT_FALSE(list->open);
    EXPECT_EQ(list->GetSelected(), 1);
    EXPECT_EQ(list->GetSelectedName(), "B");
    EXPECT_EQ(under->GetValue(), 0);
    // The selected row again: closed, no event.
    Click(CX(*list), CY(*list));
    EXPECT_TRUE(Click(CX(*list), RowY(1)).empty());
    EXPECT_FALSE(list->open);
    EXPECT_EQ(list->GetSelected(), 1);
    // Closed again, the check box takes the click.
    ExpectEvents(Click(CX(*under), CY(*under)), {{under.get(), GUI_EVENT_CHANGE, 1}});
}

// A press outside an opened list only closes it; the button under the press gets no click. The
// next click reaches the button.
TEST_F(KitEvents, PressOutsideAnOpenedListOnlyClosesIt) {
    Click(CX(*list), CY(*list));
    ASSERT_TRUE(list->open);
    EXPECT_TRUE(Click(CX(*button), CY(*button)).empty());
    EXPECT_FALSE(list->open);
    ExpectEvents(Click(CX(*button), CY(*button)), {{button.get(), GUI_EVENT_CLICK, 0}});
}

// 3 + 17 = 20 items. A negative wheel moves down the list, and the scroll is held between 0 and 20
// - kVisibleRows. With the list closed, the wheel is ignored.
TEST_F(KitEvents, WheelScrollsAnOpenedList) {
    for (int i = 0; i < 17; ++i) {
        list->AddItem("item " + std::to_string(i), 0, "", 0);
    }
    Frame(0, 0, false, -2); // closed: the wheel does nothing
    EXPECT_EQ(list->dropList->scroll, 0);
    Click(CX(*list), CY(*list));
    Frame(600, 400, false, -3); // towards the user: down the list
    EXPECT_EQ(list->dropList->scroll, 3);
    Frame(600, 400, false, -100);
    EXPECT_EQ(list->dropList->scroll, 20 - GUI_Combobox::kVisibleRows);
    Frame(600, 400, false, 100);
    EXPECT_EQ(list->dropList->scroll, 0);
    // A scrolled list picks by the row shown.
    Frame(600, 400, false, -5);
    // Scrolled by 5, the second row shown is item 1 + 5 = 6, which is reported as the CHANGE data.
    ExpectEvents(Click(CX(*list) - 10, RowY(1)), {{list.get(), GUI_EVENT_CHANGE, 6}});
}

// Trace: [c, a, b] with b at index 2. Inserting d past the end gives [c, a, b, d] with d selected.
// Removing d leaves nothing selected. Selecting b and then removing c gives [a, b] with b at index
// 1. Out-of-range selections and removals are ignored.
TEST_F(KitEvents, ItemCalls) {
    GUI_ListBox items;
    EXPECT_EQ(items.GetSelected(), -1);
    EXPECT_EQ(items.GetSelectedName(), "");
    items.AddItem("a", 1, "tip a", 0);
    items.AddItem("b", 2, "", 1);
    items.InsertItem(0, "c", 3, "", 0); // before the selection: it stays on "b"
    EXPECT_EQ(items.GetSelected(), 2);
    EXPECT_EQ(items.GetSelectedName(), "b");
    items.SetSelected(5); // past the end: nothing
    items.SetSelected(-1);
    EXPECT_EQ(items.GetSelected(), 2);
    items.InsertItem(99, "d", 4, "", 1); // past the end appends
    EXPECT_EQ(items.GetSelected(), 3);
    EXPECT_EQ(items.Item(3).name, "d");
    items.RemoveItem(3); // the selected item: nothing selected
    EXPECT_EQ(items.GetSelected(), -1);
    items.SetSelected(2);
    items.RemoveItem(0);
    EXPECT_EQ(items.GetSelected(), 1);
    items.RemoveItem(7);
    ASSERT_EQ(items.ItemCount(), 2);
    EXPECT_EQ(items.Item(0).name, "a");
    EXPECT_EQ(items.Item(0).data, 1);
    EXPECT_EQ(items.Item(0).tip, "tip a");
    // Removing and inserting in the same place keeps it selected (reloading one script).
    items.RemoveItem(1);
    items.InsertItem(1, "b2", 0, "", 1);
    EXPECT_EQ(items.GetSelectedName(), "b2");
}

// Names match without regard to case. GetGadgetAs gives nullptr when the gadget is of another
// type.
TEST_F(KitEvents, LookupIgnoresCase) {
    for (const char* name : {"btnGo", "BTNGO", "btngo", "bTnGo"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GUI::GetGadget(name), button);
    }
    EXPECT_EQ(GUI::GetGadget("PNLMAIN"), panel);
    EXPECT_EQ(GUI::GetGadgetAs<GUI_Slider>("sldS"), slider);
    EXPECT_EQ(GUI::GetGadgetAs<GUI_Slider>("btnGo"), nullptr);
    EXPECT_EQ(GUI::GetGadget("btnGone"), nullptr);
    // A gadget never attached to a registered panel is not found.
    auto loose = GUI_Label::Create(0, 0, 10, 10, "lblLoose", "");
    EXPECT_EQ(GUI::GetGadget("lblLoose"), nullptr);
}

// The sums show the panel's border as 4 on the left, 3 on top, 6 on the right and 5 at the bottom.
TEST_F(KitEvents, ChildrenPlacedFromThePanelsInnerCorner) {
    EXPECT_EQ(button->ScreenX(), 100 + 4 + 10);
    EXPECT_EQ(button->ScreenY(), 50 + 3 + 10);
    EXPECT_EQ(panel->InnerWidth(), 400 - 4 - 6);
    EXPECT_EQ(panel->InnerHeight(), 300 - 3 - 5);
    EXPECT_EQ(panel->ScreenX(), 100);
    EXPECT_EQ(button->x, 10); // the field keeps the position relative to the panel
}

// The button covers screen x 484 to 544, but the inner area ends at 494. Only 490 lies inside it,
// so 497 and 520 must not click it.
TEST_F(KitEvents, GadgetsCutAtThePanelsInnerAreaTakeNoClicksOutsideIt) {
    // Across the right end of the inner area, which ends at 104 + 390 = 494.
    auto across = GUI_Button::Create(380, 10, 60, 24, "btnAcross", "Across");
    panel->AddChild(across);
    EXPECT_TRUE(Click(497, CY(*across)).empty());
    EXPECT_TRUE(Click(520, CY(*across)).empty());
    ExpectEvents(Click(490, CY(*across)), {{across.get(), GUI_EVENT_CLICK, 0}});
}

// Whatever the program set, a refresh must restore the whole drawing state. It draws unscaled,
// unturned and within the clip it found: x at least 5, with x + w at most 5 + 700.
TEST_F(KitEvents, RefreshLeavesTheDrawingStateAsFound) {
    auto font = GUI::DefaultFont();
    SetDrawColour(1, 2, 3);
    SetDrawAlpha(0.5f);
    SetLineWidth(3.0f);
    SetDrawScale(2.0f, 0.5f);
    SetDrawRotation(30.0f);
    SetBlendMode(1);
    SetClipRect(5, 6, 700, 800);
    const DrawState before = CurrentDrawState();
    // The list is opened so that its drop frame is drawn too.
    Click(CX(*list), CY(*list)); // draws the opened list too
    const DrawState& after = CurrentDrawState();
    EXPECT_EQ(after.r, before.r);
    EXPECT_EQ(after.g, before.g);
    EXPECT_EQ(after.b, before.b);
    EXPECT_EQ(after.alpha, before.alpha);
    EXPECT_EQ(after.lineWidth, before.lineWidth);
    EXPECT_EQ(after.scaleX, before.scaleX);
    EXPECT_EQ(after.scaleY, before.scaleY);
    EXPECT_EQ(after.rotation, before.rotation);
    EXPECT_EQ(after.blend, before.blend);
    EXPECT_EQ(after.font, before.font);
    EXPECT_EQ(after.clipX, before.clipX);
    EXPECT_EQ(after.clipW, before.clipW);
    // While drawing, the kit drew unscaled and unturned, inside the clip it found.
    ASSERT_FALSE(recorder.calls.empty());
    for (const auto& call : recorder.calls) {
        EXPECT_EQ(call.state.scaleX, 1.0f);
        EXPECT_EQ(call.state.rotation, 0.0f);
        EXPECT_GE(call.state.clipX, 5.0f);
        EXPECT_LE(call.state.clipX + call.state.clipW, 705.0f);
    }
}

TEST_F(KitEvents, ToolTipAfterTheMouseRests) {
    button->SetTip("Reload");
    const float x = CX(*button), y = CY(*button);
    bool shown = false;
    int frames = 0;
    // Stops after 100 frames so a missing tip fails the test instead of looping forever.
    while (!shown && frames < 100) {
        Frame(x, y, false);
        shown = TextCall("Reload") != nullptr;
        ++frames;
    }
    // 20 ms frames: shown once 600 ms have passed since the mouse came to rest.
    EXPECT_EQ(frames, 31);
    // Moving by one pixel hides the tip again.
    Frame(x + 1, y, false);
    EXPECT_EQ(TextCall("Reload"), nullptr);
}

// Row 3 is "Warm", after A, B and C. 40 frames of 20 ms rest well past 600 ms on it, and moving to
// row 1 hides its tip.
TEST_F(KitEvents, ToolTipOfAnItemInAnOpenedList) {
    list->AddItem("Warm", 0, "a warm low-pass", 0);
    Click(CX(*list), CY(*list));
    for (int i = 0; i < 40; ++i) {
        Frame(CX(*list), RowY(3), false);
    }
    EXPECT_NE(TextCall("a warm low-pass"), nullptr);
    Frame(CX(*list), RowY(1), false);
    EXPECT_EQ(TextCall("a warm low-pass"), nullptr);
}

TEST_F(KitEvents, ToolTipClockMayWrap) {
    button->SetTip("Wrap");
    // Starts the fixture's clock 100 short of INT32_MAX, so the 40 frames run across the wrap. The
    // tip must still appear.
    now = INT32_MAX - 100;
    for (int i = 0; i < 40; ++i) {
        Frame(CX(*button), CY(*button), false);
    }
    EXPECT_NE(TextCall("Wrap"), nullptr);
}

} // namespace
