// The block loop of the lane kernels and the batch functions that run it
// (LaneKernels.h, once per width).

// For each set of sure lanes (bit l for lane l), the other lanes first.
constexpr std::array<std::array<std::uint8_t, W::Width>, (1 << W::Width)> UnsureLanesOf = [] {
    std::array<std::array<std::uint8_t, W::Width>, (1 << W::Width)> lanes{};
    for (int sure = 0; sure < (1 << W::Width); ++sure) {
        int n = 0;
        for (int lane = 0; lane < W::Width; ++lane) {
            if ((sure & (1 << lane)) == 0)
                lanes[static_cast<std::size_t>(sure)][static_cast<std::size_t>(n++)] =
                    static_cast<std::uint8_t>(lane);
        }
    }
    return lanes;
}();

// Appends the lanes of the group at k that are not in sure to the list.
void ListUnsure(unsigned sure, int k, int* list, int& listed)
{
    const std::array<std::uint8_t, W::Width>& lanes = UnsureLanesOf[sure];
    for (int l = 0; l < W::Width; ++l)
        list[listed + l] = k + lanes[static_cast<std::size_t>(l)];
    listed += W::Width - std::popcount(sure);
}

// The kernel over count arguments, Block at a time; the lanes it is not sure
// of are listed without a branch and go to the library after each block,
// which keeps the loop free of unpredictable jumps. out1 is used when the
// kernel has two outputs. The arrays must not overlap.
template <class TKernel>
void RunBlocks(const TKernel& kernel, const double* in, int count, double* out0, double* out1)
{
    constexpr int Width = W::Width;
    constexpr int Outputs = TKernel::Outputs;
    constexpr unsigned AllLanes = (1u << Width) - 1u;
    constexpr int Block = 256;
    double* const out[2] = {out0, out1};
    int unsure[Outputs][Block + Width];
    for (int start = 0; start < count; start += Block) {
        const int end = std::min(count, start + Block);
        int listed[Outputs] = {};
        int k = start;
        for (; k + Width <= end; k += Width) {
            const unsigned sure = kernel.Lanes(in + k, out0 + k, Outputs == 2 ? out1 + k : nullptr);
            for (int o = 0; o < Outputs; ++o)
                ListUnsure((sure >> (o * Width)) & AllLanes, k, unsure[o], listed[o]);
        }
        if (k < end) {
            // The last lanes, padded with an argument in range.
            alignas(64) double tailIn[Width];
            alignas(64) double tailOut[2][Width];
            for (int l = 0; l < Width; ++l)
                tailIn[l] = k + l < end ? in[k + l] : TKernel::Pad;
            const unsigned sure = kernel.Lanes(tailIn, tailOut[0], tailOut[1]);
            const unsigned present = (1u << (end - k)) - 1u;
            for (int o = 0; o < Outputs; ++o) {
                for (int l = 0; l < end - k; ++l)
                    out[o][k + l] = tailOut[o][l];
                ListUnsure((sure >> (o * Width)) & present, k, unsure[o], listed[o]);
                listed[o] -= Width - (end - k);  // the padding lanes, listed last
            }
        }
        for (int o = 0; o < Outputs; ++o) {
            for (int i = 0; i < listed[o]; ++i)
                out[o][unsure[o][i]] = kernel.Library(o, in[unsure[o][i]]);
        }
    }
}

// The batch functions on this width, each inlining its kernel and the
// width's operations.
[[gnu::flatten]] void Exp(const double* x, int count, double* values)
{
    RunBlocks(SExpLanes{}, x, count, values, nullptr);
}

[[gnu::flatten]] void Acos(const double* c, int count, double* theta)
{
    RunBlocks(SAcosLanes{}, c, count, theta, nullptr);
}

[[gnu::flatten]] void CosSin(const double* theta, int count, double* cosine, double* sine)
{
    RunBlocks(SCosSinLanes{}, theta, count, cosine, sine);
}

[[gnu::flatten]] void Pow(double a, SDoubleDouble logA, const double* y, int count, double* values)
{
    RunBlocks(SPowLanes{a, logA}, y, count, values, nullptr);
}

[[gnu::flatten]] void ThreeHalves(const double* x, int count, double* values)
{
    RunBlocks(SThreeHalvesLanes{}, x, count, values, nullptr);
}
