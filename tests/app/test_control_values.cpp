// The control values a pass reads from the sliders, bit for bit, and the tool tips it writes:
// the mapping functions on their own and the same figures through G::GUICheckEvents.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/control_events.h"
#include "app/control_panel.h"
#include "app/control_values_map.h"
#include "app/globals.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gui/gui.h"
#include "units/control_values.h"
#include "units/filter_null.h"

namespace {

struct Case {
    const char* slider;
    int value;
    float (*map)(std::int32_t);
    float expected;
    const char* tip; // the slider's tool tip after a pass; null for a slider without one
};

// Figures from the control panel's documentation of its sliders.
const Case kCases[] = {
    {"sldFreq", 0, FrequencyFromSlider, 20.0f, "20.0000000"},
    // f / (...) x 12000 here; 12000 x f / (...) would round to 54.0909081.
    {"sldFreq", 25, FrequencyFromSlider, 54.0909119f, "54.0909119"},
    {"sldFreq", 500, FrequencyFromSlider, 1220.0f, "1220.00000"},
    {"sldFreq", 990, FrequencyFromSlider, 11020.0009765625f, "11020.0010"},
    {"sldFreq", 1000, FrequencyFromSlider, 11020.0009765625f, "11020.0010"},
    {"sldVol", 0, VolumeFromSlider, 0.001f, "0.00100000005"},
    {"sldVol", 500, VolumeFromSlider, 0.5f, "0.500000000"},
    {"sldVol", 990, VolumeFromSlider, 0.99f, "0.990000010"},
    {"sldVol", 1000, VolumeFromSlider, 0.99f, "0.990000010"},
    {"sldSlider1", 0, CutoffFromSlider, 0.0f, "0.00000000"},
    {"sldSlider1", 50, CutoffFromSlider, 0.125f, "2756.25000"},
    {"sldSlider1", 61, CutoffFromSlider, 0.226981014f, "5004.93115"},
    {"sldSlider1", 80, CutoffFromSlider, 0.511999905f, "11289.5977"},
    {"sldSlider1", 100, CutoffFromSlider, 1.0f, "22050.0000"},
    {"sldSlider2", 0, ResonanceFromSlider, 0.0f, "0.00000000"},
    {"sldSlider2", 100, ResonanceFromSlider, 1.0f, "1.00000000"},
    {"sldU1", 1000, ScriptParamFromSlider, 1.0f, nullptr},
    {"sldU2", 500, ScriptParamFromSlider, 0.5f, nullptr},
    {"sldU3", 250, ScriptParamFromSlider, 0.25f, nullptr},
    {"sldU4", 1, ScriptParamFromSlider, 0.001f, nullptr},
};

std::string Trace(const Case& c) {
    return std::string(c.slider) + " at " + std::to_string(c.value) + ", expected " +
           std::to_string(c.expected);
}

TEST(ControlValueMapping, ExactFigures) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(Trace(c));
        EXPECT_EQ(c.map(c.value), c.expected);
    }
}

TEST(ControlValueMapping, RoundingPointsShow) {
    // 80 x 0.01 in 32 bits is 0.79999995, whose cube is not the 0.512 of 0.8 cubed.
    EXPECT_NE(CutoffFromSlider(80), 0.512f);
    // At the top end the 32-bit steps land one unit in the last place above 11,020.
    EXPECT_NE(FrequencyFromSlider(1000), 11020.0f);
    EXPECT_EQ(CutoffHz(0.226981014f), 5004.93115f);
}

// The panel as G::Init builds it, without a theme, over a recording back end; the globals that a
// pass writes are put back afterwards.
class ControlValuesPass : public ::testing::Test {
  protected:
    void SetUp() override {
        savedFilter = CurrentFilter;
        savedSldVal = G::SldVal;
        savedVol = G::Vol;
        savedDCf = G::useDCf;
        savedFreq = OscFreq;
        SetDrawBackend(&recorder);
        GUI::Reset();
        G::Init();
        CurrentFilter = std::make_shared<tFilterNull>();
        G::SldVal = {};
    }
    void TearDown() override {
        GUI::Reset();
        SetDrawBackend(nullptr);
        CurrentFilter = savedFilter;
        G::SldVal = savedSldVal;
        G::Vol = savedVol;
        G::useDCf = savedDCf;
        OscFreq = savedFreq;
    }

    // The value that the pass writes for this slider.
    static float Written(const std::string& slider) {
        if (slider == "sldFreq")
            return OscFreq;
        if (slider == "sldVol")
            return G::Vol;
        const std::vector<std::string> order = {"sldSlider1", "sldSlider2", "sldU1",
                                                "sldU2",      "sldU3",      "sldU4"};
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i] == slider)
                return G::SldVal[i];
        }
        ADD_FAILURE() << "no value for " << slider;
        return -1.0f;
    }

    RecordingBackend recorder;
    std::shared_ptr<tFilter> savedFilter;
    std::array<float, 8> savedSldVal{};
    float savedVol = 0.0f;
    std::int32_t savedDCf = 0;
    float savedFreq = 0.0f;
};

TEST_F(ControlValuesPass, SliderValuesAndTips) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(Trace(c));
        auto slider = GUI::GetGadgetAs<GUI_Slider>(c.slider);
        ASSERT_NE(slider, nullptr);
        // Set as a user's drag leaves it; the pass reads the value, not the event.
        slider->Value = c.value;
        G::GUICheckEvents();
        EXPECT_EQ(Written(c.slider), c.expected);
        EXPECT_EQ(slider->tip, c.tip != nullptr ? c.tip : "");
        slider->Value = 0;
    }
}

TEST_F(ControlValuesPass, UnusedSlotsAreNeverWritten) {
    G::SldVal[6] = 0.25f;
    G::SldVal[7] = -3.0f;
    G::GUICheckEvents();
    EXPECT_EQ(G::SldVal[6], 0.25f);
    EXPECT_EQ(G::SldVal[7], -3.0f);
}

TEST_F(ControlValuesPass, DcFilterFollowsItsBoxAtEveryPass) {
    auto box = GUI::GetGadgetAs<GUI_CheckBox>("chkdcfilter");
    ASSERT_NE(box, nullptr);
    G::useDCf = 0;
    G::GUICheckEvents();
    EXPECT_EQ(G::useDCf, 1);
    // Cleared by the program, which queues no event: the next pass still follows the box.
    box->SetValue(0);
    G::GUICheckEvents();
    EXPECT_EQ(G::useDCf, 0);
}

} // namespace
