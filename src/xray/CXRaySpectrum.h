#pragma once

#include "xray/CMAC.h"

#include <cstdint>
#include <string>
#include <vector>

struct SOptionAdvanced;
struct SOptionSimulation;
struct SOptionXRayDetector;
struct SXRayArray;
struct SXRayBremsstrahlung;
struct SXRayCharacteristic;
struct SXRayElement;
struct SXRayIntensityGED;
struct SXRaySpectrum;
struct SXRaySpectrumLine;
struct SXRaySpectrumTypeDetector;

// The energy-dispersive detector of one run point. From the run totals of the
// bremsstrahlung and of the characteristic lines it builds the spectra of
// SXRaySpectrum in five states (0 as produced, 1 through the detector
// efficiency, 2 state 0 broadened, 3 state 1 broadened: the detected
// spectrum, 4 state 3 per electron, per steradian and per eV) with the line
// records, their windows and peak areas.
//
// The five computing steps run once per run point, in this order:
// ApplyScalingFactors, ComputeSpectrum, ApplyDetectorEfficiency,
// ConvolveSpectrum, ComputeTotals. The record must have been shaped (axis
// and zeroed channel arrays) before the first step.
//
// Units: a channel of states 0 to 3 holds the photons that fall into it (the
// continuum, per eV in its windows, times the channel width; a broadened line
// spread over its window). The sums of a state and the areas of a line add
// channels, so they are numbers of photons and do not change with the channel
// width; the peak area of a line is its detected intensity.
//
// Efficiency: the product of the window (beryllium, none or the user table
// "userwindow.dat" in the data folder), the carbon, dead-layer (silicon) and
// gold layers, each exp(-mu rho t), and the crystal (germanium or silicon),
// 1 - exp(-mu rho t); mass absorption coefficients from the object's own CMAC,
// densities from ElementDensity.
//
// Resolution: a Gaussian whose full width at half maximum is
// sqrt(1.6 E + 27.1) eV for germanium and sqrt(1.661168 E + 2500) eV for
// silicon (and any other crystal code), 1 eV where the radicand is not
// positive.
class CXRaySpectrum
{
public:
    static constexpr const char* UserWindowFileName = "userwindow.dat";
    // sigma / FWHM as the program stores it (1 / (2 sqrt(2 ln 2)) to 12 digits).
    static constexpr double SigmaPerFWHM = 0.42466090014418073;

    // Copies the detector options and, when BeamCurrent x Time is not 0, sets
    // the charge factor e / (BeamCurrent x Time). With the user window
    // (TypeWindow 3) the table is read here, once for the run point.
    CXRaySpectrum(std::int8_t macModel, std::string dataFolder, const SOptionXRayDetector* detector,
                  const SOptionSimulation* simulation, const SOptionAdvanced* advanced);

    // Stores the solid angle (sr); when it is not 0 the charge factor is
    // divided by it.
    void SetSolidAngle(double solidAngle_sr);

    // The five computing steps.
    void ApplyScalingFactors(SXRayBremsstrahlung& bremsstrahlung, SXRayCharacteristic& characteristic) const;
    void ComputeSpectrum(SXRaySpectrum& spectrum, const SXRayBremsstrahlung& bremsstrahlung,
                         const SXRayCharacteristic& characteristic) const;
    void ApplyDetectorEfficiency(SXRaySpectrum& spectrum);
    void ConvolveSpectrum(SXRaySpectrum& spectrum) const;
    void ComputeTotals(SXRaySpectrum& spectrum) const;
    static void ComputeLineTotals(SXRaySpectrumLine& line, const SXRaySpectrumTypeDetector& source,
                                  const SXRayArray& axis, std::size_t nbChannel);

    // Places every line of the characteristic record whose energy falls into a
    // channel: channel by channel, element by element, lines in the order Ka1
    // .. Ma.
    void CreateLines(SXRaySpectrum& spectrum, const SXRayCharacteristic& characteristic) const;
    // Entry index of both line arrays of both photon records for one line.
    static void AddLine(SXRaySpectrum& spectrum, double energy_eV, int channel, const SXRayElement& element,
                        const std::string& lineName, const SXRayIntensityGED& lineRecord, std::size_t index);

