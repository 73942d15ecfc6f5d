// The program's spine: the start-up steps and the frame loop, in their fixed order. The work of
// each step belongs to the file it calls; this file fixes the order and the start values.
#include "app/program.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "app/control_events.h"
#include "app/control_panel.h"
#include "app/exit.h"
#include "app/frame_rate.h"
#include "app/globals.h"
#include "app/lua_osc.h"
#include "app/response_plot.h"
#include "app/scope.h"
#include "app/script_loader.h"
#include "app/slider.h"
#include "app/sound_stream.h"
#include "app/spectrum.h"
#include "base/clock.h"
#include "base/console.h"
#include "base/text.h"
#include "base/type_registry.h"
#include "platform/audio/audio.h"
#include "platform/dialogs/dialogs.h"
#include "platform/fs/files.h"
#include "platform/gfx/graphics.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/script/script.h"
#include "units/clips.h"
#include "units/filter_1rc.h"
#include "units/filter_allpass.h"
#include "units/filter_dc.h"
#include "units/filter_karlson.h"
#include "units/filter_moog.h"
#include "units/filter_null.h"
#include "units/filter_tarv.h"
#include "units/oscillators.h"

namespace {

constexpr int kEscape = 27;

// Filter units are made by name as tFilter objects: the pointer is to the tFilter part.
template <class Unit> void RegisterUnit(const char* name) {
    RegisterType(name, [] {
        return std::shared_ptr<void>(std::shared_ptr<tFilter>(std::make_shared<Unit>()));
    });
}

void RegisterProgramTypes() {
    RegisterType("tFFT");
    RegisterType("G");
    RegisterType("tSoundStreamRL");
    RegisterType("AudioStream");
    RegisterType("Wave");
    RegisterUnit<tFilter>("tFilter");
    RegisterUnit<tFilterDC1>("tFilterDC1");
    RegisterUnit<tFilterDC2>("tFilterDC2");
    RegisterType("tLuaFilter");
    RegisterType("tLuaOsc");
    RegisterUnit<tFilterNull>("tFilterNull");
    RegisterUnit<tFilterKarlson1>("tFilterKarlson1");
    RegisterUnit<tFilter1RC>("tFilter1RC");
    RegisterUnit<tFilterAllpass1>("tFilterAllpass1");
    RegisterUnit<tFilterAllpass2>("tFilterAllpass2");
    RegisterUnit<tFilterAllpass3>("tFilterAllpass3");
    RegisterUnit<tFilterMoog1>("tFilterMoog1");
    RegisterUnit<tFilterTarv>("tFilterTarv");
    RegisterType("tSlider", [] { return std::shared_ptr<void>(std::make_shared<tSlider>()); });
}

// The window the program cannot run without: the layer has already said why it failed.
void OpenWindowOrExit(int width, int height) {
    if (!OpenGraphics(width, height, 0, 60, 0, -1, -1)) {
        PrintLine("ERROR: No window could be opened; Oravine needs a graphical display");
        std::exit(1);
    }
}

void StartUp() {
    RegisterProgramTypes();

    G::SldVal.fill(0.0f);
    G::Vol = 0.0f;
    G::useDCf = 0;
    G::Windowfft = 1;
    G::PlayMusic = 0;
    tLuaOsc::name.clear();

    FilterMap.clear();
    OscMap.clear();

    WindowTitle = "Oravine [K.Vornhal 2019]";

    // A desktop-sized window first, closed again by opening the program's own window.
    OpenWindowOrExit(DesktopWidth(), DesktopHeight());
    OpenWindowOrExit(1024, 800);
    AtExit(CloseGraphics);
    SetLogicalResolution(1024.0f, 800.0f);
    SetBlendMode(BlendAlpha);
    SetProgramIcon();

    GUI::SetResolution(1024, 800);
    GUI::SetUseIncBin(0);
    // Without a usable skin the panel cannot be drawn: say which file and part, then end.
    if (!GUI::LoadTheme(CurrentDirectory() + "\\data\\Skin2")) {
        PrintLine("ERROR: " + GUI::ThemeError());
        Notify(GUI::ThemeError());
        std::exit(1);
    }
    GUI::SetDefaultFont(LoadFontFile(CurrentDirectory() + "\\data\\ProggyCleanSZBP.TTF", 16, 5));

    G::Init();

    InitAudioDevice();
    SoundStream = std::make_shared<tSoundStreamRL>();
    SoundStream->Init();
    AtExit(CloseAudioDevice);

    DCFilter = std::make_shared<tFilterDC1>();
    ClipFunction = ClipNone;
    OscFunction = OscSawNaive;
    CurrentFilter = std::make_shared<tFilterDC2>();
    CurrentFilter->Init(0.5f, 0.1f);
    SpecBuffer.fill(0.0f);

    PrintLine("Starting!");
    DebugLines.clear();
    ScanScriptFolders();
}

void QuitTest() {
    // Only when Escape gave nothing is the close request asked for, so a close request that
    // came with an Escape stays pending for the next frame.
    if (KeyHitCount(kEscape) != 0 || CloseRequested() != 0) {
        if (Confirm("Quit?", false))
            ExitProgram();
    }
}

void RunFrame() {
    QuitTest();

    // The conversion truncates toward zero: 511.9 gives 511.
    MX = static_cast<std::int32_t>(LogicalMouseX());
    MY = static_cast<std::int32_t>(LogicalMouseY());
    MouseDown1 = MouseButtonDown(1);

    G::GUICheckEvents();
    DebugLines.clear();
    SoundStream->Update();
    DebugLines.push_back("FRQ: " + FloatToString(OscFreq));

    DrawScope();
    DrawSpectrumBars();
    GUI::Refresh();
    DrawFilterResponse(0);
    DrawText(IntToString(FrameRate()), 1.0f, LogicalHeight() - 10.0f);
    DrawSpectrumReadout();

    FlipBuffers(0);
    ClearScreen();
    SleepMs(1);
}

} // namespace

void Main() {
    StartUp();
    for (;;)
        RunFrame();
}
