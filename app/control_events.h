// The control pass of every frame: the panel's events, the control values, the tool tips.
#pragma once

namespace G {
void GUICheckEvents();
void ChangeFilter(int index);
} // namespace G
