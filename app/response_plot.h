// The magnitude response of the current filter unit over the middle panel, with its readouts.
#pragma once

// recompute non-zero: measure a fresh copy of the current unit first; then draw the cached curve.
void DrawFilterResponse(int recompute);
