#include "numerics/SDoubleDouble.h"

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

SDoubleDouble SDoubleDouble::ScaledByRatio(SDoubleDouble a, double p, double q)
{
    // The product's error by a fused multiply-add, and the quotient's
    // remainder, exact as well, divided once more.
    const double product = a.hi * p;
    const double productLo = std::fma(a.hi, p, -product) + a.lo * p;
    const double quotient = product / q;
    const double remainder = std::fma(-quotient, q, product);
    return FastTwoSum(quotient, (remainder + productLo) / q);
}

SDoubleDouble SDoubleDouble::Pi()
{
    // pi = 16 atan(1/5) - 4 atan(1/239), with atan(1/m) the sum of (-1)^k /
    // ((2k + 1) m^(2k + 1)); 40 and 15 terms leave out less than 2^-180.
    const auto arctangentOfInverse = [](double m, int terms) {
        SDoubleDouble sum;
        SDoubleDouble power = ScaledByRatio({1.0, 0.0}, 1.0, m);
        for (int k = 0; k < terms; ++k) {
            const SDoubleDouble term = ScaledByRatio(power, 1.0, 2.0 * k + 1.0);
            sum = Add(sum, k % 2 == 0 ? term : SDoubleDouble{-term.hi, -term.lo});
            power = ScaledByRatio(power, 1.0, m * m);
        }
        return sum;
    };
    const SDoubleDouble a = arctangentOfInverse(5.0, 40);
    const SDoubleDouble b = arctangentOfInverse(239.0, 15);
    return Add({16.0 * a.hi, 16.0 * a.lo}, {-4.0 * b.hi, -4.0 * b.lo});
}
