// Extra text lines that the scope draws below the frequency line of the frame.
#pragma once

#include <string>

// Appends a line to DebugLines; the frame loop empties the list before each refill.
void AddDebugLine(std::string text);
