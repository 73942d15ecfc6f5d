// Console lines on standard output.
#pragma once

#include <string_view>

// Writes the text and a line break to standard output and flushes it.
void PrintLine(std::string_view text);
