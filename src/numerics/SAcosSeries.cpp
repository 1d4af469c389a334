#include "numerics/SAcosSeries.h"

// a_k = b_k / (2k + 1), b_k = (2k)! / (4^k (k!)^2) = b_(k-1) (2k - 1) / (2k),
// each to a few 2^-100 from the pairs.
SAcosSeries SAcosSeries::Make()
{
    SAcosSeries series;
    const SDoubleDouble pi = SDoubleDouble::Pi();
    series.pi = pi;
    series.halfPi = {0.5 * pi.hi, 0.5 * pi.lo};
    SDoubleDouble b{1.0, 0.0};
    for (int k = 1; k <= Terms; ++k) {
        b = SDoubleDouble::ScaledByRatio(b, 2.0 * k - 1.0, 2.0 * k);
        const SDoubleDouble a = SDoubleDouble::ScaledByRatio(b, 1.0, 2.0 * k + 1.0);
        if (k == 1)
            series.a1 = a;
        else if (k == 2)
            series.a2 = a;
        else
            series.tail[static_cast<std::size_t>(k - 3)] = a.hi;
    }
    return series;
}

const SAcosSeries AcosSeries = SAcosSeries::Make();
