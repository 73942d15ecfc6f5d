// Spectrum analysis of the output block and the bars and readout that show it.
#pragma once

// Windows (when G::Windowfft is on), transforms and turns the block into magnitudes in place.
void AnalyseSpectrum(float* data, int length);
void DrawSpectrumBars();
void DrawSpectrumReadout();
