// The response plot: the magnitude response of a copy of the current filter unit, measured from
// its impulse response, drawn over the middle panel with a frequency and a level readout.
#include "app/response_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "app/globals.h"
#include "app/lua_filter.h"
#include "base/console.h"
#include "base/text.h"
#include "platform/gfx/graphics.h"
#include "platform/gui/gui.h"
#include "units/fft.h"
#include "units/numeric.h"

namespace {

struct ResponseState {
    std::shared_ptr<tFFT> RespFFT = std::make_shared<tFFT>(2048);
    std::array<float, 2048> RespImpulse{};
    // The kept curve: before any measurement it lies on the panel's bottom edge.
    std::array<float, 1024> RespMag{};
    // The copy measured last. The live unit is never run here, so the sound is untouched.
    std::shared_ptr<tFilter> RespFilter;
};

// A scripted copy without a script instance of its own although the live unit has one: only an
// exhausted script engine fails to make it, and such a copy would measure silence.
bool CopyIsIncomplete(const tFilter& live, const tFilter& copy) {
    const auto* liveScript = dynamic_cast<const tLuaFilter*>(&live);
    const auto* copyScript = dynamic_cast<const tLuaFilter*>(&copy);
    return liveScript != nullptr && liveScript->instance != nullptr &&
           (copyScript == nullptr || copyScript->instance == nullptr);
}

void Measure(ResponseState& state) {
    std::shared_ptr<tFilter> copy = CurrentFilter ? CurrentFilter->Clone() : nullptr;
    if (!copy || CopyIsIncomplete(*CurrentFilter, *copy)) {
        PrintLine("Response plot: the filter unit could not be copied; the curve is kept");
        return;
    }
    state.RespFilter = std::move(copy);
    tFilter& unit = *state.RespFilter;

    for (int i = 0; i < 250; ++i) {
        unit.Process(0.0f);
    }
    state.RespImpulse[0] = unit.Process(1.0f);
    for (std::size_t i = 1; i < state.RespImpulse.size(); ++i) {
        state.RespImpulse[i] = unit.Process(0.0f);
    }

    // Only the first 1024 outputs are transformed; cells 513 and up of the result stay 0.
    tFFT& fft = *state.RespFFT;
    fft.doForFFT(std::span<const float>(state.RespImpulse), 1024);
    for (std::size_t k = 0; k < state.RespMag.size(); ++k) {
        const float re = fft.real[k];
        const float im = fft.imag[k];
        state.RespMag[k] = static_cast<float>(std::sqrt(static_cast<double>(re * re + im * im)));
    }
}

void Draw(const ResponseState& state) {
    const std::shared_ptr<GUI_Base> panel = GUI::GetGadget("pnlPanel3");
    if (!panel) {
        return;
    }
    const std::int32_t x = panel->x;
    const std::int32_t y = panel->y;
    const std::int32_t w = panel->w;
    const std::int32_t h = panel->h;
    const float mouseX = static_cast<float>(MX);
    const float mouseY = static_cast<float>(MY);
    const bool hover = PointInRect(mouseX, mouseY, static_cast<float>(x), static_cast<float>(y),
                                   static_cast<float>(w), static_cast<float>(h)) != 0;
    float level = 0.0f;
    float labelX = 0.0f;
    float labelY = 0.0f;

    // The sum halved, not y + h/2: one pixel above the 0 dB level.
    SetDrawColour(0, 0, 0);
    const float centre = static_cast<float>((y + h) / 2);
    DrawLine(static_cast<float>(x), centre, static_cast<float>(x + w), centre, true);

    SetDrawColour(255, 0, 64);
    SetLineWidth(2.0f);
    // Linear in magnitude: 0 on the bottom edge, 1 (0 dB) halfway up, 2 on the top edge.
    const float scale = -0.5f * static_cast<float>(h);
    const float bottom = static_cast<float>(y) + static_cast<float>(h);
    const auto levelY = [&](float magnitude) { return magnitude * scale + bottom; };
    for (int k = 1; k <= 507; ++k) {
        const std::int32_t j = x + k + 1;
        const float yNext = levelY(state.RespMag[k + 1]);
        DrawLine(static_cast<float>(j), yNext, static_cast<float>(j - 1), levelY(state.RespMag[k]),
                 true);
        if (hover && j == MX) {
            level = LinToDB(state.RespMag[k + 1]);
            labelX = std::min(static_cast<float>(j + 10), static_cast<float>(x + w - 60));
            labelY = yNext - 10.0f;
        }
    }

    SetDrawColour(0, 0, 0);
    if (hover) {
        // The readout maps the panel's width onto 0..22050 Hz, which differs from the curve's
        // one bin per column by about 0.6 %.
        const float fraction =
            static_cast<float>(static_cast<double>(MX - x) / static_cast<double>(w));
        const float product = fraction * 22050.0f;
        const auto hz = static_cast<long long>(std::floor(static_cast<double>(product) + 0.5));
        DrawText(StringLeft(IntToString(hz), 7) + "Hz",
                 static_cast<float>(std::min(x + w - 65, MX)),
                 static_cast<float>(std::max(MY - 10, 12)));
    }
    if (labelX != 0.0f && labelY != 0.0f) {
        DrawText(StringLeft(FloatToString(level), 6) + "dB", labelX, labelY);
        DrawRect(labelX - 12.0f, labelY + 8.0f, 5.0f, 5.0f);
    }
    SetDrawColour(255, 255, 255);
}

} // namespace

void DrawFilterResponse(int recompute) {
    static ResponseState state;
    if (recompute != 0) {
        Measure(state);
    }
    Draw(state);
}
