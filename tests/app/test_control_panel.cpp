// The control panel right after G::Init: its 30 gadgets in place and in their start state, the
// three events it leaves queued, and its texts fitting their gadgets in the widget font.
#include <gtest/gtest.h>

#include "app/control_panel.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gui/gui.h"

namespace {

// Fixture that gives each test a freshly built control panel. The kit is emptied, the theme is
// loaded from the source tree and the panel is built, so no gadget or queued event carries over
// from an earlier test.
class ControlPanel : public ::testing::Test {
  protected:
    // Reset comes first so that gadgets left by another test cannot answer a lookup. If the theme
    // fails to load, the ASSERT prints ThemeError and ends the test before G::Init runs.
    void SetUp() override {
        GUI::Reset();
        ASSERT_TRUE(GUI::LoadTheme(ORAVINE_SOURCE_DIR "/data/Skin2")) << GUI::ThemeError();
        G::Init();
    }
    // Emptying the kit again leaves no gadgets behind for tests in other files.
    void TearDown() override { GUI::Reset(); }

    // Pulls events until GetEvent comes back empty, so the queue is drained afterwards and a
    // second call returns an empty vector.
    static std::vector<GUI_Event> Drain() {
        std::vector<GUI_Event> events;
        while (auto event = GUI::GetEvent()) {
            events.push_back(*event);
        }
        return events;
    }
};

// G::Init leaves one change event per listed slider, in this order, and each event's data is that
// slider's start value. The figures 61, 500 and 500 match the values checked in
// SliderValuesAndRanges.
TEST_F(ControlPanel, ThreeChangeEventsInOrder) {
    const auto events = Drain();
    const struct {
        const char* name;
        int data;
    } expected[] = {{"sldSlider1", 61}, {"sldFreq", 500}, {"sldVol", 500}};
    // The size is asserted first so the loop never indexes past the end of a shorter vector.
    ASSERT_EQ(events.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(events[i].gadget->Name, expected[i].name);
        EXPECT_EQ(events[i].id, GUI_EVENT_CHANGE);
        EXPECT_EQ(events[i].data, expected[i].data);
    }
}

// Each row gives a gadget's name, kind, parent (empty for a top-level panel), position relative to
// that parent, size and text. For a slider the h column is 0 and is not compared.
TEST_F(ControlPanel, GadgetsInPlace) {
    enum Kind { Panel, Label, List, Slider, Check, Button };
    const struct {
        const char* name;
        Kind kind;
        const char* parent;
        int x, y, w, h; // a slider's w is its length
        const char* text;
    } table[] = {
        {"pnlFilter", Panel, "", 722, 1, 293, 200, ""},
        {"lblLabel1", Label, "pnlFilter", 0, 1, 56, 24, "Filters:"},
        {"cmbFilterType", List, "pnlFilter", 59, 2, 120, 24, ""},
        {"sldSlider1", Slider, "pnlFilter", 32, 31, 251, 0, ""},
        {"sldSlider2", Slider, "pnlFilter", 32, 57, 251, 0, ""},
        {"sldU1", Slider, "pnlFilter", 32, 89, 251, 0, ""},
        {"lblLabel2", Label, "pnlFilter", 0, 32, 26, 24, "F:"},
        {"lblLabel3", Label, "pnlFilter", 0, 56, 26, 24, "Q:"},
        {"lblLabel9", Label, "pnlFilter", 1, 89, 25, 24, "U1:"},
        {"sldU2", Slider, "pnlFilter", 32, 114, 251, 0, ""},
        {"sldU3", Slider, "pnlFilter", 32, 141, 251, 0, ""},
        {"sldU4", Slider, "pnlFilter", 32, 167, 251, 0, ""},
        {"lblLabel6", Label, "pnlFilter", 2, 78, 276, 10, ""},
        {"lblLabel7", Label, "pnlFilter", 1, 114, 29, 24, "U2:"},
        {"lblLabel8", Label, "pnlFilter", 1, 140, 26, 24, "U3:"},
        {"lblLabel10", Label, "pnlFilter", 1, 166, 29, 24, "U4:"},
        {"btnReset", Button, "pnlFilter", 215, 2, 62, 24, "Reset"},
        {"pnlPanel2", Panel, "", 0, 1, 200, 199, ""},
        {"lblLabel4", Label, "pnlPanel2", 10, 7, 33, 24, "Vol:"},
        {"sldFreq", Slider, "pnlPanel2", 44, 35, 152, 0, ""},
        {"sldVol", Slider, "pnlPanel2", 38, 8, 152, 0, ""},
        {"lblLabel5", Label, "pnlPanel2", 0, 33, 43, 24, "Freq:"},
        {"chkdcfilter", Check, "pnlPanel2", 4, 60, 120, 24, "DC Filter"},
        {"cmbOsctype", List, "pnlPanel2", 40, 89, 149, 24, ""},
        {"lblLabel11", Label, "pnlPanel2", 2, 88, 36, 24, "Osc:"},
        {"cmbCliptype", List, "pnlPanel2", 40, 117, 150, 24, ""},
        {"lblLabel12", Label, "pnlPanel2", 3, 116, 35, 24, "Clip:"},
        {"chkMute", Check, "pnlPanel2", 138, 60, 51, 24, "Mute"},
        {"chkWindowfft", Check, "pnlPanel2", 4, 145, 120, 24, "Window FFT"},
        {"pnlPanel3", Panel, "", 207, 1, 509, 200, ""},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const auto gadget = GUI::GetGadget(row.name);
        // An ASSERT here ends the test on a missing name before the null pointer is dereferenced
        // below.
        ASSERT_NE(gadget, nullptr);
        EXPECT_EQ(gadget->Name, row.name);
        EXPECT_EQ(gadget->x, row.x);
        EXPECT_EQ(gadget->y, row.y);
        EXPECT_EQ(gadget->w, row.w);
        // A slider's h is skipped because its row records only a length.
        if (row.kind != Slider) {
            EXPECT_EQ(gadget->h, row.h);
        }
        // Top-level gadgets have no parent, so the empty string stands for none. Compare this with
        // the empty parent column of the three panels.
        EXPECT_EQ(gadget->Parent() != nullptr ? gadget->Parent()->Name : "", row.parent);
        switch (row.kind) {
        case Panel:
            EXPECT_NE(std::dynamic_pointer_cast<GUI_Panel>(gadget), nullptr);
            break;
        case Label: {
            const auto label = std::dynamic_pointer_cast<GUI_Label>(gadget);
            ASSERT_NE(label, nullptr);
            // An empty text in the table stands for a string of 84 dashes. This applies only to
            // lblLabel6, the 276 by 10 label between the Q and U1 rows.
            EXPECT_EQ(label->text, *row.text ? row.text : std::string(84, '-'));
            break;
        }
        case List:
            EXPECT_NE(std::dynamic_pointer_cast<GUI_Combobox>(gadget), nullptr);
            break;
        case Slider: {
            const auto slider = std::dynamic_pointer_cast<GUI_Slider>(gadget);
            ASSERT_NE(slider, nullptr);
            EXPECT_FALSE(slider->vertical);
            EXPECT_FALSE(slider->showTicks);
            EXPECT_EQ(slider->interval, 1);
            EXPECT_EQ(slider->minimum, 0);
            break;
        }
        case Check: {
            const auto check = std::dynamic_pointer_cast<GUI_CheckBox>(gadget);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->label, row.text);
            // All three check boxes start ticked, with a value of 1.
            EXPECT_EQ(check->GetValue(), 1);
            break;
        }
        case Button: {
            const auto button = std::dynamic_pointer_cast<GUI_Button>(gadget);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->label, row.text);
            break;
        }
        }
    }
}

