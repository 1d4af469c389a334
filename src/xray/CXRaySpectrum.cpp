/*
 * Models an energy-dispersive X-ray detector and turns bremsstrahlung windows and characteristic
 * lines into channel spectra. The constructor builds the absorber stack, an optional user window
 * table and the charge factor; ComputeDetectorEfficiency and ComputeFWHM then give efficiency and
 * resolution per energy. A spectrum is built in order: ApplyScalingFactors, ComputeSpectrum (State
 * 0, no efficiency), ApplyDetectorEfficiency (State 1), ConvolveSpectrum (State 0 into 2, State 1
 * into 3), then ComputeTotals (sums and the per-electron State 4). Each stage reads the states of
 * the one before, and several scale or accumulate in place, so each runs once per spectrum.
 */
#include "xray/CXRaySpectrum.h"

#include "data/ElementData.h"
#include "data/PhysicalConstants.h"
#include "options/SOptionAdvanced.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionXRayDetector.h"
#include "electron/CubicSpline.h"
#include "xray/SXRayBremsstrahlung.h"
#include "xray/SXRayCharacteristic.h"
#include "xray/SXRaySpectrum.h"
#include "xray/XRayLines.h"

#include <algorithm>
#include <charconv>
#include <numbers>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

constexpr int Beryllium = 4;
constexpr int Carbon = 6;
constexpr int Silicon = 14;
constexpr int Germanium = 32;
constexpr int Gold = 79;

constexpr std::int8_t WindowBeryllium = 1;
constexpr std::int8_t WindowUserTable = 3;
constexpr std::int8_t CrystalGermanium = 1;
constexpr std::int8_t CrystalSilicon = 2;

// The factor 1e-7 turns nm into cm in the absorption exponents.
constexpr double CentimetresPerNanometre = 1e-7;
// exp() of 709 or more overflows a double: the factor is then left at 1.
constexpr double LargestExponent = 709.0;

// Negative argument of the Beer-Lambert factor exp(-mac density thickness) of one layer, with the
// thickness turned from nm to cm. The density is looked up at Z - 1, so Z must be at least 1.
double Exponent(double mac_cm2g, int Z, double thickness_nm)
{
    return -mac_cm2g * ElementDensity[Z - 1] * thickness_nm * CentimetresPerNanometre;
}

// Reads the numbers of a whitespace-separated text up to the first token that
// is not a whole number.
std::vector<double> ReadNumbers(std::istream& in)
{
    std::vector<double> numbers;
    std::string token;
    while (in >> token) {
        double value = 0.0;
        const char* begin = token.data();
        const char* end = begin + token.size();
        // from_chars must consume the whole token, so a token such as "0.5%" or "+1" (from_chars
        // takes no leading plus) ends the reading, and every number after it is dropped. Decimals
        // and exponents are read, not only whole numbers.
        const auto [ptr, error] = std::from_chars(begin, end, value);
        if (error != std::errc() || ptr != end)
            break;
        numbers.push_back(value);
    }
    return numbers;
}

bool IsMonotonic(const std::vector<double>& values)
{
    // The direction comes from the two ends, and equal neighbours pass. For example {1, 3, 2, 4}
    // counts as ascending and fails at 2 < 3. values must not be empty; the caller ensures this by
    // requiring at least 2 pairs.
    const bool ascending = values.back() >= values.front();
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (ascending ? values[i] < values[i - 1] : values[i] > values[i - 1])
            return false;
    }
    return true;
}

}  // namespace

