#pragma once

#include "results/CResultHandle.h"

#include <cmath>
#include <string_view>

struct SDistribution1D;
struct SDistribution2D;

// The channel layout shared by the electron distributions. The channel count
// is the option's count raised to the next even number when odd; the width is
// the range divided by the count minus one, and channel i is centred at
// min + width/2 + i*width. Channels 0 to count-2 cover [min, max]; the last
// one lies just beyond max and is never part of a result file.
class CDistributionLayout
{
public:
    // What the channel search answers for a value outside [min, max]; a value
    // that is not a number counts as above max.
    enum class EOutOfRange {
        // Below min the first channel, above max the last (backscattered
        // electrons: every one is counted).
        FirstOrLast,
        // The last channel, which no result file shows (absorbed electrons).
        Last,
        // BelowRange or AboveRange, for the caller to settle (energy-loss
        // segments, which are clipped to the layout).
        Report,
    };
    static constexpr int BelowRange = -1;
    static constexpr int AboveRange = -2;

    // The channel of value on count channels of the given width from min:
    // (value - min) / width truncated, at most count - 1; channel 0 for a
    // width of 0 (or limits and width that are not numbers). Outside [min,
    // max] as the rule says.
    static int FindChannel(double value, double min, double max, double width, int count, EOutOfRange rule);

    // The option's channel count made even (51 -> 52, 200 -> 200). Throws
    // std::runtime_error naming the option when the count is too large to be
    // laid out (above 50000000 channels, or 46340 per axis of an x-y grid).
    static int EvenCount(int optionCount, std::string_view optionName, bool twoDimensional = false);

    // A distribution that is switched off: count, min and max as given, width
    // 1, nothing else set, no channel.
    static void SetOff(SDistribution1D& distribution, double min, double max, int count);
    static void SetOff(SDistribution2D& distribution, double min, double max, int count);

    // Count, min, max, width, half width; extent and total 0; every channel
    // list sized to count (the x-y grids to count x count) and filled with 0;
    // the channel centres.
    static void SetUp(SDistribution1D& distribution, double min, double max, int count);
    static void SetUp(SDistribution2D& distribution, double min, double max, int count);

    // Lays the distribution out from the option's channel count over [min,
    // max]; a count below smallestCount switches it off instead (SetOff) and
    // clears the handle's flag and the option's compute switch. Returns
    // whether the distribution is laid out. With EHandleLayout::SettingsOnly
    // the count is checked and the switches settled alike, and nothing is
    // laid out (no channel list).
    static bool LayOut(SDistribution1D& distribution, double min, double max, int optionCount,
                       std::string_view optionName, int smallestCount, bool& handleFlag, bool& optionFlag,
                       EHandleLayout layout = EHandleLayout::Whole);
    static bool LayOut(SDistribution2D& distribution, double min, double max, int optionCount,
                       std::string_view optionName, int smallestCount, bool& handleFlag, bool& optionFlag,
                       EHandleLayout layout = EHandleLayout::Whole);
};

// Defined here so that the energy-loss spreading, which finds channels for
// every step of every electron, has it inlined with its rule settled.
inline int CDistributionLayout::FindChannel(double value, double min, double max, double width, int count,
                                            EOutOfRange rule)
{
    switch (rule) {
    case EOutOfRange::FirstOrLast:
        if (value > max || std::isnan(value))
            return count - 1;
        if (value < min)
            return 0;
        break;
    case EOutOfRange::Last:
        if (!(value >= min && value <= max))
            return count - 1;
        break;
    case EOutOfRange::Report:
        if (value < min)
            return BelowRange;
        if (!(value <= max))
            return AboveRange;
        break;
    }
    if (width == 0.0)
        return 0;
    // Divided, not multiplied by an inverse width, which can move a value next
    // to a channel boundary into the neighbouring channel. Bounded in floating
    // point before it becomes an integer.
    const double channel = (value - min) / width;
    if (!(channel > 0.0))
        return 0;
    if (!(channel < static_cast<double>(count - 1)))
        return count - 1;
    return static_cast<int>(channel);
}
