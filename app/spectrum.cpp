// The live spectrum: analysis of each output block into stretched magnitudes, the green bars on a
// cubic frequency axis and the frequency readout under the mouse.
#include "app/spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "app/globals.h"
#include "app/soft_line.h"
#include "base/text.h"
#include "platform/gfx/graphics.h"
#include "units/fast_sin.h"
#include "units/fft.h"
#include "units/numeric.h"

void AnalyseSpectrum(float* data, int length) {
    static std::shared_ptr<tFFT> SpecFFT;
    if (!SpecFFT) {
        SpecFFT = std::make_shared<tFFT>(length);
    }

    if (G::Windowfft != 0) {
        // The angle accumulates in a 32-bit float, so it drifts a little past pi by the middle
        // of the block; the weights still stay within 0.0002 of the exact periodic Hann window.
        const double step = 6.283185307179586 / static_cast<double>(length);
        float angle = 0.0f;
        for (int i = 0; i < length; ++i) {
            const float weight = static_cast<float>((1.0 - FastCos(angle)) * 0.5);
            data[i] = data[i] * weight;
            angle = static_cast<float>(static_cast<double>(angle) + step);
        }
    }

    SpecFFT->doForFFT(std::span<const float>(data, static_cast<std::size_t>(length)), length);

    // The smallest magnitude only counts when it is below 99, so a loud block with no quiet bin
    // is stretched from 99.
    float smallest = 99.0f;
    float largest = -99.0f;
    const int bins = length / 2;
    for (int i = 0; i < bins; ++i) {
        const float re = SpecFFT->real[i];
        const float im = SpecFFT->imag[i];
        const float magnitude =
            static_cast<float>(std::sqrt(static_cast<double>(re * re + im * im)));
        data[i] = magnitude;
        smallest = std::min(smallest, magnitude);
        largest = std::max(largest, magnitude);
    }

    if (largest > 1.0f) {
        const double factor =
            (1.0 / (static_cast<double>(largest) - static_cast<double>(smallest))) * 230.0;
        for (int i = 0; i < bins; ++i) {
            data[i] = static_cast<float>(
                (static_cast<double>(data[i]) - static_cast<double>(smallest)) * factor);
        }
    }
}

void DrawSpectrumBars() {
    const int base = static_cast<int>(LogicalHeight() - 10.0f);
    SetDrawColour(0, 255, 0);
    SetDrawAlpha(0.999f);

    const int half = static_cast<int>(SpecBuffer.size() / 2);
    const std::span<const float> values(SpecBuffer);
    for (int i = 3; i < half; i += 2) {
        const float ratio = static_cast<float>(i) / static_cast<float>(half);
        const float cubed = static_cast<float>(std::pow(static_cast<double>(ratio), 3.0));
        const float pos = cubed * static_cast<float>(half);
        const float v = CubicInterp(values, half, pos) * 0.75f;
        // A NaN in the block reaches here; converting it to an integer would be undefined, so
        // such a bar is left out. The bound also keeps the conversion itself defined.
        if (!(std::fabs(v) < 2147483520.0f)) {
            continue;
        }
        const int vi = static_cast<int>(v);
        // 64-bit, since base - vi leaves the 32-bit range for a vi near -2^31.
        const auto top = static_cast<float>(static_cast<std::int64_t>(base) - vi);
        const float x = static_cast<float>(i);
        if (vi > 190) {
            // The bar is capped; a single pixel shows its true height.
            DrawRect(x, top, 1.0f, 1.0f);
            DrawThickLine(x, static_cast<float>(base), x, static_cast<float>(base - 190));
        } else {
            DrawThickLine(x, static_cast<float>(base), x, top);
        }
    }

    SetDrawAlpha(1.0f);
    SetDrawColour(255, 255, 255);
}

void DrawSpectrumReadout() {
    if (MY <= 600) {
        return;
    }
    const float ratio = static_cast<float>(MX) / LogicalWidth();
    const float cubed = static_cast<float>(std::pow(static_cast<double>(ratio), 3.0));
    const float frequency = cubed * 22050.0f;
    const auto hz = static_cast<long long>(std::floor(static_cast<double>(frequency) + 0.5));
    DrawText(IntToString(hz) + "hz", static_cast<float>(std::min(MX, 964)),
             static_cast<float>(std::max(MY - 20, 601)));
}
