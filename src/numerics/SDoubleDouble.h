#pragma once

// A number carried as two doubles, hi + lo with |lo| at most half a unit in
// the last place of hi, and the arithmetic on such pairs that the tables and
// constants of the batch functions are computed with at start-up. Every product and sum rounds on
// its own (the source is built with -ffp-contract=off): the pairs depend on
// it.
struct SDoubleDouble {
    double hi = 0.0;
    double lo = 0.0;

    // a + b when |a| >= |b| or a is 0: the rounded sum and its exact error.
    static SDoubleDouble FastTwoSum(double a, double b);
    // a + b: the rounded sum and its exact error, for any a and b.
    static SDoubleDouble TwoSum(double a, double b);
    static SDoubleDouble Add(SDoubleDouble a, SDoubleDouble b);
    static SDoubleDouble Multiply(SDoubleDouble a, SDoubleDouble b);
    // a / k for a whole number k from 1 to 2^20.
    static SDoubleDouble DivideByWhole(SDoubleDouble a, double k);
    // a p / q for whole p and q below 2^26, within a few 2^-106 of it.
    static SDoubleDouble ScaledByRatio(SDoubleDouble a, double p, double q);
    // pi from Machin's formula, within 2^-100 of it.
    static SDoubleDouble Pi();
    // ln 2 from its series.
    static SDoubleDouble Ln2();
    // exp(a) for 0 <= a < 1 from its Taylor series.
    static SDoubleDouble ExpOfSmall(SDoubleDouble a);
};
