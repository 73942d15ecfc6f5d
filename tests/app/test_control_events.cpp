// G::GUICheckEvents and G::ChangeFilter over the real control panel: the first pass after
// G::Init, the event tests and their exact names, the order of Init and response measurement,
// the oscillator, clip and filter choices, Reset, and picks made with simulated mouse input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/control_events.h"
#include "app/control_panel.h"
#include "app/globals.h"
#include "app/lua_filter.h"
#include "app/lua_osc.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_frame.h"
#include "units/clips.h"
#include "units/control_values.h"
#include "units/filter_null.h"
#include "units/oscillators.h"

namespace {

// What a spy unit saw, in order: its Init calls with their arguments, and the response plot's
// measurements, which copy the current unit.
struct Call {
    enum Kind { Init, Measure } kind;
    float cutoff = 0.0f;
    float resonance = 0.0f;
    bool operator==(const Call&) const = default;
};
using Log = std::vector<Call>;

std::string Describe(const Log& log) {
    std::string text;
    for (const Call& c : log) {
        text += c.kind == Call::Init
                    ? "Init(" + std::to_string(c.cutoff) + ", " + std::to_string(c.resonance) + ") "
                    : std::string("Measure ");
    }
    return text;
}

Call InitCall(float cutoff, float resonance) {
    return {Call::Init, cutoff, resonance};
}
const Call kMeasure{Call::Measure};

class SpyFilter : public tFilter {
  public:
    void Init(float cutoff, float resonance) override {
        log.push_back(InitCall(cutoff, resonance));
    }
    std::shared_ptr<tFilter> Clone() const override {
        const_cast<SpyFilter*>(this)->log.push_back(kMeasure);
        return std::make_shared<tFilterNull>();
    }
    Log log;
};

// A script filter in FilterMap whose script is left out: it keeps a state of its own.
class SpyScriptFilter : public tLuaFilter {
  public:
    void Init(float cutoff, float resonance) override {
        log.push_back(InitCall(cutoff, resonance));
    }
    float Process(float x) override {
        state += 1;
        return x;
    }
    std::shared_ptr<tFilter> Clone() const override {
        const_cast<SpyScriptFilter*>(this)->log.push_back(kMeasure);
        return std::make_shared<tFilterNull>();
    }
    Log log;
    int state = 0;
};

// The program's globals as Main leaves them before the first frame, a fresh panel from G::Init
// (its three events still queued) and a spy as the start-up unit. Everything is put back after.
class ControlEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        saved.filter = CurrentFilter;
        saved.osc = OscFunction;
        saved.clip = ClipFunction;
        saved.freq = OscFreq;
        saved.mute = MuteOn;
        saved.filters = FilterMap;
        saved.oscs = OscMap;
        saved.sldVal = G::SldVal;
        saved.vol = G::Vol;
        saved.dcf = G::useDCf;
        saved.window = G::Windowfft;
        saved.music = G::PlayMusic;
        saved.oscName = tLuaOsc::name;

        SetDrawBackend(&recorder);
        GUI::Reset();
        if (LoadSkin()) {
            ASSERT_TRUE(GUI::LoadTheme(ORAVINE_SOURCE_DIR "/data/Skin2")) << GUI::ThemeError();
        }
        G::Init();