// m_mac is built from the member m_dataFolder, which already holds the moved path, not from the
// moved-from parameter. Layers and factors are copied here, so later changes to the option
// structures do not reach this object.
CXRaySpectrum::CXRaySpectrum(std::int8_t macModel, std::string dataFolder, const SOptionXRayDetector* detector,
                             const SOptionSimulation* simulation, const SOptionAdvanced* advanced)
    : m_dataFolder(std::move(dataFolder)),
      m_typeWindow(detector->TypeWindow),
      m_mac(macModel, m_dataFolder),
      m_layers(AbsorbingLayers(*detector)),
      m_typeCrystal(detector->TypeCrystal),
      m_factorB(advanced->FactorB),
      m_factorK(advanced->FactorK),
      m_factorL(advanced->FactorL),
      m_factorM(advanced->FactorM)
{
    const double charge = simulation->BeamCurrent * detector->Time;
    if (charge != 0.0) {
        // Elementary charge over the collected charge is the inverse of the number of beam
        // electrons. ComputeTotals uses it to express the detected spectrum per electron. Only
        // this branch sets m_hasChargeFactor, which ComputeTotals checks before filling State 4.
        m_chargeFactor = PhysicalConstants::ElementaryCharge / charge;
        m_hasChargeFactor = true;
    } else {
        m_warnings.push_back("The beam current times the acquisition time is 0: the spectrum per electron "
                             "(\"XSEmi_Spectrum_N.txt\") is not available and stays 0.");
    }
    // Only the user-table window reads a file. A beryllium window becomes a layer in
    // AbsorbingLayers instead.
    if (m_typeWindow == WindowUserTable)
        ReadUserWindowFile();
}

void CXRaySpectrum::SetSolidAngle(double solidAngle_sr)
{
    // Each call with a non-zero angle divides the charge factor again, so the angle is set once,
    // after the constructor. A zero angle leaves the factor per electron only.
    m_solidAngle_sr = solidAngle_sr;
    if (m_solidAngle_sr != 0.0)
        m_chargeFactor /= m_solidAngle_sr;
}

void CXRaySpectrum::ReadUserWindowFile()
{
    const std::string path = (std::filesystem::path(m_dataFolder) / UserWindowFileName).generic_string();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        m_warnings.push_back("User window file \"" + path
                             + "\" cannot be opened: the window transmission is taken as 1.");
        return;
    }
    // The classic locale fixes which characters separate the tokens read by ReadNumbers.
    file.imbue(std::locale::classic());
    const std::vector<double> numbers = ReadNumbers(file);
    // An odd count drops the last number; for example, 5 numbers give 2 pairs. On every rejection
    // below, the tables stay empty and ReadUserWindowTransmission returns 1.
    const std::size_t pairs = numbers.size() / 2;
    if (pairs < 2) {
        m_warnings.push_back("User window file \"" + path + "\" holds " + std::to_string(pairs)
                             + " pair(s) of energy and transmission, at least 2 are needed: the window "
                               "transmission is taken as 1.");
        return;
    }
    std::vector<double> energies(pairs);
    std::vector<double> transmissions(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        energies[i] = numbers[2 * i];
        transmissions[i] = numbers[2 * i + 1];
    }
    if (!IsMonotonic(energies)) {
        m_warnings.push_back("User window file \"" + path
                             + "\": the energies are neither ascending nor descending: the window "
                               "transmission is taken as 1.");
        return;
    }
    m_userWindowEnergies = std::move(energies);
    m_userWindowTransmissions = std::move(transmissions);
}

double CXRaySpectrum::ReadUserWindowTransmission(double energy_eV) const
{
    // There is no interpolation: the transmission at the lower entry of the bracket is used. With
    // energies 1000, 2000, 3000 and transmissions 0.1, 0.5, 0.9, an energy of 1500 eV gives 0.1,
    // 3000 eV gives 0.5, 3500 eV gives 0.9 and 500 eV gives 0.
    if (m_userWindowEnergies.size() < 2)
        return 1.0;
    const int j = FindIndex(m_userWindowEnergies, energy_eV);
    if (j < 0)
        return 0.0;
    return m_userWindowTransmissions[static_cast<std::size_t>(j)];
}

// Bisection for the index lo with table[lo] <= x < table[lo + 1], reversed for a descending table.
// Below the first entry it yields -1 and beyond the last n - 1. An exact hit on the last entry
// gives n - 2, the start of the last interval.
int CXRaySpectrum::FindIndex(const std::vector<double>& table, double x)
{
    const int n = static_cast<int>(table.size());
    if (n < 2)
        return -1;
    const bool ascending = table[n - 1] >= table[0];
    int lo = -1;
    int hi = n;
    while (hi - lo > 1) {
        const int mid = (hi + lo) >> 1;
        // For a descending table the test flips, so lo moves while x is below table[mid]. With
        // {3000, 2000, 1000} and x = 1500 the search ends with lo = 1.
        if ((x >= table[mid]) == ascending)
            lo = mid;
        else
            hi = mid;
    }
    if (x == table[0])
        return 0;
    if (x == table[n - 1])
        return n - 2;
    return lo;
}

