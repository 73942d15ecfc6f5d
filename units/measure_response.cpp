// Level sweep of a filter unit, in the 32-bit sums and 64-bit logarithm the readings have always
// been computed with.
#include "units/measure_response.h"

#include <array>
#include <cmath>
#include <string>

#include "base/console.h"
#include "base/text.h"
#include "units/control_values.h"
#include "units/fast_sin.h"

std::vector<float> MeasureResponse(tFilter& unit) {
    constexpr int kFrequencies = 200;
    constexpr int kReturned = 199;
    std::array<float, kFrequencies> gain{};
    for (int k = 0; k < kFrequencies; ++k) {
        unit.Init(G::SldVal[0], G::SldVal[1]);
        const int f = 20 + 100 * k;
        const double w = static_cast<double>(f) * 0.00014247585730565955; // 2 pi / 44,100
        // Two whole periods, rounded down by integer division: 120 Hz gives 2 * 367 = 734 samples,
        // while 19,920 Hz gives only 2 * 2 = 4.
        const int samples = 2 * (44100 / f);
        float inputSum = 0.0f;
        float outputSum = 0.0f;
        for (int j = 0; j < samples; ++j) {
            const float s = static_cast<float>(FastSin(static_cast<double>(j) * w));
            const float y = unit.Process(s);
            // The warning only reports the sample; it still goes into both sums.
            if (std::fabs(y) > 3.5f)
                PrintLine("ERROR!!!  " + FloatToString(y));
            inputSum = inputSum + s * s;
            outputSum = outputSum + y * y;
        }
        // Input power over output power, so d is the attenuation in decibels; an all-zero output
        // makes the ratio infinite.
        const float ratio = inputSum / outputSum;
        const float d = static_cast<float>(10.0 * std::log10(static_cast<double>(ratio)));
        // Negated, so cell k holds 10 log10(output/input), which is positive where the unit
        // amplifies.
        gain[static_cast<std::size_t>(k)] = -d;
    }
    return std::vector<float>(gain.begin(), gain.begin() + kReturned);
}
