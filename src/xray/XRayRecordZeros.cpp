#include "xray/XRayRecordZeros.h"

#include "data/ZeroArrays.h"
#include "xray/SResultXRay.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// The channel centres of an axis, which LeaveOutZerosOf leaves out, as the
// count it notes, where they are those the axis lays out (AxisCentre, bit
// for bit), or where they were not laid out (notLaidOut: an empty list
// stands for them); RestoreZerosOf lays them out again.
struct SAxisCentres {
    SXRayArray& axis;
    bool notLaidOut = false;
};

bool LaidOutByTheAxis(const SXRayArray& axis)
{
    for (std::size_t i = 0; i < axis.Centre.size(); ++i)
        if (std::bit_cast<std::uint64_t>(axis.Centre[i]) != std::bit_cast<std::uint64_t>(AxisCentre(axis, i)))
            return false;
    return true;
}

bool LeaveOutZeros(SAxisCentres& centres, std::vector<std::uint32_t>& lengths)
{
    const SXRayArray& axis = centres.axis;
    const auto count = static_cast<std::uint32_t>(std::max(axis.NbBin, 0));
    const bool leftOut =
        count > 0
        && (centres.notLaidOut ? axis.Centre.empty() : axis.Centre.size() == count && LaidOutByTheAxis(axis));
    lengths.push_back(leftOut ? count : 0);
    if (leftOut)
        std::vector<double>().swap(centres.axis.Centre);
    return leftOut;
}

void RestoreZeros(SAxisCentres& centres, const std::vector<std::uint32_t>& lengths, std::size_t& next)
{
    if (next < lengths.size() && lengths[next] > 0) {
        SXRayArray& axis = centres.axis;
        axis.Centre.resize(lengths[next]);
        for (std::size_t i = 0; i < axis.Centre.size(); ++i)
            axis.Centre[i] = AxisCentre(axis, i);
    }
    ++next;
}

// The bins of an axis, 0 for a count below 1.
std::uint32_t Bins(const SXRayArray& axis) { return static_cast<std::uint32_t>(std::max(axis.NbBin, 0)); }

// The phi-rho-z curves of a region's bremsstrahlung, one a window, which
// the set-up lays out with their leading values at 0 and a curve of zeros
// each (as many as the depth bins). A list whose curves hold only zeros is
// left out as its count, followed by the length of each curve as its own
// entry, so that RestoreZeros lays out the list and the curves after it
// find their lengths; and so is the list that the set-up left empty
// (notLaidOut), as the curves of zeros it would hold.
struct SWindowCurves {
    std::vector<SXRayPhiRhoZGE>& curves;
    std::uint32_t windows = 0;
    std::uint32_t bins = 0;
    bool notLaidOut = false;
};

bool HoldsOnlyZeros(const std::vector<SXRayPhiRhoZGE>& curves)
{
    return curves.size() <= std::numeric_limits<std::uint32_t>::max()
           && std::all_of(curves.begin(), curves.end(), [](const SXRayPhiRhoZGE& curve) {
                  return curve.Curve.size() <= std::numeric_limits<std::uint32_t>::max()
                         && HoldsOnlyZeros(curve.Leading.data(), curve.Leading.size())
                         && HoldsOnlyZeros(curve.Curve);
              });
}

bool LeaveOutZeros(SWindowCurves& list, std::vector<std::uint32_t>& lengths)
{
    std::vector<SXRayPhiRhoZGE>& curves = list.curves;
    if (list.notLaidOut ? curves.empty() && list.windows > 0 : !curves.empty() && HoldsOnlyZeros(curves)) {
        if (list.notLaidOut) {
            lengths.push_back(list.windows);
            lengths.insert(lengths.end(), list.windows, list.bins);
        } else {
            lengths.push_back(static_cast<std::uint32_t>(curves.size()));
            for (const SXRayPhiRhoZGE& curve : curves)
                lengths.push_back(static_cast<std::uint32_t>(curve.Curve.size()));
            std::vector<SXRayPhiRhoZGE>().swap(curves);
        }
        return true;
    }
    lengths.push_back(0);
    return false;
}

void RestoreZeros(SWindowCurves& list, const std::vector<std::uint32_t>& lengths, std::size_t& next)
{
    if (next < lengths.size() && lengths[next] > 0)
        list.curves.assign(lengths[next], SXRayPhiRhoZGE());
    ++next;
}

