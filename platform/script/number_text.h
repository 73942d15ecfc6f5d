// The engine's number-to-text form ("%.14g"), made without the engine or the C library's
// formatter, so a script result becomes text without a string of the engine being made.
#pragma once

// Writes the text into out (at least 32 bytes) and returns its length. Finite values only: the
// caller leaves infinities and NaNs to the engine.
int EngineNumberToChars(double value, char* out);