        spy = std::make_shared<SpyFilter>();
        CurrentFilter = spy;
        OscFunction = OscSawNaive;
        ClipFunction = ClipNone;
        OscFreq = 80.0f;
        MuteOn = 1;
        FilterMap.clear();
        OscMap.clear();
        G::SldVal = {};
        G::Vol = 0.0f;
        G::useDCf = 0;
        G::Windowfft = 1;
        G::PlayMusic = 0;
        tLuaOsc::name.clear();
    }
    void TearDown() override {
        GUI::Reset();
        SetDrawBackend(nullptr);
        CurrentFilter = saved.filter;
        OscFunction = saved.osc;
        ClipFunction = saved.clip;
        OscFreq = saved.freq;
        MuteOn = saved.mute;
        FilterMap = saved.filters;
        OscMap = saved.oscs;
        G::SldVal = saved.sldVal;
        G::Vol = saved.vol;
        G::useDCf = saved.dcf;
        G::Windowfft = saved.window;
        G::PlayMusic = saved.music;
        tLuaOsc::name = saved.oscName;
    }
    virtual bool LoadSkin() const { return false; }

    // One control pass; returns what it wrote on the console.
    static std::string Pass() {
        testing::internal::CaptureStdout();
        G::GUICheckEvents();
        return testing::internal::GetCapturedStdout();
    }
    // The first pass, which handles G::Init's three events; the spy's log starts empty after it.
    void FirstPass() {
        Pass();
        spy->log.clear();
    }

    static std::shared_ptr<GUI_Combobox> List(const char* name) {
        auto list = GUI::GetGadgetAs<GUI_Combobox>(name);
        EXPECT_NE(list, nullptr) << name;
        return list;
    }
    // The CHANGE a user's pick of an item queues: the item becomes the selected one.
    static void Pick(const char* listName, int index) {
        auto list = List(listName);
        list->SetSelected(index);
        GuiQueueEvent(*list, GUI_EVENT_CHANGE, index);
    }
    static void Queue(const char* name, std::int32_t id, std::int32_t data) {
        auto gadget = GUI::GetGadget(name);
        ASSERT_NE(gadget, nullptr) << name;
        GuiQueueEvent(*gadget, id, data);
    }

    struct {
        std::shared_ptr<tFilter> filter;
        OscFunctionRef osc;
        ClipFunctionRef clip;
        float freq;
        std::int32_t mute;
        std::map<std::string, std::shared_ptr<tLuaFilter>> filters;
        std::map<std::string, std::shared_ptr<tLuaOsc>> oscs;
        std::array<float, 8> sldVal;
        float vol;
        std::int32_t dcf, window, music;
        std::string oscName;
    } saved;
    RecordingBackend recorder;
    std::shared_ptr<SpyFilter> spy;
};

TEST_F(ControlEvents, FirstPassAfterInit) {
    const std::string console = Pass();
    EXPECT_EQ(console, "");
    EXPECT_FALSE(GUI::GetEvent());

    EXPECT_EQ(G::SldVal[0], 0.226981014f);
    for (int i = 1; i < 8; ++i) {
        SCOPED_TRACE("SldVal[" + std::to_string(i) + "]");
        EXPECT_EQ(G::SldVal[i], 0.0f);
    }
    EXPECT_EQ(G::useDCf, 1);
    EXPECT_EQ(OscFreq, 1220.0f);
    EXPECT_EQ(G::Vol, 0.5f);
    EXPECT_EQ(MuteOn, 1);
    EXPECT_EQ(G::Windowfft, 1);
    EXPECT_EQ(G::PlayMusic, 0);
    EXPECT_EQ(OscFunction, &OscSawNaive);
    EXPECT_EQ(ClipFunction, &ClipNone);
    // The start-up unit stays although the list shows "Null": initialised, then measured once.
    EXPECT_EQ(CurrentFilter, spy);
    EXPECT_EQ(spy->log, (Log{InitCall(0.226981014f, 0.0f), kMeasure})) << Describe(spy->log);

    const struct {
        const char* gadget;
        const char* tip;
    } tips[] = {{"sldVol", "0.500000000"},
                {"sldFreq", "1220.00000"},
                {"sldSlider1", "5004.93115"},
                {"sldSlider2", "0.00000000"}};
    for (const auto& t : tips) {
        SCOPED_TRACE(t.gadget);
        EXPECT_EQ(GUI::GetGadget(t.gadget)->tip, t.tip);
    }

    // Without events the next pass initialises again and measures nothing.
    spy->log.clear();
    Pass();
    EXPECT_EQ(spy->log, (Log{InitCall(0.226981014f, 0.0f)})) << Describe(spy->log);
}

TEST_F(ControlEvents, EventsInQueueOrder) {
    FirstPass();
    Pick("cmbOsctype", 4);
    Pick("cmbCliptype", 2);
    Queue("chkMute", GUI_EVENT_CHANGE, 0);
    Pick("cmbOsctype", 7);
    Queue("chkMute", GUI_EVENT_CHANGE, 1);
    Queue("chkWindowfft", GUI_EVENT_CHANGE, 0);
    Pick("cmbCliptype", 3);
    EXPECT_EQ(Pass(), "4\n2\n7\n3\n");
    EXPECT_EQ(OscFunction, &OscSin);
    EXPECT_EQ(G::PlayMusic, 1);
    EXPECT_EQ(ClipFunction, &ClipSoftKnee);
    EXPECT_EQ(MuteOn, 1);
    EXPECT_EQ(G::Windowfft, 0);
    EXPECT_FALSE(GUI::GetEvent());
}

