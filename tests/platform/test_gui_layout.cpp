// Where the widget kit draws each gadget from the skin's numbers: inner margins, label text,
// button minimum, check square, drop-down button and arrow, slider track and thumb, ticks and
// the state images.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fixtures/skin_tools/kit_fixture.h"

namespace {

struct Box {
    float x, y, w, h;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << ")";
}

// The rectangle the calls cover together.
Box Union(const std::vector<RecordingBackend::Call>& calls) {
    if (calls.empty()) {
        return {0, 0, 0, 0};
    }
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& c : calls) {
        x0 = std::min(x0, c.x1);
        y0 = std::min(y0, c.y1);
        x1 = std::max(x1, c.x1 + c.x2);
        y1 = std::max(y1, c.y1 + c.y2);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A panel at (100, 50): inner corner (104, 53), inner size 390 x 292.
class KitLayout : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        panel = GUI_Panel::Create(100, 50, 400, 300, "pnl");
        GUI::AddGadget(panel);
    }
    template <class T> std::shared_ptr<T> Add(std::shared_ptr<T> gadget) {
        panel->AddChild(gadget);
        return gadget;
    }
    void Draw(float mx = 0, float my = 0, bool down = false) { Frame(mx, my, down); }

    std::shared_ptr<GUI_Panel> panel;
};

TEST_F(KitLayout, PanelWithBorderAndItsChildrenCutAtTheInnerArea) {
    auto label = Add(GUI_Label::Create(0, 0, 500, 24, "lbl", "x"));
    Draw();
    const auto panelCalls = CallsOf(panel->skin.image);
    EXPECT_EQ(panelCalls.size(), 9u);
    EXPECT_EQ(Union(panelCalls), (Box{100, 50, 400, 300}));
    const auto* text = TextCall("x");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((Box{text->state.clipX, text->state.clipY, text->state.clipW, text->state.clipH}),
              (Box{104, 53, 390, 292}));
    EXPECT_EQ(label->ScreenX(), 104);
}

TEST_F(KitLayout, LabelCentreOnlyAndTextOffset) {
    auto label = Add(GUI_Label::Create(10, 20, 60, 24, "lbl", "Hi"));
    auto low = Add(GUI_Label::Create(10, 60, 60, 11, "low", "Lo"));
    Draw();
    const auto calls = CallsOf(label->skin.image);
    // The label image's calls: both labels' centre pieces, nothing else.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ((Box{calls[0].x1, calls[0].y1, calls[0].x2, calls[0].y2}), (Box{114, 73, 60, 24}));
    EXPECT_EQ((Box{calls[0].sx, calls[0].sy, calls[0].sw, calls[0].sh}), (Box{3, 0, 5, 5}));
    // Text w3 + 2 right of the left side, centred in the height (halves toward zero).
    const auto* hi = TextCall("Hi");
    ASSERT_NE(hi, nullptr);
    EXPECT_EQ(hi->x1, 114 + 3 + 2);
    EXPECT_EQ(hi->y1, 73 + 4);
    const auto* lo = TextCall("Lo");
    ASSERT_NE(lo, nullptr);
    EXPECT_EQ(lo->y1, 113 - 2);
}

TEST_F(KitLayout, ButtonMinimumAndCentredText) {
    auto tiny = Add(GUI_Button::Create(10, 10, 4, 4, "tiny", ""));
    EXPECT_EQ(tiny->w, 3 + 5 + 2);
    EXPECT_EQ(tiny->h, 2 + 4 + 2);
    Add(GUI_Button::Create(10, 40, 62, 24, "reset", "Reset"));
    Draw();
    const auto* text = TextCall("Reset");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->x1, 114 + (62 - 40) / 2);
    EXPECT_EQ(text->y1, 93 + 4);
}

TEST_F(KitLayout, ButtonStateImages) {
    auto button = Add(GUI_Button::Create(10, 10, 62, 24, "btn", "B"));
    const float x = 130, y = 70;
    Draw(0, 0);
    EXPECT_EQ(CallsOf(button->skin.normal.image).size(), 9u);
    EXPECT_TRUE(CallsOf(button->skin.over.image).empty());
    Draw(x, y);
    EXPECT_TRUE(CallsOf(button->skin.normal.image).empty());
    EXPECT_EQ(Union(CallsOf(button->skin.over.image)), (Box{114, 63, 62, 24}));
    Draw(x, y, true);
    EXPECT_EQ(CallsOf(button->skin.down.image).size(), 9u);
    EXPECT_TRUE(CallsOf(button->skin.over.image).empty());
}

