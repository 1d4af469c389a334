// cos and sin on lanes (LaneKernels.h, once per width): the batch cos and
// sin's kernel.

// The bound of the error, in units u = 2^-53, with |r| <= 0.786 and s =
// r^2 <= 0.618:
// - r: theta - n P1 is exact (n P1 is, and theta lies within a factor 2 of
//   it), n P2 too, and their difference is a pair exactly; P1 + P2 is pi/2
//   to 2^-100, so r is within 2^-99, under 2^-69 of r where |r| >= 2^-30
//   (n = 0 leaves r = theta exactly);
// - the series leave out s^10/21! (under 2^-72 of sin r / r) and s^11/22!
//   (under 2^-77, cos r >= 0.707);
// - W and V in doubles by fused multiply-adds: the coefficients' and the
//   steps' rounding under 2 u |W| <= 4.0e-4 u and 2 u |V| <= 2.8e-3 u, times
//   s^3 <= 0.236: under 1.0e-4 u of sin r / r >= 0.89 and 6.6e-4 u beside
//   cos r >= 0.707, 9.4e-4 u of it;
// - the rest in pairs of doubles, each step within a few u^2 of its value.
// So cos r and sin r, and with them cos theta and sin theta (a swap and
// signs), are within 0.001 u of themselves: within 0.001 of a unit in their
// last place, which 0.002 bounds with room. Where the offset stays under
// 0.445 of a unit, y is taken (CBatchCosSin.h); angles whose r is under
// 2^-30 after taking away pi/2 or pi go to the library, whose error grows
// there.
struct SCosSinLanes {
    static constexpr int Outputs = 2;
    static constexpr double Pad = 0.5;
    static constexpr double Margin = 0.445;
    static constexpr double NearZero = 0x1p-30;

    unsigned Lanes(const double* in, double* out0, double* out1) const
    {
        const SCosSinSeries& series = CosSinSeries;
        const V theta = W::Load(in);
        const Mask inRange = W::And(W::LessEqual(W::Set(0.0), theta), W::LessEqual(theta, W::Set(3.5)));

        // theta = n pi/2 + r.
        const V n = W::Round(W::Mul(theta, W::Set(series.twoOverPi)));
        const V leading = W::Sub(theta, W::Mul(n, W::Set(series.halfPi.hi)));
        const SPair r = FastTwoSum(leading, W::Mul(n, W::Set(-series.halfPi.lo)));
        const Mask reduced = W::Less(W::Set(0.5), n);
        const Mask nearZero = W::And(reduced, W::Less(W::Abs(r.hi), W::Set(NearZero)));
        const SPair s = Product(r, r);

        V sineTail = W::Set(series.sineTail[SCosSinSeries::SineTail - 1]);
        for (int i = SCosSinSeries::SineTail - 2; i >= 0; --i)
            sineTail = W::Fma(sineTail, s.hi, W::Set(series.sineTail[static_cast<std::size_t>(i)]));
        const SPair sineInner = PlusProduct(Constant(series.sine5), s, {sineTail, W::Set(0.0)});
        const SPair sineOuter = PlusProduct(Constant(series.sine3), s, sineInner);
        const SPair sine = PlusProduct(r, r, Product(s, sineOuter));

        V cosineTail = W::Set(series.cosineTail[SCosSinSeries::CosineTail - 1]);
        for (int i = SCosSinSeries::CosineTail - 2; i >= 0; --i)
            cosineTail = W::Fma(cosineTail, s.hi, W::Set(series.cosineTail[static_cast<std::size_t>(i)]));
        const SPair cosineInner = PlusProduct(Constant(series.cosine4), s, {cosineTail, W::Set(0.0)});
        const SPair cosineOuter = PlusProduct({W::Set(-0.5), W::Set(0.0)}, s, cosineInner);
        const SPair cosine = PlusProduct({W::Set(1.0), W::Set(0.0)}, s, cosineOuter);

        // n = 1: cos theta = -sin r, sin theta = cos r; n = 2: both negated.
        const Mask odd = W::Less(W::Abs(W::Sub(n, W::Set(1.0))), W::Set(0.5));
        const Mask second = W::Less(W::Set(1.5), n);
        const SPair cosTheta = Rounded({W::Negate(reduced, W::Select(odd, sine.hi, cosine.hi)),
                                        W::Negate(reduced, W::Select(odd, sine.lo, cosine.lo))});
        const SPair sinTheta = Rounded({W::Negate(second, W::Select(odd, cosine.hi, sine.hi)),
                                        W::Negate(second, W::Select(odd, cosine.lo, sine.lo))});

        W::Store(out0, cosTheta.hi);
        W::Store(out1, sinTheta.hi);
        const Mask usable = W::AndNot(nearZero, inRange);
        return W::Bits(W::And(usable, W::Clear(cosTheta.hi, cosTheta.lo, Margin)))
               | (W::Bits(W::And(usable, W::Clear(sinTheta.hi, sinTheta.lo, Margin))) << W::Width);
    }

    static double Library(int output, double theta) { return output == 0 ? std::cos(theta) : std::sin(theta); }
};