TEST_F(ControlEvents, OnlyExactNamesAndIdsApply) {
    FirstPass();
    // Gadgets named like the panel's but for the case: the kit would find the panel's gadget
    // under each name, the event tests must not.
    const char* names[] = {"ChkMute",    "chkmute",     "CHKWINDOWFFT",
                           "cmbosctype", "CmbClipType", "cmbfiltertype",
                           "SldSlider1", "sldslider2",  "BtnReset"};
    std::vector<std::shared_ptr<GUI_Base>> strays;
    for (const char* name : names) {
        auto stray = GUI_CheckBox::Create(0, 0, 10, 10, name, "");
        GuiQueueEvent(*stray, GUI_EVENT_CHANGE, 0);
        GuiQueueEvent(*stray, GUI_EVENT_CLICK, 0);
        strays.push_back(stray);
    }
    // The right names with the wrong ids, and the controls that are read instead of handled.
    Queue("chkMute", GUI_EVENT_CLICK, 0);
    Queue("chkWindowfft", GUI_EVENT_CLICK, 0);
    Queue("cmbOsctype", GUI_EVENT_CLICK, 4);
    Queue("cmbFilterType", GUI_EVENT_CLICK, 0);
    Queue("sldSlider1", GUI_EVENT_CLICK, 70);
    Queue("sldSlider2", 2, 70);
    Queue("btnReset", GUI_EVENT_CHANGE, 1);
    Queue("chkdcfilter", GUI_EVENT_CHANGE, 0);
    Queue("sldVol", GUI_EVENT_CHANGE, 900);
    Queue("pnlPanel2", GUI_EVENT_CLICK, 0);
    auto mapped = std::make_shared<SpyScriptFilter>();
    FilterMap["kept"] = mapped;

    EXPECT_EQ(Pass(), "");
    EXPECT_FALSE(GUI::GetEvent());
    EXPECT_EQ(MuteOn, 1);
    EXPECT_EQ(G::Windowfft, 1);
    EXPECT_EQ(OscFunction, &OscSawNaive);
    EXPECT_EQ(ClipFunction, &ClipNone);
    EXPECT_EQ(CurrentFilter, spy);
    EXPECT_EQ(spy->log, (Log{InitCall(0.226981014f, 0.0f)})) << Describe(spy->log);
    EXPECT_EQ(FilterMap.count("kept"), 1u); // no reload
    // The box is still checked and the slider still at 500: their events change nothing.
    EXPECT_EQ(G::useDCf, 1);
    EXPECT_EQ(G::Vol, 0.5f);
}

TEST_F(ControlEvents, CutoffMoveInitialisesThenMeasures) {
    FirstPass();
    GUI::GetGadgetAs<GUI_Slider>("sldSlider1")->SetValue(80);
    Pass();
    EXPECT_EQ(G::SldVal[0], 0.511999905f);
    EXPECT_EQ(spy->log, (Log{InitCall(0.511999905f, 0.0f), kMeasure})) << Describe(spy->log);
    EXPECT_EQ(GUI::GetGadget("sldSlider1")->tip, "11289.5977");

    // Both sliders moved, each twice, in one refresh: still one measurement, after the Init.
    spy->log.clear();
    auto cutoff = GUI::GetGadgetAs<GUI_Slider>("sldSlider1");
    auto resonance = GUI::GetGadgetAs<GUI_Slider>("sldSlider2");
    cutoff->SetValue(50);
    resonance->SetValue(40);
    cutoff->SetValue(100);
    resonance->SetValue(100);
    Pass();
    EXPECT_EQ(spy->log, (Log{InitCall(1.0f, 1.0f), kMeasure})) << Describe(spy->log);
    EXPECT_EQ(GUI::GetGadget("sldSlider2")->tip, "1.00000000");
}

TEST_F(ControlEvents, OtherSlidersDoNotMeasure) {
    FirstPass();
    for (const char* name : {"sldVol", "sldFreq", "sldU1", "sldU2", "sldU3", "sldU4"}) {
        GUI::GetGadgetAs<GUI_Slider>(name)->SetValue(250);
    }
    Pass();
    EXPECT_EQ(spy->log, (Log{InitCall(0.226981014f, 0.0f)})) << Describe(spy->log);
    EXPECT_EQ(G::SldVal[2], 0.25f);
    EXPECT_EQ(G::SldVal[5], 0.25f);
    EXPECT_EQ(G::Vol, 0.25f);
}

