// The control panel: three panels and their gadgets.
#pragma once

namespace G {
void Init();
}
