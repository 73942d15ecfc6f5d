// Numbers as text, the one form every readout, tool tip, console line and script argument uses,
// and the few string helpers the program needs. Independent of the C locale.
#pragma once

#include <string>
#include <string_view>

// "%#.9g" of the 64-bit value, the exponent widened to at least three digits
// (0.5 -> "0.500000000", 1e-6f -> "9.99999997e-007").
std::string FloatToString(double value);
// Writes the same text into out (at least 32 bytes) and returns its length; no allocation.
int FloatToChars(double value, char* out);

std::string IntToString(long long value);

// Reads the leading decimal number (blanks, sign, digits, point, exponent) and rounds it to the
// nearest 32-bit float; text that does not begin with a number gives 0 ("12px" gives 12,
// "inf", "nan" and "abc" give 0). A number too large for a float gives infinity, one too small
// zero, with the text's sign ("-1e999" gives -infinity, "-1e-400" gives -0).
float StringToFloat(std::string_view text);

std::string StringToLower(std::string_view text);
std::string StringLeft(std::string_view text, std::size_t count);
std::string StringRight(std::string_view text, std::size_t count);
// Removes blanks and control characters (code 32 and below) at both ends.
std::string StringTrim(std::string_view text);