std::vector<CXRaySpectrum::SAbsorbingLayer> CXRaySpectrum::AbsorbingLayers(const SOptionXRayDetector& detector)
{
    std::vector<SAbsorbingLayer> layers;
    if (detector.TypeWindow == WindowBeryllium)
        layers.push_back({Beryllium, detector.WindowThickness, false});
    const std::pair<int, double> coatings[] = {
        {Carbon, detector.CarbonThickness}, {Silicon, detector.DeadLayerThickness}, {Gold, detector.GoldThickness}};
    // Coatings of zero thickness are skipped, while the window and the crystal are added whatever
    // their thickness. A crystal type other than germanium or silicon adds no crystal layer.
    for (const auto& [Z, thickness_nm] : coatings)
        if (thickness_nm != 0.0)
            layers.push_back({Z, thickness_nm, false});
    if (detector.TypeCrystal == CrystalGermanium)
        layers.push_back({Germanium, detector.CrystalThickness, true});
    else if (detector.TypeCrystal == CrystalSilicon)
        layers.push_back({Silicon, detector.CrystalThickness, true});
    return layers;
}

double CXRaySpectrum::ComputeDetectorEfficiency(double energy_eV)
{
    // Product of the transmissions exp(x) of the non-crystal layers and the absorbed fraction 1 -
    // exp(x) of the crystal, times the user window table. The guard leaves a factor of 1 where
    // exp(x) would overflow.
    double efficiency = 1.0;
    if (m_typeWindow == WindowUserTable)
        efficiency *= ReadUserWindowTransmission(energy_eV);
    for (const SAbsorbingLayer& layer : m_layers) {
        const double x = Exponent(m_mac.ComputeMAC(energy_eV, layer.Z), layer.Z, layer.thickness_nm);
        if (layer.crystal)
            efficiency *= x >= LargestExponent ? 1.0 : 1.0 - std::exp(x);
        else
            efficiency *= x >= LargestExponent ? 1.0 : std::exp(x);
    }
    return efficiency;
}

double CXRaySpectrum::ComputeFWHM(double energy_eV) const
{
    // FWHM in eV as sqrt(a E + b). At 5900 eV, silicon gives sqrt(9800.9 + 2500) = 110.9 eV and
    // germanium gives sqrt(9440 + 27.1) = 97.3 eV. Any crystal type other than germanium uses the
    // silicon fit.
    const double radicand =
        m_typeCrystal == CrystalGermanium ? 1.6 * energy_eV + 27.1 : 1.661168 * energy_eV + 2500.0;
    // A non-positive radicand gives a width of 1 eV instead of a NaN root.
    return radicand > 0.0 ? std::sqrt(radicand) : 1.0;
}

double CXRaySpectrum::ComputeGaussian(double sigma, double x, double mu)
{
    // Normalised normal density exp(-(x - mu)^2 / (2 sigma^2)) / (sigma sqrt(2 pi)). A zero sigma
    // gives 0, x equal to mu gives the peak 1 / s without the exp, and a sigma whose square
    // underflows to 0 also gives 0.
    const double s = sigma * std::sqrt(2.0 * std::numbers::pi);
    if (s == 0.0)
        return 0.0;
    if (x - mu == 0.0)
        return 1.0 / s;
    const double d = 2.0 * sigma * sigma;
    if (d == 0.0)
        return 0.0;
    return std::exp(-(x - mu) * (x - mu) / d) / s;
}

// Own warnings come first, then those of the MAC model.
std::vector<std::string> CXRaySpectrum::Warnings() const
{
    std::vector<std::string> warnings = m_warnings;
    warnings.insert(warnings.end(), m_mac.Warnings().begin(), m_mac.Warnings().end());
    return warnings;
}

// ---------------------------------------------------------------- the spectrum

