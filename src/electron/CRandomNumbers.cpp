#include "electron/CRandomNumbers.h"

#include <bit>
#include <cmath>
#include <cstdlib>

namespace {
// Largest value ran1 and ran2 return: 1 - 1.2e-7.
constexpr double kLargestDeviate = 1.0 - 1.2e-7;
constexpr int kShuffleSize = 32;

// Process-wide generator state (see the class comment).
struct Ran1State {
    std::int32_t iy = 0;
    std::int32_t iv[kShuffleSize] = {};
};
struct Ran2State {
    std::int32_t idum2 = 123456789;
    std::int32_t iy = 0;
    std::int32_t iv[kShuffleSize] = {};
};
struct GaussianState {
    int iset = 0;
    double gset = 0.0;
};

Ran1State g_ran1;
Ran2State g_ran2;
std::uint32_t g_ran4Idums = 0;
GaussianState g_gaussian;

// Negation in 32-bit two's complement, as the generators' seed handling does
// it: the most negative seed stays negative.
std::int32_t WrappingNegate(std::int32_t value)
{
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value));
}

// The seed a restart of ran1 or ran2 works from: 1 when its negative is below
// 1, else its negative.
std::int32_t RestartSeed(std::int32_t seed)
{
    const std::int32_t negated = WrappingNegate(seed);
    return negated < 1 ? 1 : negated;
}

// One step of a multiplicative congruential generator by Schrage's method.
std::int32_t SchrageStep(std::int32_t value, std::int32_t a, std::int32_t m, std::int32_t q, std::int32_t r)
{
    const std::int32_t k = value / q;
    std::int32_t next = a * (value - k * q) - r * k;
    if (next < 0)
        next += m;
    return next;
}

double CapOrRound(double value)
{
    if (value > kLargestDeviate)
        return kLargestDeviate;
    return static_cast<double>(static_cast<float>(value));
}
}  // namespace

CRandomNumbers::CRandomNumbers(std::int32_t seed, int code) : m_idum(seed)
{
    switch (GeneratorOf(code)) {
    case EGenerator::Ran1: m_generator = &CRandomNumbers::GenerateRan1; break;
    case EGenerator::Ran2: m_generator = &CRandomNumbers::GenerateRan2; break;
    case EGenerator::Ran4: m_generator = &CRandomNumbers::GenerateRan4; break;
    case EGenerator::Ran3: m_generator = &CRandomNumbers::GenerateRan3; break;
    }
    ResetStatistics();
}

double CRandomNumbers::GetGaussianRandomNumber()
{
    if (m_idum < 0)
        g_gaussian.iset = 0;
    if (g_gaussian.iset == 1) {
        g_gaussian.iset = 0;
        return g_gaussian.gset;
    }
    double v1 = 0.0;
    double v2 = 0.0;
    double rsq = 0.0;
    do {
        v1 = 2.0 * GetRandomNumber() - 1.0;
        v2 = 2.0 * GetRandomNumber() - 1.0;
        rsq = v1 * v1 + v2 * v2;
    } while (rsq >= 1.0 || rsq == 0.0);
    const double argument = -2.0 * std::log(rsq) / rsq;
    const double fac = argument >= 0.0 ? std::sqrt(argument) : 0.0;
    g_gaussian.gset = v1 * fac;
    g_gaussian.iset = 1;
    return v2 * fac;
}

int CRandomNumbers::ResetStatistics()
{
    m_count = 0;
    m_sum = 0.0;
    m_maximum = 0.0;
    m_minimum = 1.0;
    m_sumSquares = 0.0;
    return 0;
}

int CRandomNumbers::GetStatistics(std::int32_t& count, double& mean, double& maximum, double& minimum,
                                  double& variance)
{
    if (m_count > 1) {
        const double average = m_sum / m_count;
        m_sum = average;
        m_sumSquares = m_sumSquares / (m_count - 1) - average * average;
    }
    count = m_count;
    mean = m_sum;
    maximum = m_maximum;
    minimum = m_minimum;
    variance = m_sumSquares;
    return 0;
}

double CRandomNumbers::GenerateRan1(std::int32_t& seed)
{
    constexpr std::int32_t kA = 16807, kM = 2147483647, kQ = 127773, kR = 2836;
    constexpr std::int32_t kDivisor = 1 + (kM - 1) / kShuffleSize;
    if (seed <= 0 || g_ran1.iy == 0) {
        seed = RestartSeed(seed);
        for (int j = kShuffleSize + 7; j >= 0; --j) {
            seed = SchrageStep(seed, kA, kM, kQ, kR);
            if (j < kShuffleSize)
                g_ran1.iv[j] = seed;
        }
        g_ran1.iy = g_ran1.iv[0];
    }
    seed = SchrageStep(seed, kA, kM, kQ, kR);
    const int j = g_ran1.iy / kDivisor;
    g_ran1.iy = g_ran1.iv[j];
    g_ran1.iv[j] = seed;
    return CapOrRound((1.0 / kM) * g_ran1.iy);
}