TEST_F(ControlEvents, FilterChoiceInitialisesWithPreviousThenFreshValues) {
    FirstPass();
    auto unit = std::make_shared<SpyScriptFilter>();
    FilterMap["Spy"] = unit;
    List("cmbFilterType")->AddItem("Spy", 0, "", 0);
    // In one refresh the user picks the filter and moves the cutoff to 80.
    Pick("cmbFilterType", 1);
    GUI::GetGadgetAs<GUI_Slider>("sldSlider1")->SetValue(80);
    EXPECT_EQ(Pass(), ""); // a filter choice writes no console line
    EXPECT_EQ(CurrentFilter, unit);
    EXPECT_EQ(unit->log,
              (Log{InitCall(0.226981014f, 0.0f), kMeasure, InitCall(0.511999905f, 0.0f), kMeasure}))
        << Describe(unit->log);
    // The unit left is not touched again.
    EXPECT_TRUE(spy->log.empty()) << Describe(spy->log);
}

TEST_F(ControlEvents, NullGivesANewUnitEveryTime) {
    FirstPass();
    auto script = std::make_shared<SpyScriptFilter>();
    FilterMap["Other"] = script;
    List("cmbFilterType")->AddItem("Other", 0, "", 0);

    Pick("cmbFilterType", 0);
    Pass();
    const auto first = CurrentFilter;
    EXPECT_NE(std::dynamic_pointer_cast<tFilterNull>(first), nullptr);
    EXPECT_NE(first, spy);

    Pick("cmbFilterType", 1);
    Pass();
    EXPECT_EQ(CurrentFilter, script);

    Pick("cmbFilterType", 0);
    Pass();
    EXPECT_NE(std::dynamic_pointer_cast<tFilterNull>(CurrentFilter), nullptr);
    EXPECT_NE(CurrentFilter, first);

    // Even without a pick in between, "Null" makes a new unit.
    const auto second = CurrentFilter;
    G::ChangeFilter(0);
    EXPECT_NE(CurrentFilter, second);
}

TEST_F(ControlEvents, ScriptFilterComesBackAsTheSameObject) {
    FirstPass();
    auto script = std::make_shared<SpyScriptFilter>();
    FilterMap["Keeper"] = script;
    List("cmbFilterType")->AddItem("Keeper", 0, "", 0);

    Pick("cmbFilterType", 1);
    Pass();
    ASSERT_EQ(CurrentFilter, script);
    CurrentFilter->Process(0.5f);
    CurrentFilter->Process(0.5f);

    Pick("cmbFilterType", 0);
    Pass();
    Pick("cmbFilterType", 1);
    Pass();
    EXPECT_EQ(CurrentFilter, script);
    EXPECT_EQ(script->state, 2);
}

TEST_F(ControlEvents, ScriptFilterFoundByTextNotIndex) {
    FirstPass();
    auto a = std::make_shared<SpyScriptFilter>();
    auto b = std::make_shared<SpyScriptFilter>();
    FilterMap["A"] = a;
    FilterMap["Null"] = b; // a script that calls itself "Null" is chosen by its own item
    auto list = List("cmbFilterType");
    list->AddItem("A", 0, "", 0);
    list->AddItem("Null", 0, "", 0);
    // The event's index says "a script item"; the selected item's text says which.
    list->SetSelected(2);
    GuiQueueEvent(*list, GUI_EVENT_CHANGE, 1);
    Pass();
    EXPECT_EQ(CurrentFilter, b);
}

TEST_F(ControlEvents, MissingScriptFilterKeepsTheUnit) {
    FirstPass();
    List("cmbFilterType")->AddItem("Gone", 0, "", 0);
    Pick("cmbFilterType", 1);
    Pass();
    EXPECT_EQ(CurrentFilter, spy);
    // Still initialised and measured, with the previous values, then the fresh ones.
    EXPECT_EQ(spy->log, (Log{InitCall(0.226981014f, 0.0f), kMeasure, InitCall(0.226981014f, 0.0f)}))
        << Describe(spy->log);

    // With no unit at all, a new pass-through unit fills the slot.
    CurrentFilter = nullptr;
    G::ChangeFilter(1);
    EXPECT_NE(std::dynamic_pointer_cast<tFilterNull>(CurrentFilter), nullptr);
}