namespace {

// Scales the generated, emitted and detected values together with their errors, since an error
// scales with its value.
void ScaleSix(SXRayIntensityGED& r, double factor)
{
    r.Generated *= factor;
    r.GeneratedError *= factor;
    r.Emitted *= factor;
    r.EmittedError *= factor;
    r.Detected *= factor;
    r.DetectedError *= factor;
}

// The channel of the axis whose interval c - w/2 < E <= c + w/2 holds the
// energy, -1 when none does.
int ChannelOf(const SXRayArray& axis, double energy_eV)
{
    const int count = std::min<int>(axis.NbBin, static_cast<int>(axis.Centre.size()));
    // No channels, or a step that is zero, negative or NaN, give -1.
    if (count < 1 || !(axis.Step > 0.0))
        return -1;
    // The guess assumes intervals start at Minimum in steps of Step. With Minimum 0, Step 10 and
    // centres 5, 15, 25, an energy of 20 eV gives ceil(2) - 1 = 1, the channel holding 10 < E <=
    // 20. The neighbours k0 - 1 and k0 + 1 are tried too, because the centres decide.
    const double guess = std::ceil((energy_eV - axis.Minimum) / axis.Step) - 1.0;
    // Guesses far outside the axis, or NaN, return -1 before the cast to int, so the cast never
    // sees an out-of-range value.
    if (!(guess > -2.0 && guess < count + 1.0))
        return -1;
    const int k0 = static_cast<int>(guess);
    const double half = axis.Step / 2.0;
    for (int k = std::max(k0 - 1, 0); k <= std::min(k0 + 1, count - 1); ++k) {
        if (axis.Centre[k] - half < energy_eV && energy_eV <= axis.Centre[k] + half)
            return k;
    }
    return -1;
}

// The continuum of the windows resampled onto the channels: value x channel
// width per channel. Fewer windows than channels: a natural cubic spline
// through the window centres (a constant for a single window), negative
// values cut to 0; otherwise channel k takes window k.
void ResampleContinuum(const SXRayArray& windows, const std::vector<double>& values, const SXRayArray& channels,
                       std::vector<double>& background)
{
    // Counts are cut to the shortest of NbBin and the array sizes, so no array is read past its
    // end.
    const std::size_t nbChannel =
        std::min({static_cast<std::size_t>(std::max(channels.NbBin, 0)), channels.Centre.size(), background.size()});
    const std::size_t nbWindow =
        std::min({static_cast<std::size_t>(std::max(windows.NbBin, 0)), windows.Centre.size(), values.size()});
    const double w = channels.Step;
    // The branch follows NbBin alone. With fewer windows the continuum is splined between the
    // window centres; otherwise channel k takes window k as is, without any energy check.
    if (windows.NbBin < channels.NbBin) {
        if (nbWindow == 0)
            return;
        const std::span<const double> x(windows.Centre.data(), nbWindow);
        const std::span<const double> y(values.data(), nbWindow);
        std::vector<double> y2(nbWindow, 0.0);
        // A single window gets no spline, and its value fills every channel.
        if (nbWindow >= 2)
            ComputeSplineSecondDerivatives(x, y, kNaturalSplineEnd, kNaturalSplineEnd, y2);
        for (std::size_t k = 0; k < nbChannel; ++k) {
            double value = nbWindow >= 2 ? EvaluateCubicSpline(x, y, y2, channels.Centre[k]) : y[0];
            // The negated test sends NaN as well as negative spline overshoot to 0.
            if (!(value >= 0.0))
                value = 0.0;
            background[k] = value * w;
        }
    } else {
        for (std::size_t k = 0; k < std::min(nbChannel, nbWindow); ++k)
            background[k] = values[k] * w;
    }
}

void AddAt(std::vector<double>& values, int index, double value)
{
    // Indices outside the vector are ignored, such as the -1 of a line with no channel.
    if (index >= 0 && static_cast<std::size_t>(index) < values.size())
        values[static_cast<std::size_t>(index)] += value;
}

}  // namespace