    // A layer of the detector that absorbs by its element's mass absorption
    // coefficient: exp(-mu rho t) of a window or coating, 1 - exp(-mu rho t)
    // of the crystal.
    struct SAbsorbingLayer {
        int Z;
        double thickness_nm;
        bool crystal;
    };
    // Those of a detector, in the order a photon meets them: the beryllium
    // window, the carbon, dead (silicon) and gold layers where their
    // thickness is not 0, and the germanium or silicon crystal.
    static std::vector<SAbsorbingLayer> AbsorbingLayers(const SOptionXRayDetector& detector);

    // Detector efficiency (0 to 1) at a photon energy in eV.
    double ComputeDetectorEfficiency(double energy_eV);
    // Transmission of the user window table at a photon energy: the value of
    // the table point at the lower end of the interval that holds the energy,
    // 0 before the table, the last value beyond it; 1 without a usable table.
    double ReadUserWindowTransmission(double energy_eV) const;
    // Bisection over an ascending or descending table of at least two values:
    // the index j of the interval table[j] .. table[j+1] that holds x, -1
    // before the first value, n-1 beyond the last; x equal to the first value
    // gives 0, equal to the last n-2. -1 for a table of fewer than two values.
    static int FindIndex(const std::vector<double>& table, double x);

    // FWHM in eV of a line at the energy in eV.
    double ComputeFWHM(double energy_eV) const;
    // Normal density of mean mu and deviation sigma at x.
    static double ComputeGaussian(double sigma, double x, double mu);

    // Adds the broadened intensity of one channel or line at energy E into the
    // Background (channels) or Characteristic (lines) array of a state; a
    // line also receives its window (channels, half width, profile).
    void ConvolveChannels(double energy_eV, double intensity, const SXRayArray& axis,
                          SXRaySpectrumTypeDetector& state) const;
    void ConvolveLines(double energy_eV, double intensity, const SXRayArray& axis, SXRaySpectrumTypeDetector& state,
                       SXRaySpectrumLine& line) const;

    // The user window table as read: energies (eV) and transmissions.
    const std::vector<double>& UserWindowEnergies() const { return m_userWindowEnergies; }
    const std::vector<double>& UserWindowTransmissions() const { return m_userWindowTransmissions; }

    double GetChargeFactor() const { return m_chargeFactor; }
    double GetSolidAngle() const { return m_solidAngle_sr; }
    // False when BeamCurrent x Time is 0: the spectrum per electron (state 4)
    // then stays zero.
    bool HasChargeFactor() const { return m_hasChargeFactor; }

    // Warnings about the detector data (user window table missing or
    // unusable, spectrum per electron unavailable) and those of the object's
    // mass absorption coefficients, each once.
    std::vector<std::string> Warnings() const;
    // Whether the mass absorption model missed a table (CMAC::TableMissed).
    bool TableMissed() const { return m_mac.TableMissed(); }

private:
    // Channel window of a line at energy E: first and last channel of E -/+ 3
    // sigma on the axis, clipped to the channels. False when nothing is to be
    // broadened (E or I zero, zero channel width, no channel).
    bool BroadeningWindow(double energy_eV, double intensity, const SXRayArray& axis, double& sigma, int& first,
                          int& last) const;
    void ReadUserWindowFile();

    std::string m_dataFolder;
    std::int8_t m_typeWindow = 0;
    CMAC m_mac;
    std::vector<SAbsorbingLayer> m_layers;
    std::int8_t m_typeCrystal = 0;
    double m_chargeFactor = 0.0;
    bool m_hasChargeFactor = false;
    double m_solidAngle_sr = 0.0;
    double m_factorB = 1.0;
    double m_factorK = 1.0;
    double m_factorL = 1.0;
    double m_factorM = 1.0;

    std::vector<double> m_userWindowEnergies;
    std::vector<double> m_userWindowTransmissions;
    std::vector<std::string> m_warnings;
};
