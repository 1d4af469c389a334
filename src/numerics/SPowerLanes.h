// The powers of the ionisation cross section on lanes (LaneKernels.h, once
// per width): a^y for a prepared logarithm of a, and x^1.5.

// a^y = exp(z), z = y ln a = zh + zl, for logA = CFastPowers::Log(a): zh = y
// hi rounded, its error exact from a fused multiply-add, plus y lo, rounded
// twice within 2^-104 |z| in all; and y times the error of Log, within 1024
// 2^-93. So z is known to 2^-82, which adds 2^-82 to the bound of ExpOfPair:
// the offset is known to within 0.016 of a unit, and with the margin of 0.43
// std::pow would have to err by more than 0.554 of a unit to return another
// double. Sure lanes need |y| <= 1024 and |zh| <= 708.
struct SPowLanes {
    static constexpr int Outputs = 1;
    static constexpr double Pad = 0.0;
    static constexpr double Margin = 0.43;

    double a;
    SDoubleDouble logA;

    unsigned Lanes(const double* in, double* out0, double* /*out1*/) const
    {
        const V y = W::Load(in);
        const V zh = W::Mul(y, W::Set(logA.hi));
        const V zl = W::Add(W::Fms(y, W::Set(logA.hi), zh), W::Mul(y, W::Set(logA.lo)));
        const V clamped = W::Min(W::Max(zh, W::Set(-800.0)), W::Set(800.0));
        V value;
        const Mask sure = ExpOfPair(clamped, zl, Margin, value);
        W::Store(out0, value);
        return W::Bits(W::And(sure, W::LessEqual(W::Abs(y), W::Set(1024.0))));
    }

    double Library(int /*output*/, double y) const { return std::pow(a, y); }
};

// x^1.5 = x sqrt(x). s = sqrt(x) correctly rounded; x - s^2 = e exactly (a
// fused multiply-add; the remainder of a correctly rounded square root is a
// double, and in range nothing underflows). With rho = e / s^2, |rho| <
// 1.0001 2^-52: x^1.5 = x s (1 + rho)^(1/2) = x s + x s rho / 2 - x s rho^2 / 8
// ... and x s rho / 2 = (e s / 2)(1 + rho), so x^1.5 = x s + e s / 2 + (3/8)
// s^3 rho^2 + ..., the last under 2^-105.4 x^1.5. x s = P + E exactly (P
// rounded, E from a fused multiply-add); tail = E + (e / 2) s fused rounds
// within 2^-105 x^1.5. So P + tail is x^1.5 within 2^-104.2 of it, and y = P
// + tail rounded with offset (P - y) + tail (the difference exact) is known
// to within 2^-51 of a unit: with the margin of 0.44 std::pow would have to
// err by more than 0.559 of a unit to return another double. Sure lanes
// need x from 2^-600 to 2^600.
struct SThreeHalvesLanes {
    static constexpr int Outputs = 1;
    static constexpr double Pad = 1.0;
    static constexpr double Margin = 0.44;

    unsigned Lanes(const double* in, double* out0, double* /*out1*/) const
    {
        const V x = W::Load(in);
        const V s = W::Sqrt(x);
        const V remainder = W::Fnma(s, s, x);
        const V product = W::Mul(x, s);
        const V productError = W::Fms(x, s, product);
        const V tail = W::Fma(W::Mul(W::Set(0.5), remainder), s, productError);
        const V y = W::Add(product, tail);
        const V offset = W::Add(W::Sub(product, y), tail);
        W::Store(out0, y);
        const Mask inRange = W::And(W::LessEqual(W::Set(0x1p-600), x), W::LessEqual(x, W::Set(0x1p600)));
        return W::Bits(W::And(W::Clear(y, offset, Margin), inRange));
    }

    static double Library(int /*output*/, double x) { return std::pow(x, 1.5); }
};
