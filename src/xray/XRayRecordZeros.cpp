#include "xray/XRayRecordZeros.h"

#include "data/ZeroArrays.h"
#include "xray/SResultXRay.h"

#include <cstdint>
#include <vector>

namespace {

// Every array of numbers of the record, in one fixed order, handed to
// visit(std::vector<T>&).
template <typename Visit>
void VisitArrays(SXRayBremsstrahlung& b, Visit& visit)
{
    visit(b.EnergyAxis.Centre);
    visit(b.Window);
    visit(b.Film);
    visit(b.DepthAxis.Centre);
    for (SXRayPhiRhoZGE& curve : b.PhiRhoZ)
        visit(curve.Curve);
}

template <typename Visit>
void VisitArrays(SXRayElement& e, Visit& visit)
{
    for (SXRayPhiRhoZG* generated : {&e.GeneratedK, &e.GeneratedL, &e.GeneratedM})
        visit(generated->Curve);
    for (SXRayPhiRhoZE* emitted : {&e.EmittedKa1, &e.EmittedKa2, &e.EmittedKb1, &e.EmittedKb2, &e.EmittedLa,
                                   &e.EmittedLb1, &e.EmittedLb2, &e.EmittedLg, &e.EmittedMa})
        visit(emitted->Curve);
}

template <typename Visit>
void VisitArrays(SXRayCharacteristic& c, Visit& visit)
{
    visit(c.DepthAxis.Centre);
    for (SXRayElement& element : c.Element)
        VisitArrays(element, visit);
}

// The per-channel arrays of the states go to visitChannels.
template <typename Visit, typename VisitChannels>
void VisitArrays(SXRaySpectrumTypePhoton& photon, Visit& visit, VisitChannels& visitChannels)
{
    for (SXRaySpectrumTypeDetector& state : photon.State) {
        visitChannels(state.Total);
        visitChannels(state.Background);
        visitChannels(state.Characteristic);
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

template <typename Visit, typename VisitChannels>
void VisitArrays(SResultXRay& r, Visit& visit, VisitChannels& visitChannels)
{
    for (SXRayRegion& region : r.Region) {
        VisitArrays(region.Bremsstrahlung, visit);
        VisitArrays(region.Characteristic, visit);
    }
    VisitArrays(r.Bremsstrahlung, visit);
    VisitArrays(r.Characteristic, visit);
    visit(r.Spectrum.Axis.Centre);
    VisitArrays(r.Spectrum.Generated, visit, visitChannels);
    VisitArrays(r.Spectrum.Emitted, visit, visitChannels);
}

template <typename Visit>
void VisitArrays(SResultXRay& r, Visit& visit)
{
    VisitArrays(r, visit, visit);
}

}  // namespace

void LeaveOutZeroArrays(SResultXRay& record)
{
    LeaveOutZerosOf(record.LeftOutZeros, [&](auto&& visit) { VisitArrays(record, visit); });
}

void LeaveOutZeroArrays(SResultXRay& record, std::uint32_t channels)
{
    // Each array not laid out is laid out as zeros just before it is left
    // out, so that the run point holds one of them at a time.
    LeaveOutZerosOf(record.LeftOutZeros, [&](auto&& visit) {
        auto visitChannels = [&](std::vector<double>& array) {
            if (array.empty())
                array.assign(channels, 0.0);
            visit(array);
        };
        VisitArrays(record, visit, visitChannels);
    });
}

void RestoreZeroArrays(SResultXRay& record)
{
    RestoreZerosOf(record.LeftOutZeros, [&](auto&& visit) { VisitArrays(record, visit); });
}

const SResultXRay& WholeRecord(const SResultXRay& record, SResultXRay& scratch)
{
    if (record.LeftOutZeros.empty())
        return record;
    scratch = record;
    RestoreZeroArrays(scratch);
    return scratch;
}
