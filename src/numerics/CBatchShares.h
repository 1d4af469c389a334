#pragma once

// A share of one array of values added onto another, many values at once:
// the accumulation of the X-ray results, where each step of an electron adds
// its share of the continuum's windows to the depth bins it crosses. Every
// product and every sum rounds on its own (the floor is built with
// -ffp-contract=off), so the plain loop and eight values at a time, where the
// processor has AVX-512F, give the same bits.
class CBatchShares
{
public:
    struct SPaths {
        // to[k] += from[k] * share for k < count.
        void (*add)(double* to, const double* from, int count, double share);
        // to[k] = (to[k] + from[k] * first) + from[k] * last for k < count:
        // both shares of a step that begins and ends in one bin, in one pass.
        void (*addBoth)(double* to, const double* from, int count, double first, double last);
    };

    // On the path of the runs.
    static void Add(double* to, const double* from, int count, double share)
    {
        Chosen().add(to, from, count, share);
    }
    static void AddBoth(double* to, const double* from, int count, double first, double last)
    {
        Chosen().addBoth(to, from, count, first, last);
    }

    // The path of the runs, settled on first use: eight at a time where
    // CWideVectors::Available(), else the plain loop.
    static const SPaths& Chosen();
    // The plain loop, on any processor.
    static const SPaths& Narrow();
    // Eight at a time; Narrow() where the processor lacks AVX-512F.
    static const SPaths& Eight();

    // The arrays of a call must not overlap.

private:
    // Built for AVX-512F (CBatchSharesEight.cpp); null where this build has
    // none. Run only where the processor has it.
    static const SPaths* EightLanes();
};
