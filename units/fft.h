// tFFT: radix-2 FFT of real blocks in 32-bit floats. The n samples are packed into n/2 complex
// points, transformed in place and split into the bins 0..n/2 of the real signal's spectrum.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class tFFT {
  public:
    // Length 1024 and no cells: such an object has no room for tables and transforms nothing.
    tFFT();
    // Length = the smallest power of two not below max(size, 64); every array zero-filled, no
    // tables built yet. Throws std::length_error for a size above 2^30.
    explicit tFFT(std::int32_t size);
    static std::shared_ptr<tFFT> CreateFFT(std::int32_t size);

    // The smallest power of two not below n; 1 for n <= 1, 2^30 for anything above it.
    static std::int32_t Pow2Size(std::int32_t n);

    // Builds the tables for blocks of n samples unless they are already built for n. Cells past
    // the block's part of each table keep what they held.
    void InitFFTtables(std::int32_t n);
    // In-place forward complex FFT of the N points in cells 0..N - 1, given in bit-reversed
    // order, with the tables of the last InitFFTtables (which must have been for 2N points).
    void doFFT(std::span<float> re, std::span<float> im, std::int32_t N);
    // Unscaled forward transform X[k] = sum x[j] e^(-2 pi i jk/n) of data[0..n-1] into cells
    // 0..n/2 of real and imag; no cell above n/2 is touched.
    void doForFFT(std::span<const float> data, std::int32_t n);
    // Inverse of doForFFT from cells 0..n/2 of real and imag into InversOut[0..n-1]; real and imag
    // are left holding intermediate values.
    void doInvFFT(std::int32_t n);

    // Every operation above returns without changing anything when n is not a power of two in
    // 4..Length (nor above the 2^24 that float indices count exactly), when the arrays are
    // shorter than n needs, or, for doFFT, when N is not half the block the tables were built for.

    std::int32_t Length = 1024;
    std::vector<float> bitrev;    // Length/2 bit-reversed indices as whole-numbered floats
    std::int32_t curblksiz = 0;   // block length the tables were built for; 0 = none yet
    std::vector<float> coslut;    // Length cells; cos(2 pi i/n) by recurrence, drift included
    std::vector<float> sinlut;    // Length cells
    std::vector<float> real;      // Length/2 + 1 cells: work area, then the result
    std::vector<float> imag;      // Length/2 + 1 cells
    std::vector<float> InversOut; // Length cells (sized objects only)

  private:
    bool BlockFits(std::int32_t n) const;
    // The stages over the points in re and im, or, given samples, over the points packed from
    // them in bit-reversed order.
    void RunStages(float* re, float* im, std::int32_t points, const float* samples) const;
    void Split(std::int32_t half);

    // The tables rearranged in the order the transform reads them, rebuilt with them.
    std::vector<std::int32_t> packIndex; // 2 * bitrev[i] as a sample number
    std::vector<float> stageCos;         // per stage of span l: coslut[j * N/l], j < l, at l - 1
    std::vector<float> stageSin;
};