void CXRaySpectrum::ApplyScalingFactors(SXRayBremsstrahlung& bremsstrahlung,
                                        SXRayCharacteristic& characteristic) const
{
    // The totals scale all six values, the windows only their generated and emitted values. A
    // second call would scale everything again.
    ScaleSix(bremsstrahlung.Total, m_factorB);
    for (SXRayIntensityGE& window : bremsstrahlung.Window) {
        window.Generated *= m_factorB;
        window.GeneratedError *= m_factorB;
        window.Emitted *= m_factorB;
        window.EmittedError *= m_factorB;
    }
    const std::size_t nbElement = std::min<std::size_t>(characteristic.NbElement, characteristic.Element.size());
    for (std::size_t e = 0; e < nbElement; ++e) {
        SXRayElement& element = characteristic.Element[e];
        for (const SXRayLineInfo& line : XRayLines) {
            if (!IsLineFlagged(element, line))
                continue;
            // Shell 0 takes the K factor, shell 1 the L factor, and any other shell the M factor.
            const double factor = line.shell == 0 ? m_factorK : line.shell == 1 ? m_factorL : m_factorM;
            ScaleSix(element.Line[static_cast<std::size_t>(line.lineIndex)], factor);
        }
    }
}

void CXRaySpectrum::ComputeSpectrum(SXRaySpectrum& spectrum, const SXRayBremsstrahlung& bremsstrahlung,
                                    const SXRayCharacteristic& characteristic) const
{
    // CreateLines runs first: it sizes the line arrays and gives each line its channel, which the
    // sums below read.
    CreateLines(spectrum, characteristic);

    std::vector<double> generated(bremsstrahlung.Window.size());
    std::vector<double> emitted(bremsstrahlung.Window.size());
    for (std::size_t i = 0; i < bremsstrahlung.Window.size(); ++i) {
        generated[i] = bremsstrahlung.Window[i].Generated;
        emitted[i] = bremsstrahlung.Window[i].Emitted;
    }
    // The State 0 background is assigned, while the characteristic part is added with +=.
    // State[0].Characteristic must therefore start at 0, and this runs once per spectrum.
    ResampleContinuum(bremsstrahlung.EnergyAxis, generated, spectrum.Axis, spectrum.Generated.State[0].Background);
    ResampleContinuum(bremsstrahlung.EnergyAxis, emitted, spectrum.Axis, spectrum.Emitted.State[0].Background);

    // Lines that share a channel add up.
    for (const SXRaySpectrumLine& line : spectrum.Generated.Line)
        AddAt(spectrum.Generated.State[0].Characteristic, line.Indice.Channel, line.Intensity);
    for (const SXRaySpectrumLine& line : spectrum.Emitted.Line)
        AddAt(spectrum.Emitted.State[0].Characteristic, line.Indice.Channel, line.Intensity);
}

void CXRaySpectrum::CreateLines(SXRaySpectrum& spectrum, const SXRayCharacteristic& characteristic) const
{
    // One flagged line with its channel, energy, element and index in XRayLines. The element
    // pointer stays valid because characteristic is not changed while the lines are built.
    struct Placed {
        int channel;
        double energy;
        const SXRayElement* element;
        std::size_t line;
    };
    std::vector<Placed> placed;
    const std::size_t nbElement = std::min<std::size_t>(characteristic.NbElement, characteristic.Element.size());
    for (std::size_t e = 0; e < nbElement; ++e) {
        const SXRayElement& element = characteristic.Element[e];
        for (std::size_t i = 0; i < XRayLines.size(); ++i) {
            if (!IsLineFlagged(element, XRayLines[i]))
                continue;
            const double energy = LineEnergyOf(element.Z, XRayLines[i]);
            // Lines whose energy lies outside the axis get channel -1 and are left out of every
            // line array.
            const int channel = ChannelOf(spectrum.Axis, energy);
            if (channel >= 0)
                placed.push_back({channel, energy, &element, i});
        }
    }
    // Channel by channel; within a channel the element and line order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.channel < b.channel; });

    // The stable sort keeps the element and line order within a channel. All four arrays take the
    // same size, so index n names the same line in each.
    spectrum.Generated.Line.assign(placed.size(), SXRaySpectrumLine());
    spectrum.Generated.LineNoEfficiency.assign(placed.size(), SXRaySpectrumLine());
    spectrum.Emitted.Line.assign(placed.size(), SXRaySpectrumLine());
    spectrum.Emitted.LineNoEfficiency.assign(placed.size(), SXRaySpectrumLine());
    for (std::size_t n = 0; n < placed.size(); ++n) {
        const SXRayLineInfo& line = XRayLines[placed[n].line];
        AddLine(spectrum, placed[n].energy, placed[n].channel, *placed[n].element, line.name,
                placed[n].element->Line[static_cast<std::size_t>(line.lineIndex)], n);
    }
}

