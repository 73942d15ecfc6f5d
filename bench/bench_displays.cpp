// The displays' cost: one full frame of drawing in a real window, and one response measurement
// of a compiled unit and of a scripted filter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/control_panel.h"
#include "app/globals.h"
#include "app/lua_filter.h"
#include "app/response_plot.h"
#include "app/scope.h"
#include "app/sound_stream.h"
#include "app/spectrum.h"
#include "base/text.h"
#include "platform/audio/audio.h"
#include "platform/fs/files.h"
#include "platform/gfx/graphics.h"
#include "platform/gui/gui.h"
#include "platform/script/script.h"
#include "units/control_values.h"
#include "units/filter_moog.h"

namespace {

// The middle panel alone, for measurements without a window (shapes go nowhere).
void PanelOnly() {
    GUI::Reset();
    GUI::AddGadget(GUI_Panel::Create(207, 1, 509, 200, "pnlPanel3"));
    SetDrawBackend(nullptr);
}

void BM_ResponseCompiled(benchmark::State& state) {
    PanelOnly();
    auto unit = std::make_shared<tFilterMoog1>();
    unit->Init(0.3f, 0.6f);
    CurrentFilter = unit;
    for (auto _ : state) {
        DrawFilterResponse(1);
    }
    CurrentFilter.reset();
    GUI::Reset();
}
BENCHMARK(BM_ResponseCompiled)->Unit(benchmark::kMillisecond);

// A two-pole low-pass as a filter script would write it: coefficients from "init", memory in
// the script's own variables, one "process" call per sample with its argument as text.
constexpr const char* kLowPassScript = R"(
y1 = 0
y2 = 0
a = 0.5
q = 0
function init(cutoff, resonance)
    a = cutoff + 0
    q = resonance + 0
end
function process(x)
    y1 = y1 + (x - y1 - q * (y1 - y2)) * a
    y2 = y2 + (y1 - y2) * a
    return y2
end
)";

void BM_ResponseScript(benchmark::State& state) {
    PanelOnly();
    G::SldVal[0] = 0.3f;
    G::SldVal[1] = 0.5f;
    auto unit = std::make_shared<tLuaFilter>();
    unit->path = "data\\filter\\lowpass.lua";
    unit->Class = TLuaClass::Create(kLowPassScript, unit->path);
    unit->instance = TLuaObject::Create(unit->Class, nullptr);
    if (unit->instance == nullptr) {
        state.SkipWithError("the benchmark's script does not compile");
        return;
    }
    unit->Init(0.0f, 0.0f);
    CurrentFilter = unit;
    for (auto _ : state) {
        DrawFilterResponse(1);
    }
    CurrentFilter.reset();
    G::SldVal.fill(0.0f);
    GUI::Reset();
}
BENCHMARK(BM_ResponseScript)->Unit(benchmark::kMillisecond);

// The block the scope and the spectrum show: a saw at 1,220 Hz as the stream pump makes it,
// scaled by the output factor 0.5.
void FillSawBlock() {
    for (int i = 0; i < tSoundStreamRL::BUFFERSIZE; ++i) {
        const double phase = std::fmod(1220.0 * i / 44100.0, 1.0);
        SoundStream->a_writebuff[i] = static_cast<float>((2.0 * phase - 1.0) * 0.5);
    }
    SpecBuffer = SoundStream->a_writebuff;
    AnalyseSpectrum(SpecBuffer.data(), static_cast<int>(SpecBuffer.size()));
}

void BM_Frame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no DISPLAY: BM_Frame needs an X server (run it under Xvfb)");
        return;
    }
    WindowTitle = "Oravine benchmark";
    if (!OpenGraphics(1024, 800, 0, 60, 0, -1, -1)) {
        state.SkipWithError("no window could be opened");
        return;
    }
    SetLogicalResolution(1024.0f, 800.0f);
    SetBlendMode(BlendAlpha);
    GUI::Reset();
    GUI::SetResolution(1024, 800);
    // The benchmark program lives in build/bench, beside the run-time folder build/data.
    const std::string data = ProgramFolder() + "/../data";
    GUI::LoadTheme(data + "/Skin2");
    GUI::SetDefaultFont(LoadFontFile(data + "/ProggyCleanSZBP.TTF", 16, 5));
    G::Init();

    InitAudioDeviceWithoutOutput(2048);
    SoundStream = std::make_shared<tSoundStreamRL>();
    FillSawBlock();
    CurrentFilter = std::make_shared<tFilterMoog1>();
    CurrentFilter->Init(0.3f, 0.6f);
    DrawFilterResponse(1);
    // Over the middle panel: both of its readouts are drawn.
    MX = 400;
    MY = 120;

    for (auto _ : state) {
        DebugLines.clear();
        DebugLines.push_back("FRQ: " + FloatToString(1220.0f));
        DrawScope();
        DrawSpectrumBars();
        GUI::Refresh();
        DrawFilterResponse(0);
        DrawText(IntToString(60), 1.0f, LogicalHeight() - 10.0f);
        DrawSpectrumReadout();
        FlipBuffers(0);
        ClearScreen();
    }

    CurrentFilter.reset();
    SoundStream.reset();
    GUI::Reset();
    CloseGraphics();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
