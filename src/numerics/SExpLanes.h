// exp on lanes (LaneKernels.h, once per width): the steps that the batch exp
// and the powers share, and the batch exp's kernel.

// The offset, in units in the last place of y, under which the batch exp
// takes y for std::exp's value (CBatchExp.h).
constexpr double ExpMargin = 0.466;

// exp(hi + lo) for hi from -800 to 800 and lo = 0 or |lo| <= 2^-42, lane by
// lane: into value the double y nearest exp(hi + lo) / 2^m, times 2^m;
// returns the lanes where |hi| <= 708 and y is sure for the margin (Clear).
// Other lanes give values of no use.
//
// n = hi 128 / ln 2 rounded, from one fused multiply-add onto 1.5 2^52
// (|n| < 2^18); t = hi - n stepHi exactly (where n is not 0, |hi| > 2^-9,
// so hi and n stepHi are multiples of 2^-61, and |t| < 2^-8.4 leaves at most
// 53 bits); lo - n stepLo rounds within 2^-95; r = t + that, |r| < 2^-8.4,
// rounds within 2^-62 (stepHi + stepLo is ln 2 / 128 to 2^-113). q = exp(r)
// - 1 from the Taylor series to r^6/720 (leaving out under 2^-71) by fused
// multiply-adds, within 2^-61 of exp(r) - 1 for the exact r. T = 2^(j / 128)
// = Thi + Tlo to 2^-103 (W::PowerOfTwoStep); p = Thi q + Tlo fused, within
// 2^-61, leaving out Tlo q < 2^-61.3. So exp(hi + lo) / 2^m = Thi + p to
// within 2^-59.2 (Thi from 1 to 2): 0.014 of a unit in the last place of y
// = Thi + p rounded (y > 0.996), and (Thi - y) + p, whose difference is
// exact, is the offset to that bound.
Mask ExpOfPair(V hi, V lo, double margin, V& value)
{
    const SExpTables& tables = ExpTables;
    const V shifter = W::Set(0x1.8p52);
    const V shifted = W::Fma(hi, W::Set(tables.stepsPerUnit), shifter);
    const V n = W::Sub(shifted, shifter);
    const V t = W::Fnma(n, W::Set(tables.stepHi), hi);
    const V r = W::Add(t, W::Fnma(n, W::Set(tables.stepLo), lo));
    V series = W::Set(1.0 / 720.0);
    series = W::Fma(series, r, W::Set(1.0 / 120.0));
    series = W::Fma(series, r, W::Set(1.0 / 24.0));
    series = W::Fma(series, r, W::Set(1.0 / 6.0));
    series = W::Fma(series, r, W::Set(0.5));
    const V q = W::Fma(W::Mul(r, r), series, r);

    // exp(hi + lo) / 2^m = T (1 + q), n = 128 m + j.
    V powerLo;
    const V powerHi = W::PowerOfTwoStep(shifted, shifter, powerLo);
    const V p = W::Fma(powerHi, q, powerLo);
    const V y = W::Add(powerHi, p);
    const V offset = W::Add(W::Sub(powerHi, y), p);
    value = W::TimesTwoToSteps(y, shifted, shifter);
    return W::And(W::LessEqual(W::Abs(hi), W::Set(708.0)), W::Clear(y, offset, margin));
}

// The batch exp: exp(x) sure where -708 <= x <= 708 and the offset stays
// under ExpMargin, and exp(+-0) = 1 exactly; not a number and every other
// argument goes to std::exp. Arguments beyond +-800 are clamped first, to
// keep n small.
struct SExpLanes {
    static constexpr int Outputs = 1;
    static constexpr double Pad = 0.0;

    unsigned Lanes(const double* in, double* out0, double* /*out1*/) const
    {
        const V x = W::Load(in);
        const V clamped = W::Min(W::Max(x, W::Set(-800.0)), W::Set(800.0));
        V value;
        const Mask sure = ExpOfPair(clamped, W::Set(0.0), ExpMargin, value);
        const Mask zero = W::Equal(x, W::Set(0.0));
        W::Store(out0, W::Select(zero, W::Set(1.0), value));
        return W::Bits(W::Or(sure, zero));
    }

    static double Library(int /*output*/, double x) { return std::exp(x); }
};
