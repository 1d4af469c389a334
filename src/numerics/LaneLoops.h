#pragma once

// The one block loop of the batch functions, for a width W: W::Size lanes of
// type W::V, W::Load, W::Store and W::Broadcast, and the library's functions
// on them (W::Exp, W::Acos, W::SinCos, W::Pow). Each whole group of W::Size
// arguments goes through the lanes; so does the last partial group, padded
// with zeros, so that every argument gets the bits of the same function.
//
// Included inside an unnamed namespace by the files built for one width's
// instructions (CBatchLanesFour.cpp, CBatchLanesEight.cpp), and with no
// header of the C++ library, so that no function built for wider
// instructions is shared with the rest of the program. The tables of paths
// they make are constant (constexpr), so that nothing built for wider
// instructions runs at start-up.

// Calls group(in, first, second) on each group of W::Size arguments of x and
// of the values first and second (second may be null).
template <class W, class Group>
void InGroups(const double* x, int count, double* first, double* second, Group group)
{
    int k = 0;
    for (; k + W::Size <= count; k += W::Size)
        group(x + k, first + k, second != nullptr ? second + k : nullptr);
    if (k == count)
        return;
    double in[W::Size] = {};
    double out[2][W::Size];
    for (int j = 0; k + j < count; ++j)
        in[j] = x[k + j];
    group(in, out[0], out[1]);
    for (int j = 0; k + j < count; ++j) {
        first[k + j] = out[0][j];
        if (second != nullptr)
            second[k + j] = out[1][j];
    }
}

template <class W>
void Exp(const double* x, int count, double* values)
{
    InGroups<W>(x, count, values, nullptr,
                [](const double* in, double* out, double*) { W::Store(out, W::Exp(W::Load(in))); });
}

template <class W>
void Acos(const double* c, int count, double* theta)
{
    InGroups<W>(c, count, theta, nullptr,
                [](const double* in, double* out, double*) { W::Store(out, W::Acos(W::Load(in))); });
}

template <class W>
void CosSin(const double* theta, int count, double* cosine, double* sine)
{
    InGroups<W>(theta, count, cosine, sine, [](const double* in, double* c, double* s) {
        typename W::V sinValue;
        typename W::V cosValue;
        W::SinCos(W::Load(in), sinValue, cosValue);
        W::Store(c, cosValue);
        W::Store(s, sinValue);
    });
}

template <class W>
void Pow(double a, const double* y, int count, double* values)
{
    const typename W::V base = W::Broadcast(a);
    InGroups<W>(y, count, values, nullptr,
                [base](const double* in, double* out, double*) { W::Store(out, W::Pow(base, W::Load(in))); });
}

template <class W>
void ThreeHalves(const double* x, int count, double* values)
{
    const typename W::V exponent = W::Broadcast(1.5);
    InGroups<W>(x, count, values, nullptr, [exponent](const double* in, double* out, double*) {
        W::Store(out, W::Pow(W::Load(in), exponent));
    });
}

template <class W>
constexpr CBatchLanes::SPaths PathsOf()
{
    return {&Exp<W>, &Acos<W>, &CosSin<W>, &Pow<W>, &ThreeHalves<W>};
}