// Every array of numbers of the record, in one fixed order: those that the
// set-up lays out as zeros handed to zeros(array, length), with the length
// it gives them (CResultXRayHandle), the others to visit(array); the
// spectrum's centres to zeros as SAxisCentres, and a region's curves of its
// windows (regional: one a window; the whole specimen's has none) as
// SWindowCurves ahead of the curves themselves.
template <typename Visit, typename Zeros>
void VisitArrays(SXRayBremsstrahlung& b, bool regional, Visit& visit, Zeros& zeros)
{
    visit(b.EnergyAxis.Centre);
    zeros(b.Window, Bins(b.EnergyAxis));
    visit(b.Film);
    visit(b.DepthAxis.Centre);
    SWindowCurves curves{b.PhiRhoZ, regional ? Bins(b.EnergyAxis) : 0u, Bins(b.DepthAxis)};
    zeros(curves, curves.windows);
    for (SXRayPhiRhoZGE& curve : b.PhiRhoZ)
        zeros(curve.Curve, Bins(b.DepthAxis));
}

// A shell's curve and its lines' have the depth bins where the shell is
// present, and each line's where its flag is set too.
template <typename Zeros>
void VisitArrays(SXRayElement& e, std::uint32_t bins, Zeros& zeros)
{
    const auto of = [bins](bool laidOut) { return laidOut ? bins : 0u; };
    zeros(e.GeneratedK.Curve, of(e.HasK));
    zeros(e.GeneratedL.Curve, of(e.HasL));
    zeros(e.GeneratedM.Curve, of(e.HasM));
    const std::pair<SXRayPhiRhoZE*, bool> emitted[] = {
        {&e.EmittedKa1, e.HasK && e.HasKa1}, {&e.EmittedKa2, e.HasK && e.HasKa2},
        {&e.EmittedKb1, e.HasK && e.HasKb1}, {&e.EmittedKb2, e.HasK && e.HasKb2},
        {&e.EmittedLa, e.HasL && e.HasLa},   {&e.EmittedLb1, e.HasL && e.HasLb1},
        {&e.EmittedLb2, e.HasL && e.HasLb2}, {&e.EmittedLg, e.HasL && e.HasLg},
        {&e.EmittedMa, e.HasM && e.HasMa}};
    for (const auto& [curve, laidOut] : emitted)
        zeros(curve->Curve, of(laidOut));
}

template <typename Visit, typename Zeros>
void VisitArrays(SXRayCharacteristic& c, Visit& visit, Zeros& zeros)
{
    visit(c.DepthAxis.Centre);
    for (SXRayElement& element : c.Element)
        VisitArrays(element, Bins(c.DepthAxis), zeros);
}

template <typename Visit, typename Zeros>
void VisitArrays(SXRaySpectrumTypePhoton& photon, std::uint32_t channels, Visit& visit, Zeros& zeros)
{
    for (SXRaySpectrumTypeDetector& state : photon.State) {
        zeros(state.Total, channels);
        zeros(state.Background, channels);
        zeros(state.Characteristic, channels);
    }
    for (std::vector<SXRaySpectrumLine>* lines : {&photon.Line, &photon.LineNoEfficiency}) {
        for (SXRaySpectrumLine& line : *lines) {
            visit(line.WindowEnergy);
            visit(line.WindowTotal);
            visit(line.WindowBackground);
            visit(line.WindowCharacteristic);
        }
    }
}

template <typename Visit, typename Zeros>
void VisitArrays(SResultXRay& r, Visit& visit, Zeros& zeros)
{
    for (SXRayRegion& region : r.Region) {
        VisitArrays(region.Bremsstrahlung, true, visit, zeros);
        VisitArrays(region.Characteristic, visit, zeros);
    }
    VisitArrays(r.Bremsstrahlung, false, visit, zeros);
    VisitArrays(r.Characteristic, visit, zeros);
    SAxisCentres centres{r.Spectrum.Axis};
    zeros(centres, Bins(r.Spectrum.Axis));
    VisitArrays(r.Spectrum.Generated, Bins(r.Spectrum.Axis), visit, zeros);
    VisitArrays(r.Spectrum.Emitted, Bins(r.Spectrum.Axis), visit, zeros);
}