TEST_F(ControlEvents, OscillatorChoices) {
    FirstPass();
    const struct {
        int index;
        OscFunctionRef function;
    } builtIn[] = {{0, OscSawNaive}, {1, OscSawBL},      {2, OscSqrNaive}, {3, OscSquareBL},
                   {4, OscSin},      {5, OscWhiteNoise}, {6, OscPinkNoise}};
    for (const auto& c : builtIn) {
        SCOPED_TRACE("item " + std::to_string(c.index));
        OscFunction = c.index == 0 ? OscSin : OscSawNaive;
        G::PlayMusic = 1;
        Pick("cmbOsctype", c.index);
        EXPECT_EQ(Pass(), std::to_string(c.index) + "\n");
        EXPECT_EQ(OscFunction, c.function);
        EXPECT_EQ(G::PlayMusic, 0);
    }

    // "Music" keeps the waveform; "Sin" then ends the music.
    OscFunction = OscSquareBL;
    Pick("cmbOsctype", 7);
    EXPECT_EQ(Pass(), "7\n");
    EXPECT_EQ(G::PlayMusic, 1);
    EXPECT_EQ(OscFunction, &OscSquareBL);
    Pick("cmbOsctype", 4);
    EXPECT_EQ(Pass(), "4\n");
    EXPECT_EQ(G::PlayMusic, 0);
    EXPECT_EQ(OscFunction, &OscSin);
}

TEST_F(ControlEvents, ScriptOscillatorChoices) {
    FirstPass();
    OscMap["Wobble"] = std::make_shared<tLuaOsc>();
    auto list = List("cmbOsctype");
    list->AddItem("Wobble", 0, "", 0);
    list->AddItem("Lost", 0, "", 0);

    Pick("cmbOsctype", 8);
    EXPECT_EQ(Pass(), "8\n");
    EXPECT_EQ(OscFunction, &OscScript);
    EXPECT_EQ(tLuaOsc::name, "Wobble");

    // An item without a unit keeps the waveform playing, a script oscillator included, but
    // still ends the music.
    G::PlayMusic = 1;
    Pick("cmbOsctype", 9);
    EXPECT_EQ(Pass(), "9\n");
    EXPECT_EQ(OscFunction, &OscScript);
    EXPECT_EQ(tLuaOsc::name, "Wobble");
    EXPECT_EQ(G::PlayMusic, 0);

    // Only with no waveform at all does the first built-in one take over.
    OscFunction = nullptr;
    Pick("cmbOsctype", 8);
    Pass();
    OscFunction = nullptr;
    Pick("cmbOsctype", 9);
    Pass();
    EXPECT_EQ(OscFunction, &OscSawNaive);
}

TEST_F(ControlEvents, ClipChoices) {
    FirstPass();
    const struct {
        int index;
        ClipFunctionRef before;
        ClipFunctionRef after;
    } cases[] = {{1, ClipNone, ClipSoftTanh},     {2, ClipNone, ClipSoftSine},
                 {3, ClipNone, ClipSoftKnee},     {0, ClipSoftKnee, ClipNone},
                 {4, ClipSoftSine, ClipSoftSine}, {-1, ClipSoftTanh, ClipSoftTanh},
                 {17, ClipSoftKnee, ClipSoftKnee}};
    auto list = List("cmbCliptype");
    for (const auto& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.index));
        ClipFunction = c.before;
        GuiQueueEvent(*list, GUI_EVENT_CHANGE, c.index);
        EXPECT_EQ(Pass(), std::to_string(c.index) + "\n");
        EXPECT_EQ(ClipFunction, c.after);
    }
}

// Runs a test in a new empty working folder and goes back (and removes it) on leaving.
class EmptyWorkingFolder {
  public:
    EmptyWorkingFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "oravine_ev_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
            std::filesystem::current_path(folder_);
        }
    }
    ~EmptyWorkingFolder() {
        std::filesystem::current_path(previous_);
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    bool Ok() const { return !folder_.empty(); }

  private:
    std::filesystem::path previous_ = std::filesystem::current_path();
    std::string folder_;
};

