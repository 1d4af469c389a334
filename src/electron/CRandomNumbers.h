#pragma once

#include <cstdint>

// Uniform and Gaussian random numbers of one run point, with running
// statistics of the uniform draws.
//
// Four generators from Press, Teukolsky, Vetterling and Flannery, "Numerical
// Recipes in C", 2nd ed. (1992), section 7.1 and 7.5: ran1 (Park-Miller with a
// Bays-Durham shuffle), ran2 (L'Ecuyer combined with a shuffle), ran3 (Knuth's
// subtractive generator) and ran4 (the pseudo-DES hash psdes). The Gaussian
// deviate is their polar Box-Muller routine gasdev.
//
// Each generator keeps its working state for the whole process, shared by
// every object: a negative seed restarts the generator (and drops a cached
// Gaussian deviate) at its next draw. A positive seed restarts ran1 (from 1,
// whatever the seed) and ran3 (as the negative seed) only at their first use
// in the process, and otherwise restarts ran1's sequence at the seed under
// the shuffle table left behind; it restarts ran2's first generator at the
// seed under the second generator and the shuffle table left behind; ran3
// then ignores it; ran4 hashes it and its successors under the key the last
// negative seed set (0 at process start). Only one thread may draw at a time.
class CRandomNumbers
{
public:
    // code 3 ran1, 4 ran2, 5 ran3, 6 ran4; any other code ran3.
    CRandomNumbers(std::int32_t seed, int code);

    enum class EGenerator { Ran1, Ran2, Ran3, Ran4 };
    // The generator of a code (the options keep the integer).
    static EGenerator GeneratorOf(int code)
    {
        return code == 3   ? EGenerator::Ran1
               : code == 4 ? EGenerator::Ran2
               : code == 6 ? EGenerator::Ran4
                           : EGenerator::Ran3;
    }

    double GetRandomNumber()
    {
        // The default generator is called directly, so that it inlines.
        const double x =
            m_generator == &CRandomNumbers::GenerateRan3 ? GenerateRan3(m_idum) : (this->*m_generator)(m_idum);
        ++m_count;
        m_sum += x;
        m_maximum = x > m_maximum ? x : m_maximum;
        m_minimum = x < m_minimum ? x : m_minimum;
        m_sumSquares += x * x;
        return x;
    }
    double GetGaussianRandomNumber();

    int ResetStatistics();
    // After the call mean and variance replace the sums (with two draws or
    // more), so it is called once per series of draws.
    int GetStatistics(std::int32_t& count, double& mean, double& maximum, double& minimum, double& variance);

    std::int32_t GetSeed() const { return m_idum; }

    double GenerateRan1(std::int32_t& seed);
    double GenerateRan2(std::int32_t& seed);
    double GenerateRan3(std::int32_t& seed)
    {
        if (seed < 0 || s_ran3.iff == 0)
            RestartRan3(seed);
        if (++s_ran3.inext == 56)
            s_ran3.inext = 1;
        if (++s_ran3.inextp == 56)
            s_ran3.inextp = 1;
        std::int32_t mj = s_ran3.ma[s_ran3.inext] - s_ran3.ma[s_ran3.inextp];
        if (mj < 0)
            mj += 1000000000;
        s_ran3.ma[s_ran3.inext] = mj;
        return mj * 1e-9;
    }
    double GenerateRan4(std::int32_t& seed);
    static void HashPsdes(std::uint32_t& lword, std::uint32_t& irword);

private:
    using Generator = double (CRandomNumbers::*)(std::int32_t&);

    // Working state of ran3, all 0 at process start (the other generators
    // keep theirs in the implementation file).
    struct Ran3State {
        int iff;
        int inext;
        int inextp;
        std::int32_t ma[56];
    };
    static inline Ran3State s_ran3;

    // Seeds ran3 from the seed word and sets the word to 1.
    static void RestartRan3(std::int32_t& seed);

    Generator m_generator;
    std::int32_t m_idum;
    std::int32_t m_count;
    double m_sum;
    double m_maximum;
    double m_minimum;
    double m_sumSquares;
};