double CRandomNumbers::GenerateRan2(std::int32_t& seed)
{
    constexpr std::int32_t kM1 = 2147483563, kM2 = 2147483399;
    constexpr std::int32_t kA1 = 40014, kA2 = 40692;
    constexpr std::int32_t kQ1 = 53668, kQ2 = 52774;
    constexpr std::int32_t kR1 = 12211, kR2 = 3791;
    constexpr std::int32_t kDivisor = 1 + (kM1 - 1) / kShuffleSize;
    if (seed <= 0) {
        seed = RestartSeed(seed);
        g_ran2.idum2 = seed;
        for (int j = kShuffleSize + 7; j >= 0; --j) {
            seed = SchrageStep(seed, kA1, kM1, kQ1, kR1);
            if (j < kShuffleSize)
                g_ran2.iv[j] = seed;
        }
        g_ran2.iy = g_ran2.iv[0];
    }
    seed = SchrageStep(seed, kA1, kM1, kQ1, kR1);
    g_ran2.idum2 = SchrageStep(g_ran2.idum2, kA2, kM2, kQ2, kR2);
    const int j = g_ran2.iy / kDivisor;
    g_ran2.iy = g_ran2.iv[j] - g_ran2.idum2;
    g_ran2.iv[j] = seed;
    if (g_ran2.iy < 1)
        g_ran2.iy += kM1 - 1;
    return CapOrRound((1.0 / kM1) * g_ran2.iy);
}

void CRandomNumbers::RestartRan3(std::int32_t& seed)
{
    constexpr std::int32_t kBig = 1000000000;
    constexpr std::int64_t kSeed = 161803398;
    std::int32_t* const ma = s_ran3.ma;
    s_ran3.iff = 1;
    // Absolute values in 64-bit arithmetic: every 32-bit seed, the most
    // negative included, starts from a value in [0, kBig).
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(seed));
    std::int32_t mj = static_cast<std::int32_t>(std::llabs(kSeed - magnitude) % kBig);
    ma[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i <= 54; ++i) {
        const int ii = (21 * i) % 55;
        ma[ii] = mk;
        mk = mj - mk;
        if (mk < 0)
            mk += kBig;
        mj = ma[ii];
    }
    for (int k = 1; k <= 4; ++k) {
        for (int i = 1; i <= 55; ++i) {
            ma[i] -= ma[1 + (i + 30) % 55];
            if (ma[i] < 0)
                ma[i] += kBig;
        }
    }
    s_ran3.inext = 0;
    s_ran3.inextp = 31;
    seed = 1;
}

double CRandomNumbers::GenerateRan4(std::int32_t& seed)
{
    if (seed < 0) {
        g_ran4Idums = 0u - static_cast<std::uint32_t>(seed);
        seed = 1;
    }
    std::uint32_t irword = static_cast<std::uint32_t>(seed);
    std::uint32_t lword = g_ran4Idums;
    HashPsdes(lword, irword);
    const std::uint32_t bits = 0x3F800000u | (irword & 0x007FFFFFu);
    seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) + 1u);
    return static_cast<double>(std::bit_cast<float>(bits)) - 1.0;
}

void CRandomNumbers::HashPsdes(std::uint32_t& lword, std::uint32_t& irword)
{
    // The published constants of the pseudo-DES hash (Numerical Recipes in C,
    // 2nd ed., section 7.5).
    static constexpr std::uint32_t c1[4] = {0xbaa96887u, 0x1e17d32cu, 0x03bcdc3cu, 0x0f33d1b2u};
    static constexpr std::uint32_t c2[4] = {0x4b0f3b58u, 0xe874f0c3u, 0x6955c5a6u, 0x55a7ca46u};
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t iswap = irword;
        std::uint32_t ia = iswap ^ c1[i];
        const std::uint32_t lo = ia & 0xffffu;
        const std::uint32_t hi = ia >> 16;
        const std::uint32_t ib = lo * lo + ~(hi * hi);
        ia = (ib >> 16) | ((ib & 0xffffu) << 16);
        irword = lword ^ ((ia ^ c2[i]) + lo * hi);
        lword = iswap;
    }
}