TEST_F(KitLayout, CheckSquare) {
    auto tiny = Add(GUI_CheckBox::Create(10, 10, 5, 5, "tiny", ""));
    EXPECT_EQ(tiny->w, 2 + 9 + 3);
    EXPECT_EQ(tiny->h, 1 + 8 + 4);
    auto box = Add(GUI_CheckBox::Create(10, 40, 120, 24, "box", "DC"));
    box->SetValue(1);
    Draw();
    // The square at the left side, centred in the height; the ticked image while checked.
    EXPECT_EQ(Union(CallsOf(box->skinOn.image)), (Box{114, 93 + 5, 14, 13}));
    EXPECT_EQ(CallsOf(box->skinOff.image).size(), 9u); // the clear one is the other box's
    const auto* text = TextCall("DC");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->x1, 114 + 14 + 2);
    EXPECT_EQ(text->y1, 93 + 4);
}

TEST_F(KitLayout, DropDownBoxButtonArrowAndText) {
    auto list = Add(GUI_Combobox::Create(10, 140, 120, 24, "cmb"));
    list->AddItem("Saw", 0, "", 1);
    Draw();
    const float sx = 114, sy = 193;
    // Button: w3 + w5 of its line and the turned arrow's width (the arrow's height, 9).
    EXPECT_EQ(Union(CallsOf(list->skinBox.normal.image)), (Box{sx, sy, 120 - 15, 24}));
    EXPECT_EQ(Union(CallsOf(list->skinButton.normal.image)), (Box{sx + 105, sy, 15, 24}));
    const auto arrow = CallsOf(list->arrowDown);
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_EQ((Box{arrow[0].x1, arrow[0].y1, arrow[0].x2, arrow[0].y2}),
              (Box{sx + 120 - 4 - 9, sy + 9, 9, 5}));
    // The selected text 2 pixels inside the box's left margin, cut at the box's inner area.
    const auto* text = TextCall("Saw");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->x1, sx + 3 + 2);
    EXPECT_EQ(text->y1, sy + 4);
    EXPECT_EQ((Box{text->state.clipX, text->state.clipY, text->state.clipW, text->state.clipH}),
              (Box{sx + 3, sy + 2, 105 - 3 - 5, 24 - 2 - 4}));
}

TEST_F(KitLayout, DropDownStateImages) {
    skin.Png("comboboxover.png", 128, 128);
    skin.Png("comboboxdown.png", 128, 128);
    skin.Png("combobuttonover.png", 128, 128);
    skin.Png("combobuttondown.png", 128, 128);
    ASSERT_TRUE(GUI::LoadTheme(skin.Path())) << GUI::ThemeError();
    auto list = Add(GUI_Combobox::Create(10, 140, 120, 24, "cmb"));
    list->AddItem("Saw", 0, "", 1);
    const float bx = 150, by = 205;
    // Which of the box's and its button's images the last frame drew.
    auto shown = [&](const GUI_Image GUI_StateImages::*state) {
        return CallsOf((list->skinBox.*state).image).size() == 9u &&
               CallsOf((list->skinButton.*state).image).size() == 9u;
    };
    const struct {
        const char* name;
        float x, y;
        bool down;
        const GUI_Image GUI_StateImages::*state;
        bool open;
    } frames[] = {
        {"away", 0, 0, false, &GUI_StateImages::normal, false},
        {"over the closed box", bx, by, false, &GUI_StateImages::over, false},
        {"pressed, the list opens", bx, by, true, &GUI_StateImages::down, true},
        {"released, still over the box", bx, by, false, &GUI_StateImages::over, true},
        {"away, the list still open", 600, 20, false, &GUI_StateImages::normal, true},
        {"back over the box", bx, by, false, &GUI_StateImages::over, true},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        Draw(f.x, f.y, f.down);
        EXPECT_EQ(list->open, f.open);
        EXPECT_TRUE(shown(f.state));
    }
}

