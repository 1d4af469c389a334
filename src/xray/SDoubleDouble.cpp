#include "xray/SDoubleDouble.h"

#include <cmath>

SDoubleDouble SDoubleDouble::FastTwoSum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

SDoubleDouble SDoubleDouble::TwoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

SDoubleDouble SDoubleDouble::Add(SDoubleDouble a, SDoubleDouble b)
{
    const SDoubleDouble s = TwoSum(a.hi, b.hi);
    return FastTwoSum(s.hi, s.lo + a.lo + b.lo);
}

SDoubleDouble SDoubleDouble::Multiply(SDoubleDouble a, SDoubleDouble b)
{
    const double p = a.hi * b.hi;
    const double error = std::fma(a.hi, b.hi, -p);
    return FastTwoSum(p, error + (a.hi * b.lo + a.lo * b.hi));
}

SDoubleDouble SDoubleDouble::DivideByWhole(SDoubleDouble a, double k)
{
    const double q = a.hi / k;
    const double p = q * k;
    const double pError = std::fma(q, k, -p);
    const double remainder = ((a.hi - p) - pError) + a.lo;
    return FastTwoSum(q, remainder / k);
}

// ln 2 = sum over k >= 1 of 1 / (k 2^k), added from the smallest term; 120
// terms leave out less than 2^-126.
SDoubleDouble SDoubleDouble::Ln2()
{
    SDoubleDouble sum;
    for (int k = 120; k >= 1; --k) {
        const SDoubleDouble term = DivideByWhole({1.0, 0.0}, k);
        sum = Add(sum, {std::ldexp(term.hi, -k), std::ldexp(term.lo, -k)});
    }
    return sum;
}

// 28 terms leave out less than 2^-100.
SDoubleDouble SDoubleDouble::ExpOfSmall(SDoubleDouble a)
{
    SDoubleDouble sum{1.0, 0.0};
    SDoubleDouble term{1.0, 0.0};
    for (int i = 1; i <= 28; ++i) {
        term = DivideByWhole(Multiply(term, a), i);
        sum = Add(sum, term);
    }
    return sum;
}