// Every array as it stands, whatever the set-up gave it.
template <typename Visit>
void VisitArrays(SResultXRay& r, Visit& visit)
{
    auto asItStands = [&visit](auto& array, std::uint32_t) { visit(array); };
    VisitArrays(r, visit, asItStands);
}

}  // namespace

void LeaveOutZeroArrays(SResultXRay& record)
{
    LeaveOutZerosOf(record.LeftOutZeros, [&](auto&& visit) { VisitArrays(record, visit); });
}

void LeaveOutZerosNotLaidOut(SResultXRay& record)
{
    // Each array the set-up left empty is noted as the zeros it would hold,
    // without being laid out, and the empty centres as the axis's.
    LeaveOutZerosOf(record.LeftOutZeros, [&](auto&& visit) {
        auto notLaidOut = [&](auto& array, std::uint32_t length) {
            using Array = std::decay_t<decltype(array)>;
            if constexpr (std::is_same_v<Array, SAxisCentres> || std::is_same_v<Array, SWindowCurves>) {
                array.notLaidOut = true;
                visit(array);
            } else if (array.empty()) {
                SZerosNotLaidOut zeros{length};
                visit(zeros);
            } else {
                visit(array);
            }
        };
        VisitArrays(record, visit, notLaidOut);
    });
}

void RestoreZeroArrays(SResultXRay& record)
{
    RestoreZerosOf(record.LeftOutZeros, [&](auto&& visit) { VisitArrays(record, visit); });
}

CLeftOutArrays::CLeftOutArrays(const SResultXRay& record) : m_lengths(&record.LeftOutZeros)
{
    const std::vector<std::uint32_t>& lengths = record.LeftOutZeros;
    if (lengths.empty())
        return;
    std::size_t next = 0;
    auto note = [&](auto& array) {
        using Array = std::decay_t<decltype(array)>;
        const std::uint32_t length = next < lengths.size() ? lengths[next] : 0;
        if constexpr (std::is_same_v<Array, SWindowCurves>) {
            if (length > 0)
                m_entries.push_back({&array.curves, EKind::WindowCurves, length, next + 1});
            // The lengths of the curves of a list left out follow its count:
            // the list is empty, and its curves are not visited.
            next += 1 + std::size_t{length};
            return;
        } else if constexpr (std::is_same_v<Array, SAxisCentres>) {
            if (length > 0)
                m_entries.push_back({&array.axis.Centre, EKind::AxisCentres, length});
        } else if (length > 0) {
            m_entries.push_back({&array, EKind::Zeros, length});
        }
        ++next;
    };
    // The visit only notes where each array stands: nothing is changed.
    VisitArrays(const_cast<SResultXRay&>(record), note);
    std::sort(m_entries.begin(), m_entries.end(),
              [](const SEntry& a, const SEntry& b) { return std::less<const void*>()(a.m_array, b.m_array); });
}

const CLeftOutArrays::SEntry* CLeftOutArrays::Find(const void* array, EKind kind) const
{
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), array, [](const SEntry& e, const void* a) {
        return std::less<const void*>()(e.m_array, a);
    });
    return at != m_entries.end() && at->m_array == array && at->m_kind == kind ? &*at : nullptr;
}

std::uint32_t CLeftOutArrays::LengthOf(const void* array, EKind kind) const
{
    const SEntry* entry = Find(array, kind);
    return entry != nullptr ? entry->m_length : 0;
}

std::uint32_t CLeftOutArrays::AxisCentres(const SXRayArray& axis) const
{
    return LengthOf(&axis.Centre, EKind::AxisCentres);
}

CLeftOutArrays::SZeroCurves CLeftOutArrays::ZeroCurves(const std::vector<SXRayPhiRhoZGE>& curves) const
{
    const SEntry* entry = Find(&curves, EKind::WindowCurves);
    if (entry == nullptr)
        return {};
    const std::size_t first = std::min(entry->m_next, m_lengths->size());
    const std::size_t count = std::min<std::size_t>(entry->m_length, m_lengths->size() - first);
    return {entry->m_length, std::span<const std::uint32_t>(m_lengths->data() + first, count)};
}