TEST_F(KitLayout, OpenedListDrawnOverThePanelAndUncut) {
    auto list = Add(GUI_Combobox::Create(10, 280, 120, 24, "cmb"));
    list->dropList->SetSelectColor(200, 200, 200);
    for (int i = 0; i < 12; ++i) {
        list->AddItem("item " + std::to_string(i), 0, "", i == 0);
    }
    Click(130, 340);
    ASSERT_TRUE(list->open);
    // Frame below the box, beyond the panel's bottom; eight rows and a scroll bar.
    const Box frame = Union(CallsOf(list->skinDrop.image));
    EXPECT_EQ(frame, (Box{114, 333 + 24, 120, 8 * 18 + 2}));
    // The row's text, drawn after the closed box's own "item 0".
    const RecordingBackend::Call* row = nullptr;
    for (const auto& call : recorder.calls) {
        if (call.kind == RecordingBackend::Kind::Text && call.text == "item 0") {
            row = &call;
        }
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->y1, 333 + 24 + 1 + 1);
    EXPECT_EQ(row->state.clipY + row->state.clipH, 333 + 24 + 1 + 8 * 18);
    EXPECT_EQ(TextCall("item 8"), nullptr);
    EXPECT_FALSE(CallsOf(list->skinScrollButton.normal.image).empty() &&
                 CallsOf(list->skinScrollButton.over.image).empty());
    EXPECT_EQ(CallsOf(list->arrowUp).size(), 1u);
    // The selected row in the select colour.
    bool selectedRow = false;
    for (const auto& call : recorder.calls) {
        selectedRow |= call.kind == RecordingBackend::Kind::Rect && call.state.r == 200 &&
                       call.state.alpha == 1.0f && call.y1 == 333 + 24 + 1;
    }
    EXPECT_TRUE(selectedRow);
}

TEST_F(KitLayout, SliderSizeTrackAndThumb) {
    auto shortSlider = Add(GUI_Slider::Create(10, 10, 5, "short", 0));
    EXPECT_EQ(shortSlider->w, 10);
    EXPECT_EQ(shortSlider->h, 16 + 2);
    auto slider = Add(GUI_Slider::Create(10, 180, 251, "sld", 0));
    EXPECT_EQ(slider->w, 251);
    EXPECT_EQ(slider->h, 18);
    shortSlider->SetShowTicks(0);
    slider->SetShowTicks(0);
    slider->SetMinMax(0, 100);
    slider->SetValue(61);
    Draw();
    const float sx = 114, sy = 233;
    // Track T = h0 + h3 + h6 = 6 high, inset by half the thumb, centred in thumb height + 2.
    const auto track = CallsOf(slider->skinTrack.image);
    std::vector<RecordingBackend::Call> own;
    for (const auto& c : track) {
        if (c.y1 >= sy) {
            own.push_back(c);
        }
    }
    EXPECT_EQ(Union(own), (Box{sx + 5, sy + 6, 251 - 10, 6}));
    // Thumb: its left side half a thumb left of the value's place on the track.
    const auto thumb = CallsOf(slider->thumb);
    ASSERT_EQ(thumb.size(), 2u);
    EXPECT_EQ(thumb[1].x1, sx + 5 + 147 - 5); // 0.61 * 241 = 147.01
    EXPECT_EQ(thumb[1].y1, sy + 1);
    EXPECT_TRUE(CallsOf(slider->tickBefore).empty());
}

TEST_F(KitLayout, SliderTicksAndThumbStates) {
    auto slider = Add(GUI_Slider::Create(10, 10, 201, "sld", 0));
    const float sy = 63;
    Draw();
    // Range 0 to 10: eleven ticks above the track and eleven below it.
    const auto above = CallsOf(slider->tickBefore);
    const auto below = CallsOf(slider->tickAfter);
    ASSERT_EQ(above.size(), 11u);
    ASSERT_EQ(below.size(), 11u);
    EXPECT_EQ(above[0].y1, sy + 6 - 4);
    EXPECT_EQ(below[0].y1, sy + 6 + 6);
    EXPECT_EQ(above[10].x1, 114 + 5 + 191);
    Draw(200, sy + 5);
    EXPECT_EQ(CallsOf(slider->thumbOver).size(), 1u);
    Draw(200, sy + 5, true);
    EXPECT_EQ(CallsOf(slider->thumbDown).size(), 1u);
    EXPECT_TRUE(CallsOf(slider->thumbOver).empty());
}

TEST_F(KitLayout, ImagesDrawnWhiteAndOpaque) {
    Add(GUI_Button::Create(10, 10, 62, 24, "btn", "B"));
    SetDrawColour(10, 20, 30);
    SetDrawAlpha(0.3f);
    Draw();
    for (const auto& call : recorder.calls) {
        if (call.kind == RecordingBackend::Kind::ImageArea) {
            EXPECT_EQ(call.state.r, 255);
            EXPECT_EQ(call.state.alpha, 1.0f);
        }
    }
}

} // namespace
