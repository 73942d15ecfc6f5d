// G::Init: builds the control panel, three panels across the top of the screen and their 27
// gadgets, in an order whose side effects matter (see below).
#include "app/control_panel.h"

#include <string>

#include "platform/gui/gui.h"

namespace {

// Every slider is horizontal, in steps of 1, without ticks. The range is set before the value:
// the default range ends at 10, so a value set first would be cut to 10.
std::shared_ptr<GUI_Slider> Slider(int x, int y, int length, const char* name, int maximum) {
    auto slider = GUI_Slider::Create(x, y, length, name, 0);
    slider->SetMinMax(0, maximum);
    return slider;
}

// The selected row of each list's opened part.
void SelectColour(GUI_Combobox& list) {
    list.dropList->SetSelectColor(200, 200, 200);
}

} // namespace

namespace G {

void Init() {
    auto pnlFilter = GUI_Panel::Create(722, 1, 293, 200, "pnlFilter");
    GUI::AddGadget(pnlFilter);

    auto lblLabel1 = GUI_Label::Create(0, 1, 56, 24, "lblLabel1", "Filters:");
    auto cmbFilterType = GUI_Combobox::Create(59, 2, 120, 24, "cmbFilterType");
    SelectColour(*cmbFilterType);

    // Only the cutoff gets a value here, so it is the first of the three CHANGE events that wait
    // for the first frame.
    auto sldSlider1 = Slider(32, 31, 251, "sldSlider1", 100);
    sldSlider1->SetValue(61);
    sldSlider1->SetShowTicks(0);
    auto sldSlider2 = Slider(32, 57, 251, "sldSlider2", 100);
    sldSlider2->SetShowTicks(0);
    auto sldU1 = Slider(32, 89, 251, "sldU1", 1000);
    sldU1->SetShowTicks(0);

    auto lblLabel2 = GUI_Label::Create(0, 32, 26, 24, "lblLabel2", "F:");
    auto lblLabel3 = GUI_Label::Create(0, 56, 26, 24, "lblLabel3", "Q:");
    auto lblLabel9 = GUI_Label::Create(1, 89, 25, 24, "lblLabel9", "U1:");

    auto sldU2 = Slider(32, 114, 251, "sldU2", 1000);
    sldU2->SetShowTicks(0);
    auto sldU3 = Slider(32, 141, 251, "sldU3", 1000);
    sldU3->SetShowTicks(0);
    auto sldU4 = Slider(32, 167, 251, "sldU4", 1000);
    sldU4->SetShowTicks(0);

    auto lblLabel6 = GUI_Label::Create(2, 78, 276, 10, "lblLabel6", std::string(84, '-'));
    auto lblLabel7 = GUI_Label::Create(1, 114, 29, 24, "lblLabel7", "U2:");
    auto lblLabel8 = GUI_Label::Create(1, 140, 26, 24, "lblLabel8", "U3:");
    auto lblLabel10 = GUI_Label::Create(1, 166, 29, 24, "lblLabel10", "U4:");
    auto btnReset = GUI_Button::Create(215, 2, 62, 24, "btnReset", "Reset");

    auto pnlPanel2 = GUI_Panel::Create(0, 1, 200, 199, "pnlPanel2");
    GUI::AddGadget(pnlPanel2);

    auto lblLabel4 = GUI_Label::Create(10, 7, 33, 24, "lblLabel4", "Vol:");
    auto sldFreq = Slider(44, 35, 152, "sldFreq", 1000);
    sldFreq->SetValue(500);
    sldFreq->SetShowTicks(0);
    auto sldVol = Slider(38, 8, 152, "sldVol", 1000);
    sldVol->SetValue(500);
    sldVol->SetShowTicks(0);
    auto lblLabel5 = GUI_Label::Create(0, 33, 43, 24, "lblLabel5", "Freq:");

    auto chkdcfilter = GUI_CheckBox::Create(4, 60, 120, 24, "chkdcfilter", "DC Filter");
    chkdcfilter->SetValue(1);

    auto cmbOsctype = GUI_Combobox::Create(40, 89, 149, 24, "cmbOsctype");
    for (const char* item : {"Saw (Naive)", "Saw (BL)", "Sqr (Naive)", "Square (BL)", "Sin",
                             "White Noise", "Pink Noise", "Music"}) {
        cmbOsctype->AddItem(item, 0, "", 0);
    }
    cmbOsctype->SetSelected(0);
    SelectColour(*cmbOsctype);
    auto lblLabel11 = GUI_Label::Create(2, 88, 36, 24, "lblLabel11", "Osc:");

    auto cmbCliptype = GUI_Combobox::Create(40, 117, 150, 24, "cmbCliptype");
    for (const char* item : {"None", "Soft Tanh", "Soft Sine", "Soft (tamri)"}) {
        cmbCliptype->AddItem(item, 0, "", 0);
    }
    cmbCliptype->SetSelected(0);
    SelectColour(*cmbCliptype);
    auto lblLabel12 = GUI_Label::Create(3, 116, 35, 24, "lblLabel12", "Clip:");

    auto chkMute = GUI_CheckBox::Create(138, 60, 51, 24, "chkMute", "Mute");
    chkMute->SetValue(1);
    auto chkWindowfft = GUI_CheckBox::Create(4, 145, 120, 24, "chkWindowfft", "Window FFT");
    chkWindowfft->SetValue(1);

    // The middle panel only frames the response plot.
    GUI::AddGadget(GUI_Panel::Create(207, 1, 509, 200, "pnlPanel3"));

    for (const auto& child : std::initializer_list<std::shared_ptr<GUI_Base>>{
             lblLabel1, cmbFilterType, sldSlider1, sldSlider2, sldU1, sldU2, sldU3, sldU4, btnReset,
             lblLabel2, lblLabel3, lblLabel6, lblLabel7, lblLabel8, lblLabel9, lblLabel10}) {
        pnlFilter->AddChild(child);
    }
    for (const auto& child : std::initializer_list<std::shared_ptr<GUI_Base>>{
             lblLabel5, lblLabel4, sldVol, sldFreq, chkdcfilter, cmbOsctype, lblLabel11,
             cmbCliptype, lblLabel12, chkMute, chkWindowfft}) {
        pnlPanel2->AddChild(child);
    }

    // "Null" goes in last, before any script item can be appended, so it is always item 0.
    cmbFilterType->AddItem("Null", 0, "", 1);
}

} // namespace G
