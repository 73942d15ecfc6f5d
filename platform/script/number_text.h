// The engine's number-to-text form ("%.14g"), made without the engine or the C library's
// formatter, so a script result becomes text without a string of the engine being made.
#pragma once

#include <string_view>

// Writes the text into out (at least 32 bytes) and returns its length. Finite values only.
int EngineNumberToChars(double value, char* out);
// The engine's words for the values that have no digits: "nan", "inf" and "-inf".
std::string_view EngineNonFiniteText(double value);
