// The texts between the scripted units and their scripts, made and read fast enough for one
// script call per sample: the arguments in FloatToString's "%#.9g" form, character for
// character, and the results read as StringToFloat reads them, bit for bit.
#pragma once

#include <string_view>

// Writes FloatToString(value) into out (at least 32 bytes) and returns its length.
int ScriptFloatToChars(float value, char* out);

// StringToFloat(text), bit for bit; plain decimals of up to 19 digits without an exponent are
// read here directly.
float ScriptTextToFloat(std::string_view text);

// StringToFloat of the engine's text of a finite number ("%.14g", platform/script's
// EngineNumberToChars), bit for bit; the text is made only where its rounding could matter.
float ScriptResultToFloat(double number);
