// G::GUICheckEvents, the control pass of every frame: the events the widget kit queued in the
// previous frame's refresh, the control values read from the gadgets, four tool tips, the Init
// of the current unit and, after a cutoff or resonance change, a fresh response plot.
#include "app/control_events.h"

#include <memory>
#include <string>
#include <string_view>

#include "app/control_values_map.h"
#include "app/globals.h"
#include "app/lua_filter.h"
#include "app/lua_osc.h"
#include "app/response_plot.h"
#include "app/script_loader.h"
#include "base/console.h"
#include "base/text.h"
#include "platform/gui/gui.h"
#include "units/clips.h"
#include "units/control_values.h"
#include "units/filter_null.h"
#include "units/oscillators.h"

namespace {

// The oscillator list's items from this index on are script oscillators.
constexpr int kFirstScriptOsc = 8;
constexpr int kMusicItem = 7;

// Gadgets are looked up at every use and never kept, so a gadget the kit replaces is never stale.
// A gadget that is missing leaves its value as it was.
void ReadSlider(std::string_view name, float& target, float (*map)(std::int32_t)) {
    if (const auto slider = GUI::GetGadgetAs<GUI_Slider>(name)) {
        target = map(slider->Value);
    }
}

void SetTip(std::string_view name, float value) {
    if (const auto gadget = GUI::GetGadget(name)) {
        gadget->SetTip(FloatToString(value));
    }
}

std::string SelectedName(std::string_view list) {
    const auto box = GUI::GetGadgetAs<GUI_Combobox>(list);
    return box ? box->GetSelectedName() : std::string();
}

void ChooseOscillator(std::int32_t index) {
    PrintLine(IntToString(index));
    G::PlayMusic = 0;
    static constexpr OscFunctionRef kBuiltIn[] = {
        OscSawNaive, OscSawBL, OscSqrNaive, OscSquareBL, OscSin, OscWhiteNoise, OscPinkNoise};
    if (index >= 0 && index < kMusicItem) {
        OscFunction = kBuiltIn[index];
    } else if (index == kMusicItem) {
        G::PlayMusic = 1;
    } else if (index >= kFirstScriptOsc) {
        // The item's text is the unit's key: an item whose script failed on a reload has none,
        // and the waveform playing stays.
        const std::string name = SelectedName("cmbOsctype");
        if (OscMap.contains(name)) {
            tLuaOsc::name = name;
            OscFunction = OscScript;
        } else if (OscFunction == nullptr) {
            OscFunction = OscSawNaive;
        }
    }
}

void ChooseClip(std::int32_t index) {
    PrintLine(IntToString(index));
    static constexpr ClipFunctionRef kClips[] = {ClipNone, ClipSoftTanh, ClipSoftSine,
                                                 ClipSoftKnee};
    if (index >= 0 && index < 4) {
        ClipFunction = kClips[index];
    }
}

// True when the event needs a fresh response plot.
bool HandleEvent(const GUI_Event& event) {
    if (event.gadget == nullptr) {
        return false;
    }
    // The kit finds gadgets regardless of case; these tests compare names exactly.
    const std::string& name = event.gadget->Name;
    if (event.id == GUI_EVENT_CHANGE) {
        if (name == "cmbFilterType") {
            G::ChangeFilter(event.data);
        } else if (name == "sldSlider1" || name == "sldSlider2") {
            return true;
        } else if (name == "chkMute") {
            MuteOn = event.data;
        } else if (name == "chkWindowfft") {
            G::Windowfft = event.data;
        } else if (name == "cmbOsctype") {
            ChooseOscillator(event.data);
        } else if (name == "cmbCliptype") {
            ChooseClip(event.data);
        }
    } else if (event.id == GUI_EVENT_CLICK && name == "btnReset") {
        ReloadScripts();
    }
    return false;
}

void ReadControlValues() {
    ReadSlider("sldSlider1", G::SldVal[0], CutoffFromSlider);
    ReadSlider("sldSlider2", G::SldVal[1], ResonanceFromSlider);
    ReadSlider("sldU1", G::SldVal[2], ScriptParamFromSlider);
    ReadSlider("sldU2", G::SldVal[3], ScriptParamFromSlider);
    ReadSlider("sldU3", G::SldVal[4], ScriptParamFromSlider);
    ReadSlider("sldU4", G::SldVal[5], ScriptParamFromSlider);
    if (const auto box = GUI::GetGadgetAs<GUI_CheckBox>("chkdcfilter")) {
        G::useDCf = box->GetValue() != 0 ? 1 : 0;
    }
    ReadSlider("sldVol", G::Vol, VolumeFromSlider);
    ReadSlider("sldFreq", OscFreq, FrequencyFromSlider);
}

} // namespace

namespace G {

void GUICheckEvents() {
    bool recompute = false;
    while (const auto event = GUI::GetEvent()) {
        recompute = HandleEvent(*event) || recompute;
    }

    ReadControlValues();

    SetTip("sldVol", G::Vol);
    SetTip("sldFreq", OscFreq);
    SetTip("sldSlider1", CutoffHz(G::SldVal[0]));
    SetTip("sldSlider2", G::SldVal[1]);

    // Once per frame, so a unit always runs with this frame's cutoff and resonance.
    if (CurrentFilter != nullptr) {
        CurrentFilter->Init(G::SldVal[0], G::SldVal[1]);
    }
    // After the Init, so the plot measures the unit as it will sound.
    if (recompute) {
        DrawFilterResponse(1);
    }
}

void ChangeFilter(int index) {
    if (index == 0) {
        CurrentFilter = std::make_shared<tFilterNull>();
    } else {
        // The very unit of the map, not a copy: a script filter keeps its state between choices.
        // An item whose script failed on a reload has no unit, and the current one stays.
        const auto found = FilterMap.find(SelectedName("cmbFilterType"));
        if (found != FilterMap.end() && found->second != nullptr) {
            CurrentFilter = found->second;
        }
    }
    if (CurrentFilter == nullptr) {
        CurrentFilter = std::make_shared<tFilterNull>();
    }
    // The previous pass's values; this pass initialises the unit again with the fresh ones.
    CurrentFilter->Init(G::SldVal[0], G::SldVal[1]);
    DrawFilterResponse(1);
}

} // namespace G