// The two filter sliders run from 0 to 100 and the other six from 0 to 1000. Only sldSlider1,
// sldFreq and sldVol start away from 0.
TEST_F(ControlPanel, SliderValuesAndRanges) {
    const struct {
        const char* name;
        int maximum, value;
    } table[] = {{"sldSlider1", 100, 61}, {"sldSlider2", 100, 0}, {"sldU1", 1000, 0},
                 {"sldU2", 1000, 0},      {"sldU3", 1000, 0},     {"sldU4", 1000, 0},
                 {"sldFreq", 1000, 500},  {"sldVol", 1000, 500}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const auto slider = GUI::GetGadgetAs<GUI_Slider>(row.name);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->maximum, row.maximum);
        EXPECT_EQ(slider->Value, row.value);
    }
}

// Each list starts with item 0 selected. Every item has data 0 and no tip, and every list's
// selection colour is 200, 200, 200.
TEST_F(ControlPanel, Lists) {
    const struct {
        const char* name;
        std::vector<std::string> items;
        const char* selected;
    } table[] = {
        {"cmbFilterType", {"Null"}, "Null"},
        {"cmbOsctype",
         {"Saw (Naive)", "Saw (BL)", "Sqr (Naive)", "Square (BL)", "Sin", "White Noise",
          "Pink Noise", "Music"},
         "Saw (Naive)"},
        {"cmbCliptype", {"None", "Soft Tanh", "Soft Sine", "Soft (tamri)"}, "None"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const auto list = GUI::GetGadgetAs<GUI_Combobox>(row.name);
        ASSERT_NE(list, nullptr);
        std::vector<std::string> items;
        // The loop walks all ItemCount items, so an extra or missing item fails the vector
        // comparison that follows, not just a differing name.
        for (int i = 0; i < list->dropList->ItemCount(); ++i) {
            items.push_back(list->dropList->Item(i).name);
            EXPECT_EQ(list->dropList->Item(i).data, 0);
            EXPECT_EQ(list->dropList->Item(i).tip, "");
        }
        EXPECT_EQ(items, row.items);
        EXPECT_EQ(list->GetSelected(), 0);
        EXPECT_EQ(list->GetSelectedName(), row.selected);
        EXPECT_EQ(list->dropList->selectR, 200);
        EXPECT_EQ(list->dropList->selectG, 200);
        EXPECT_EQ(list->dropList->selectB, 200);
    }
}

// Lookup ignores case: both respellings return the very same shared pointer as the exact name.
TEST_F(ControlPanel, LookupByAnyCase) {
    const auto slider = GUI::GetGadget("sldVol");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(GUI::GetGadget("SLDVOL"), slider);
    EXPECT_EQ(GUI::GetGadget("sldvol"), slider);
}

// Children come back in attach order, which differs from the layout table. In pnlFilter, for
// example, all the sliders and the button come before labels 2 to 10. pnlPanel3 has no children.
TEST_F(ControlPanel, AttachOrders) {
    const struct {
        const char* panel;
        std::vector<std::string> children;
    } table[] = {
        {"pnlFilter",
         {"lblLabel1", "cmbFilterType", "sldSlider1", "sldSlider2", "sldU1", "sldU2", "sldU3",
          "sldU4", "btnReset", "lblLabel2", "lblLabel3", "lblLabel6", "lblLabel7", "lblLabel8",
          "lblLabel9", "lblLabel10"}},
        {"pnlPanel2",
         {"lblLabel5", "lblLabel4", "sldVol", "sldFreq", "chkdcfilter", "cmbOsctype", "lblLabel11",
          "cmbCliptype", "lblLabel12", "chkMute", "chkWindowfft"}},
        {"pnlPanel3", {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.panel);
        const auto panel = GUI::GetGadgetAs<GUI_Panel>(row.panel);
        ASSERT_NE(panel, nullptr);
        std::vector<std::string> names;
        for (const auto& child : panel->Children()) {
            names.push_back(child->Name);
        }
        EXPECT_EQ(names, row.children);
    }
}

// Screen spans are inclusive, since x + w - 1 is the last column. The middle panel covers 207 +
// 509 - 1 = 715 and the filter panel covers 722 + 293 - 1 = 1014, which leaves columns 716 to 721
// empty between them.
TEST_F(ControlPanel, PanelSpansAndDrawingOrder) {
    const auto middle = GUI::GetGadget("pnlPanel3");
    EXPECT_EQ(middle->ScreenX(), 207);
    EXPECT_EQ(middle->ScreenX() + middle->w - 1, 715);
    EXPECT_EQ(middle->ScreenY(), 1);
    EXPECT_EQ(middle->ScreenY() + middle->h - 1, 200);
    const auto right = GUI::GetGadget("pnlFilter");
    EXPECT_EQ(right->ScreenX(), 722);
    EXPECT_EQ(right->ScreenX() + right->w - 1, 1014);
    // Top-level gadgets draw in registration order: each panel's top-left corner in turn.
    RecordingBackend recorder;
    // The recorder is a local object, so the back end is set for one refresh only and cleared
    // before the recorder goes out of scope.
    SetDrawBackend(&recorder);
    GUI::RefreshWithInput(GuiInput{});
    SetDrawBackend(nullptr);
    // Draw calls are matched against the filter panel's skin image. The expected three corners
    // show that all three panels draw their top-left piece from that same image.
    const TImage* panelImage = std::dynamic_pointer_cast<GUI_Panel>(right)->skin.image.get();
    std::vector<float> corners;
    for (const auto& call : recorder.calls) {
        // A source offset of (0, 0) picks only the top-left piece of the skin, so each panel
        // contributes one x value.
        if (call.image == panelImage && call.sx == 0 && call.sy == 0) {
            corners.push_back(call.x1);
        }
    }
    // The x values arrive as 722, 0, 207: pnlFilter, pnlPanel2, pnlPanel3, the same order in which
    // the layout table lists the three panels.
    EXPECT_EQ(corners, (std::vector<float>{722, 0, 207}));
}

// The widget font the build puts beside the program: "Filters:" fits its 56-pixel label after
// the label's text offset, the check boxes' labels fit beside their squares, "Reset" its button.
TEST_F(ControlPanel, TextsFitInTheWidgetFont) {
    // This is a fixed system path. A missing file skips the test rather than failing it.
    const char* fontPath = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    const auto font = LoadFontFile(fontPath, 16, 5);
    if (!font) {
        GTEST_SKIP() << "widget font not installed: " << fontPath;
    }
    const auto filters = GUI::GetGadgetAs<GUI_Label>("lblLabel1");
    // The label's skin part W(3) plus 2 pixels plus the text's advance must stay within the
    // label's 56 pixels.
    EXPECT_LE(static_cast<float>(filters->skin.W(3) + 2) + font->TextWidth("Filters:"), 56.0f);
    for (const auto* name : {"chkdcfilter", "chkMute", "chkWindowfft"}) {
        SCOPED_TRACE(name);
        const auto check = GUI::GetGadgetAs<GUI_CheckBox>(name);
        const GUI_Image& s = check->skinOn;
        // Three skin parts of the ticked image plus 2 pixels plus the label's advance must fit the
        // box's width. That width is 120 for two boxes and only 51 for chkMute.
        const float used =
            static_cast<float>(s.W(3) + s.W(4) + s.W(5) + 2) + font->TextWidth(check->label);
        EXPECT_LE(used, static_cast<float>(check->w)) << check->label;
    }
    const auto reset = GUI::GetGadgetAs<GUI_Button>("btnReset");
    const GUI_Image& b = reset->skin.normal;
    // The text must fit between the normal image's parts 3 and 5, which are taken off both sides
    // of the button's 62 pixels.
    EXPECT_LE(font->TextWidth("Reset"), static_cast<float>(reset->w - b.W(3) - b.W(5)));
}

} // namespace
