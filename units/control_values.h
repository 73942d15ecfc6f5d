// The control values that the control panel writes once per frame and units and scripts read:
// [0] cutoff, [1] resonance, [2]..[5] the script parameters U1..U4; [6] and [7] stay 0.
#pragma once

#include <array>

namespace G {
inline std::array<float, 8> SldVal{};
}
