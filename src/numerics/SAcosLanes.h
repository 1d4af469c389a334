// acos on lanes (LaneKernels.h, once per width): the batch acos's kernel.

// The bound of the error, in units u = 2^-53. With z <= 1/4:
// - the series leaves out the terms from a28 z^28 on, less than 2^-64.6 of
//   asin(x) / x, 0.0004 u;
// - Q = a3 + a4 z + ... + a27 z^24 = E(z^2) + z O(z^2), Q <= 0.055, E <=
//   0.048, z O <= 0.008, in doubles by fused multiply-adds: the
//   coefficients' rounding, 0.027 u; the steps of E and O and the last one,
//   0.049 u + 0.008 u + 0.055 u; z and z^2 taken as their leading doubles,
//   0.014 u; in all under 0.16 u, and Q enters t = z (a1 + z (a2 + z Q))
//   times z^3 <= 1/64: under 0.0025 u;
// - the rest in pairs of doubles (x = sqrt(z) to 1.5 u^2 by its residual),
//   each step within a few u^2 of its value.
// So t is within 0.003 u of its value and asin(x) = x (1 + t) within 0.003 u
// of itself. For c > 1/2 acos(c) = 2 asin(x): within 0.003 u of itself,
// under 0.004 of a unit in its last place. For |c| <= 1/2, acos(c) >= 1.04
// and asin(x) <= 0.53, a unit being 2^-52 or more; for c < -1/2, acos(c) >=
// 2.09 and 2 asin(x) <= 1.05, a unit being 2^-51: less still. The pairs for
// pi and pi/2 add under 2^-98. Where the offset stays under 0.445 of a unit,
// y is taken (CBatchAcos.h).
struct SAcosLanes {
    static constexpr int Outputs = 1;
    static constexpr double Pad = 0.5;
    static constexpr double Margin = 0.445;

    unsigned Lanes(const double* in, double* out0, double* /*out1*/) const
    {
        const SAcosSeries& series = AcosSeries;
        const V c = W::Load(in);
        const V x = W::Abs(c);
        const Mask inRange = W::LessEqual(x, W::Set(1.0));
        const Mask direct = W::LessEqual(x, W::Set(0.5));
        const Mask negative = W::Less(c, W::Set(0.0));

        // Beyond 1/2, asin of sqrt(z) with z = (1 - |c|) / 2 exactly; the
        // root's error from its residual, which a fused multiply-add gives
        // exactly. The maximum keeps the division finite where z = 0.
        const V half = W::Mul(W::Sub(W::Set(1.0), x), W::Set(0.5));
        const V root = W::Sqrt(half);
        const V rootLo = W::Div(W::Fms(root, root, half), W::Mul(W::Set(-2.0), W::Max(root, W::Set(0x1p-1000))));
        const V square = W::Mul(x, x);
        const SPair argument{W::Select(direct, x, root), W::Select(direct, W::Set(0.0), rootLo)};
        const SPair z{W::Select(direct, square, half), W::Select(direct, W::Fms(x, x, square), W::Set(0.0))};

        // t = z (a1 + z (a2 + z Q)) and asin = x (1 + t); Q = E(z^2) + z
        // O(z^2), E and O from the even and odd places of the tail: two
        // chains of half the length.
        static_assert(SAcosSeries::Terms % 2 == 1, "the tail a3 .. a27 splits into even and odd places");
        constexpr int Last = SAcosSeries::Terms - 3;
        const V w = W::Mul(z.hi, z.hi);
        V even = W::Set(series.tail[Last]);
        V odd = W::Set(series.tail[Last - 1]);
        for (int k = Last - 2; k >= 2; k -= 2) {
            even = W::Fma(even, w, W::Set(series.tail[static_cast<std::size_t>(k)]));
            odd = W::Fma(odd, w, W::Set(series.tail[static_cast<std::size_t>(k - 1)]));
        }
        even = W::Fma(even, w, W::Set(series.tail[0]));
        const V q = W::Fma(odd, z.hi, even);
        const SPair inner = PlusProduct(Constant(series.a2), z, {q, W::Set(0.0)});
        const SPair outer = PlusProduct(Constant(series.a1), z, inner);
        const SPair asin = PlusProduct(argument, argument, Product(z, outer));

        // acos = offset + factor asin: pi/2 -+ asin, 2 asin, pi - 2 asin.
        const V factor = W::Negate(negative, W::Select(direct, W::Set(-1.0), W::Set(2.0)));
        const V offsetHi =
            W::Select(direct, W::Set(series.halfPi.hi), W::Select(negative, W::Set(series.pi.hi), W::Set(0.0)));
        const V offsetLo =
            W::Select(direct, W::Set(series.halfPi.lo), W::Select(negative, W::Set(series.pi.lo), W::Set(0.0)));
        const SPair sum = FastTwoSum(offsetHi, W::Mul(factor, asin.hi));
        const SPair value = Rounded({sum.hi, W::Add(sum.lo, W::Add(offsetLo, W::Mul(factor, asin.lo)))});

        W::Store(out0, value.hi);
        return W::Bits(W::And(inRange, W::Clear(value.hi, value.lo, Margin)));
    }

    static double Library(int /*output*/, double c) { return std::acos(c); }
};