TEST_F(ControlEvents, ResetReloadsAndChangesNoControlValue) {
    FirstPass();
    // No script folders here: the reload empties the maps and finds nothing to load.
    EmptyWorkingFolder folder;
    ASSERT_TRUE(folder.Ok());

    auto script = std::make_shared<SpyScriptFilter>();
    FilterMap["Old"] = script;
    List("cmbFilterType")->AddItem("Old", 0, "", 0);
    Pick("cmbFilterType", 1);
    Pass();
    ASSERT_EQ(CurrentFilter, script);
    Pick("cmbOsctype", 4);
    Pick("cmbCliptype", 1);
    Queue("chkMute", GUI_EVENT_CHANGE, 0);
    Pass();
    const auto values = G::SldVal;

    Queue("btnReset", GUI_EVENT_CLICK, 0);
    Pass();
    EXPECT_TRUE(FilterMap.empty());
    EXPECT_EQ(CurrentFilter, script); // the unit plays on until another is chosen
    EXPECT_EQ(G::SldVal, values);
    EXPECT_EQ(OscFunction, &OscSin);
    EXPECT_EQ(ClipFunction, &ClipSoftTanh);
    EXPECT_EQ(MuteOn, 0);
    EXPECT_EQ(OscFreq, 1220.0f);
    EXPECT_EQ(G::Vol, 0.5f);
    EXPECT_EQ(G::useDCf, 1);
    EXPECT_EQ(List("cmbFilterType")->GetSelected(), 1);
}

// The same passes driven by the kit's own refresh over simulated mouse input, with the real
// skin, as the frame loop runs them: the pass of a frame handles the previous refresh's events.
class ControlEventsByMouse : public ControlEvents {
  protected:
    bool LoadSkin() const override { return true; }

    // One frame: the pass, then the kit's refresh with the mouse at (x, y).
    std::string Frame(float x, float y, bool down) {
        const std::string console = Pass();
        GuiInput input;
        input.mouseX = x;
        input.mouseY = y;
        input.leftDown = down;
        input.leftHits = down && !wasDown ? 1 : 0;
        input.timeMs = now;
        now += 20;
        wasDown = down;
        GUI::RefreshWithInput(input);
        return console;
    }
    // Move, press, release, and one more frame whose pass handles the release's events.
    std::string Click(float x, float y) {
        std::string console;
        for (bool down : {false, true, false, false}) {
            console += Frame(x, y, down);
        }
        return console;
    }
    static float CX(const GUI_Base& g) { return g.ScreenX() + g.w / 2.0f; }
    static float CY(const GUI_Base& g) { return g.ScreenY() + g.h / 2.0f; }
    // Centre of a row of the list once it is opened.
    static float RowY(const GUI_Combobox& list, int row) {
        const DropLayout d = LayoutDrop(list);
        return d.rows.y + (static_cast<float>(row - list.dropList->scroll) + 0.5f) *
                              static_cast<float>(d.rowHeight);
    }

    std::int32_t now = 1000;
    bool wasDown = false;
};

TEST_F(ControlEventsByMouse, ClearingMute) {
    auto mute = GUI::GetGadgetAs<GUI_CheckBox>("chkMute");
    Click(CX(*mute), CY(*mute));
    EXPECT_EQ(mute->GetValue(), 0);
    EXPECT_EQ(MuteOn, 0);
    Click(CX(*mute), CY(*mute));
    EXPECT_EQ(MuteOn, 1);
}

TEST_F(ControlEventsByMouse, PickingTheSelectedItemChangesNothing) {
    auto list = List("cmbOsctype");
    G::PlayMusic = 1;
    OscFunction = OscSquareBL;
    Click(CX(*list), CY(*list));
    ASSERT_TRUE(list->open);
    EXPECT_EQ(Click(CX(*list), RowY(*list, 0)), "");
    EXPECT_FALSE(list->open);
    EXPECT_EQ(G::PlayMusic, 1);
    EXPECT_EQ(OscFunction, &OscSquareBL);

    Click(CX(*list), CY(*list));
    ASSERT_TRUE(list->open);
    EXPECT_EQ(Click(CX(*list), RowY(*list, 4)), "4\n");
    EXPECT_EQ(list->GetSelectedName(), "Sin");
    EXPECT_EQ(OscFunction, &OscSin);
    EXPECT_EQ(G::PlayMusic, 0);
}

} // namespace