void CXRaySpectrum::AddLine(SXRaySpectrum& spectrum, double energy_eV, int channel, const SXRayElement& element,
                            const std::string& lineName, const SXRayIntensityGED& lineRecord, std::size_t index)
{
    // Indice.First and Last stay 0 until ConvolveLines sets the broadening window.
    SXRaySpectrumLine line;
    line.Z = element.Z;
    line.Symbol = element.Symbol;
    line.Name = element.Name;
    line.AtomicDensity = element.AtomicDensity;
    line.Indice.Channel = channel;
    line.Indice.First = 0;
    line.Indice.Last = 0;
    line.Energy = energy_eV;
    line.LineName = lineName;

    // Both copies of a photon type start with the same intensity: Generated takes the line's
    // generated value and Emitted its emitted value. ApplyDetectorEfficiency later scales only the
    // Line copy.
    line.Intensity = lineRecord.Generated;
    spectrum.Generated.Line[index] = line;
    spectrum.Generated.LineNoEfficiency[index] = line;
    line.Intensity = lineRecord.Emitted;
    spectrum.Emitted.Line[index] = line;
    spectrum.Emitted.LineNoEfficiency[index] = line;
}

void CXRaySpectrum::ApplyDetectorEfficiency(SXRaySpectrum& spectrum)
{
    // State 1 is State 0 times the efficiency at each channel centre, evaluated once per channel
    // and shared by both photon types.
    const std::size_t nbChannel =
        std::min(static_cast<std::size_t>(std::max(spectrum.Axis.NbBin, 0)), spectrum.Axis.Centre.size());
    for (std::size_t k = 0; k < nbChannel; ++k) {
        const double e = ComputeDetectorEfficiency(spectrum.Axis.Centre[k]);
        for (SXRaySpectrumTypePhoton* photon : {&spectrum.Generated, &spectrum.Emitted}) {
            const std::vector<double>& from = photon->State[0].Background;
            std::vector<double>& to = photon->State[1].Background;
            if (k < from.size() && k < to.size())
                to[k] = from[k] * e;
        }
    }
    // Lines that share a channel add up.
    for (std::size_t u = 0; u < spectrum.Generated.Line.size(); ++u) {
        // The efficiency at the line energy scales the Line copy in place and is then added into
        // State 1. The Generated line's energy serves both types, because CreateLines gives both
        // the same lines. A second call would scale the lines twice.
        const double e = ComputeDetectorEfficiency(spectrum.Generated.Line[u].Energy);
        for (SXRaySpectrumTypePhoton* photon : {&spectrum.Generated, &spectrum.Emitted}) {
            if (u >= photon->Line.size())
                continue;
            SXRaySpectrumLine& line = photon->Line[u];
            line.Intensity *= e;
            AddAt(photon->State[1].Characteristic, line.Indice.Channel, line.Intensity);
        }
    }
}

// Window of plus or minus 3 sigma, in channels counted as energy over Step without Minimum. With
// 5900 eV, sigma 50 and Step 10, the window runs from 575 to 605. Zero energy, intensity or step,
// or an empty axis, return false and nothing is spread.
bool CXRaySpectrum::BroadeningWindow(double energy_eV, double intensity, const SXRayArray& axis, double& sigma,
                                     int& first, int& last) const
{
    const int count = std::min<int>(axis.NbBin, static_cast<int>(axis.Centre.size()));
    if (energy_eV == 0.0 || intensity == 0.0 || axis.Step == 0.0 || count < 1)
        return false;
    sigma = SigmaPerFWHM * ComputeFWHM(energy_eV);
    const double lo = (energy_eV - 3.0 * sigma) / axis.Step;
    const double hi = (energy_eV + 3.0 * sigma) / axis.Step;
    // Non-positive or NaN positions clip to 0, positions at or past the last channel clip to count
    // - 1, and all others truncate.
    const auto clip = [count](double channel) {
        if (!(channel > 0.0))
            return 0;
        if (channel >= count - 1)
            return count - 1;
        return static_cast<int>(channel);
    };
    first = clip(lo);
    last = clip(hi);
    return first <= last;
}

