#pragma once

// The X-ray generation along a trajectory step by step as defined, without any
// cache: the cross sections and the absorption factor (with its mass absorption
// coefficients from the CMAC) evaluated for every window and line of every
// point. CXRay::GenerateXRays must give the same bits; the X-ray benchmark
// measures both.

#include "data/ElementData.h"
#include "electron/STrajectory.h"
#include "numerics/CBatchAcos.h"
#include "options/SOptionSpecimen.h"
#include "xray/CMAC.h"
#include "xray/CXRay.h"
#include "xray/CXRayCrossSection.h"
#include "xray/SResultXRay.h"

#include <algorithm>
#include <cmath>

// The generation at one point after another, with what every point reads.
struct SPlainXRayGeneration {
    const CXRay& xray;
    const CXRayCrossSection& crossSection;
    STrajectory& t;
    const SOptionSpecimen& specimen;
    CMAC& mac;
    const SResultXRay& record;

    // The bremsstrahlung windows below the energy E at the start of point i,
    // in region j, generated along its step s and emitted towards the
    // detector.
    void Bremsstrahlung(int i, int j, double E, double s)
    {
        const std::vector<SElement>& elements = specimen.Region[j].Element;
        const double width = xray.WindowWidth_eV();
        const auto& d = xray.DetectorDirection();
        double* generated = t.m_bremsstrahlungGenerated[j].data() + static_cast<std::size_t>(i) * t.m_nbWindow;
        double* emitted = t.m_bremsstrahlungEmitted[j].data() + static_cast<std::size_t>(i) * t.m_nbWindow;
        double c = t.m_cosineX[i] * d[0] + t.m_cosineY[i] * d[1] + t.m_cosineZ[i] * d[2];
        c = std::min(1.0, std::max(-1.0, c));
        double theta;
        CBatchAcos::Compute(&c, 1, &theta);
        int n = static_cast<int>(E / width);
        if (n == 0 && E > 0.5 * width) {
            n = 1;
        }
        n = std::min(n, t.m_nbWindow);
        for (int k = 0; k < t.m_nbWindow; ++k) {
            generated[k] = 0.0;
            emitted[k] = 0.0;
            if (k < n) {
                const double ek = k * width + 0.5 * width;
                double sum = 0.0;
                for (const SElement& e : elements) {
                    sum += crossSection.ComputeBremsstrahlung(E, ek, e.Z, theta) * 1.9569356735674744e-6
                           * e.AtomicDensity;
                }
                generated[k] = sum * s * 1e-21;
                emitted[k] = generated[k] * xray.ComputeAbsorption(t, specimen, ek, i, mac);
            }
        }
    }

    // The K, L and M shells of element e ionised at point i in region j, and
    // the lines of each emitted towards the detector.
    void Characteristic(int i, int j, std::size_t e, double E, double s)
    {
        const SXRayElement& r = record.Region[j].Characteristic.Element[e];
        const int z = specimen.Region[j].Element[e].Z - 1;
        const auto emit = [&](bool has, std::vector<std::vector<std::vector<double>>>& array, int line, double g) {
            if (has) {
                array[j][e][i] = g * xray.ComputeAbsorption(t, specimen, LineEnergy[line][z], i, mac);
            }
        };
        if (r.HasK) {
            const double g = crossSection.ComputeIonisation(E, EdgeEnergyK[z], 0) * s;
            t.m_kGenerated[j][e][i] = g;
            emit(r.HasKa1, t.m_ka1Emitted, LineEnergyKa1, g);
            emit(r.HasKa2, t.m_ka2Emitted, LineEnergyKa2, g);
            emit(r.HasKb1, t.m_kb1Emitted, LineEnergyKb1, g);
            emit(r.HasKb2, t.m_kb2Emitted, LineEnergyKb2, g);
        }
        if (r.HasL) {
            const double g = crossSection.ComputeIonisation(E, EdgeEnergyL3[z], 1) * s;
            t.m_lGenerated[j][e][i] = g;
            emit(r.HasLa, t.m_laEmitted, LineEnergyLa, g);
            emit(r.HasLb1, t.m_lb1Emitted, LineEnergyLb1, g);
            emit(r.HasLb2, t.m_lb2Emitted, LineEnergyLb2, g);
            emit(r.HasLg, t.m_lgEmitted, LineEnergyLg, g);
        }
        if (r.HasM) {
            const double g = crossSection.ComputeIonisation(E, EdgeEnergyM5[z], 2) * s;
            t.m_mGenerated[j][e][i] = g;
            emit(r.HasMa, t.m_maEmitted, LineEnergyMa, g);
        }
    }
};

inline void PlainGenerateXRays(const CXRay& xray, const CXRayCrossSection& crossSection, STrajectory& t,
                               const SOptionSpecimen& specimen, CMAC& mac, const SResultXRay& record)
{
    SPlainXRayGeneration plain{xray, crossSection, t, specimen, mac, record};
    for (int i = 1; i <= t.m_lastPoint; ++i) {
        const double E = t.m_energy[i - 1];
        const double s = t.m_step[i];
        const int j = CXRay::RegionIndex(t, i);
        if (j < 0) {
            continue;
        }
        if (t.m_bremsstrahlungOn) {
            plain.Bremsstrahlung(i, j, E, s);
        }
        if (!t.m_characteristicOn) {
            continue;
        }
        for (std::size_t e = 0; e < specimen.Region[j].Element.size(); ++e) {
            plain.Characteristic(i, j, e, E, s);
        }
    }
}
