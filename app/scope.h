// The triggered oscilloscope trace of the last block, its guide lines and the text lines.
#pragma once

void DrawScope();