void CXRaySpectrum::ConvolveChannels(double energy_eV, double intensity, const SXRayArray& axis,
                                     SXRaySpectrumTypeDetector& state) const
{
    double sigma = 0.0;
    int first = 0;
    int last = 0;
    if (!BroadeningWindow(energy_eV, intensity, axis, sigma, first, last))
        return;
    // Gaussian density times Step approximates the share of the intensity falling into each
    // channel. The window therefore holds about all of the intensity, less the tails beyond 3
    // sigma.
    for (int i = first; i <= last; ++i)
        AddAt(state.Background, i, ComputeGaussian(sigma, axis.Centre[i], energy_eV) * intensity * axis.Step);
}

void CXRaySpectrum::ConvolveLines(double energy_eV, double intensity, const SXRayArray& axis,
                                  SXRaySpectrumTypeDetector& state, SXRaySpectrumLine& line) const
{
    double sigma = 0.0;
    int first = 0;
    int last = 0;
    if (!BroadeningWindow(energy_eV, intensity, axis, sigma, first, last))
        return;
    // The window limits, half-width and per-line arrays are set only here. WindowCharacteristic
    // gets this line's own share, and ComputeLineTotals fills the other window arrays.
    line.Indice.First = first;
    line.Indice.Last = last;
    line.HalfWidth = 3.0 * sigma;
    const std::size_t size = static_cast<std::size_t>(last - first + 1);
    line.WindowEnergy.assign(size, 0.0);
    line.WindowTotal.assign(size, 0.0);
    line.WindowBackground.assign(size, 0.0);
    line.WindowCharacteristic.assign(size, 0.0);
    for (int i = first; i <= last; ++i) {
        const double v = ComputeGaussian(sigma, axis.Centre[i], energy_eV) * intensity * axis.Step;
        line.WindowCharacteristic[static_cast<std::size_t>(i - first)] = v;
        AddAt(state.Characteristic, i, v);
    }
}

void CXRaySpectrum::ConvolveSpectrum(SXRaySpectrum& spectrum) const
{
    const SXRayArray& axis = spectrum.Axis;
    const std::size_t nbChannel = std::min(static_cast<std::size_t>(std::max(axis.NbBin, 0)), axis.Centre.size());
    // The State 0 background broadens into State 2 and the State 1 background into State 3.
    // LineNoEfficiency goes into State 2 and Line, which already carries the efficiency, into
    // State 3. States 2 and 3 are only added to, so they must start at 0.
    for (SXRaySpectrumTypePhoton* photon : {&spectrum.Generated, &spectrum.Emitted}) {
        for (std::size_t k = 0; k < nbChannel; ++k) {
            if (k < photon->State[0].Background.size())
                ConvolveChannels(axis.Centre[k], photon->State[0].Background[k], axis, photon->State[2]);
            if (k < photon->State[1].Background.size())
                ConvolveChannels(axis.Centre[k], photon->State[1].Background[k], axis, photon->State[3]);
        }
        const std::size_t nbLine = std::min(photon->Line.size(), photon->LineNoEfficiency.size());
        for (std::size_t u = 0; u < nbLine; ++u) {
            SXRaySpectrumLine& noEfficiency = photon->LineNoEfficiency[u];
            ConvolveLines(noEfficiency.Energy, noEfficiency.Intensity, axis, photon->State[2], noEfficiency);
            SXRaySpectrumLine& line = photon->Line[u];
            ConvolveLines(line.Energy, line.Intensity, axis, photon->State[3], line);
        }
    }
}

void CXRaySpectrum::ComputeTotals(SXRaySpectrum& spectrum) const
{
    const SXRayArray& axis = spectrum.Axis;
    const double w = axis.Step;
    const std::size_t nbChannel = std::min(static_cast<std::size_t>(std::max(axis.NbBin, 0)), axis.Centre.size());
    // A channel holds the photons that fall into it, so the sums over the
    // channels are numbers of photons.
    for (SXRaySpectrumTypePhoton* photon : {&spectrum.Generated, &spectrum.Emitted}) {
        // All four states get Total = Background + Characteristic. The sums are added with +=, so
        // they must start at 0 and this runs once.
        for (int s = 0; s < 4; ++s) {
            SXRaySpectrumTypeDetector& state = photon->State[static_cast<std::size_t>(s)];
            const std::size_t n =
                std::min({nbChannel, state.Total.size(), state.Background.size(), state.Characteristic.size()});
            for (std::size_t k = 0; k < n; ++k) {
                state.Total[k] = state.Background[k] + state.Characteristic[k];
                state.TotalSum += state.Total[k];
                state.BackgroundSum += state.Background[k];
                state.CharacteristicSum += state.Characteristic[k];
            }
        }
    }

    // Per electron, per steradian and per eV; left at 0 without a charge factor.
    const SXRaySpectrumTypeDetector& detected = spectrum.Emitted.State[3];
    SXRaySpectrumTypeDetector& perElectron = spectrum.Emitted.State[4];
    // Example: 1000 photons in a 10 eV channel become 100 times the charge factor. That factor is
    // e / (current x time), further divided by the solid angle once SetSolidAngle has run.
    if (m_hasChargeFactor && w != 0.0) {
        // Each value times the charge factor, then divided by the channel
        // width; the sums, per electron and per steradian, are not per eV.
        const double factor = m_chargeFactor;
        const std::size_t n = std::min({nbChannel, detected.Total.size(), perElectron.Total.size(),
                                        perElectron.Background.size(), perElectron.Characteristic.size()});
        for (std::size_t k = 0; k < n; ++k) {
            perElectron.Total[k] = detected.Total[k] * factor / w;
            perElectron.Background[k] = detected.Background[k] * factor / w;
            perElectron.Characteristic[k] = detected.Characteristic[k] * factor / w;
        }
        perElectron.TotalSum = detected.TotalSum * factor;
        perElectron.BackgroundSum = detected.BackgroundSum * factor;
        perElectron.CharacteristicSum = detected.CharacteristicSum * factor;
    }

    // Window spectra, areas and peak-to-background ratios of every broadened
    // line.
    for (SXRaySpectrumTypePhoton* photon : {&spectrum.Generated, &spectrum.Emitted}) {
        // Line windows read the broadened states: Line reads State 3 and LineNoEfficiency reads
        // State 2, matching where ConvolveSpectrum put them.
        for (SXRaySpectrumLine& line : photon->Line)
            ComputeLineTotals(line, photon->State[3], axis, nbChannel);
        for (SXRaySpectrumLine& line : photon->LineNoEfficiency)
            ComputeLineTotals(line, photon->State[2], axis, nbChannel);
    }
}

// A line whose window arrays exist (channel 0 included): its window spectra
// from the source state, its areas (sums of the window's channels, numbers of
// photons like the channels) and its peak-to-background ratio.
void CXRaySpectrum::ComputeLineTotals(SXRaySpectrumLine& line, const SXRaySpectrumTypeDetector& source,
                                      const SXRayArray& axis, std::size_t nbChannel)
{
    // A line that was never broadened has no window and is skipped.
    if (line.WindowCharacteristic.empty())
        return;
    // WindowTotal and WindowBackground take the whole state, including continuum and other lines,
    // while WindowCharacteristic holds this line alone. The areas add onto their fields, so they
    // must start at 0. The loop stops at the last channel of the axis.
    for (int j = line.Indice.First; j <= line.Indice.Last; ++j) {
        const std::size_t m = static_cast<std::size_t>(j - line.Indice.First);
        const std::size_t c = static_cast<std::size_t>(j);
        if (m >= line.WindowCharacteristic.size() || c >= nbChannel)
            break;
        line.WindowEnergy[m] = axis.Centre[c];
        line.WindowTotal[m] = c < source.Total.size() ? source.Total[c] : 0.0;
        line.WindowBackground[m] = c < source.Background.size() ? source.Background[c] : 0.0;
        line.TotalArea += line.WindowTotal[m];
        line.BackgroundArea += line.WindowBackground[m];
        line.PeakArea += line.WindowCharacteristic[m];
    }
    // With no background in the window, the ratio keeps its previous value.
    if (line.BackgroundArea != 0.0)
        line.PeakToBackground = line.PeakArea / line.BackgroundArea;
}
