/*
 * Handles one run point's general results. The constructor resets the SResultGeneral record,
 * creates the staged folder when SaveFile is set, and stores the Kanaya-Okayama range. AddElectron
 * counts each trajectory, ComputeResults turns the count into a fraction and its error, and
 * WriteFiles writes GenResult.txt. WriteOptionSnapshot must follow CreateResultFolder: it puts
 * Option.kvc into the staged folder and only then gives the folder its counted name, which the
 * record then holds.
 */
#include "results/CResultGeneralHandle.h"

#include "data/ElementData.h"
#include "electron/STrajectory.h"
#include "options/ConfigurationFile.h"
#include "options/DistributionRange.h"
#include "options/SOption.h"
#include "platform/CProgramVersion.h"
#include "platform/SDurationParts.h"
#include "platform/WriteWholeFile.h"
#include "results/CResultFileError.h"
#include "results/CResultFolder.h"
#include "results/SResultGeneral.h"

#include <numbers>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

// Labels are padded to this width, and a tab then separates them from the value.
constexpr std::size_t LabelWidth = 36;

std::string Padded(const std::string& text, std::size_t width)
{
    // Text at or over the width is returned whole and never cut, so a long label pushes its value
    // to the right.
    if (text.size() >= width)
        return text;
    return text + std::string(width - text.size(), ' ');
}

// Numbers in the stream's default form (six significant digits), free of the
// user's locale.
template <typename T>
std::string Number(T value, int precision = 6)
{
    std::ostringstream text;
    // The classic locale keeps "." as the decimal mark under any user locale; the default form
    // writes 1234567.0 as "1.23457e+06".
    text.imbue(std::locale::classic());
    text << std::setprecision(precision) << value;
    return text.str();
}

void PaddedLine(std::ostream& out, const std::string& text) { out << Padded(text, LabelWidth) << '\n'; }

void LabelledLine(std::ostream& out, const std::string& label, const std::string& value)
{
    out << Padded(label, LabelWidth) << '\t' << value << '\n';
}

// Gives null for a null specimen or one without regions; callers then write 0, or use 1 nm for the
// range.
const SRegion* FirstRegion(const SOptionSpecimen* specimen)
{
    if (specimen == nullptr || specimen->Region.empty())
        return nullptr;
    return &specimen->Region.front();
}

// The title, the version, the computation times and the efficiency.
void WriteHeading(std::ostream& out, const std::string& longTime, const std::string& secondsTime, double efficiency)
{
    PaddedLine(out, "General results files");
    out << '\n';
    LabelledLine(out, "Version:", CProgramVersion().GetFileVersion());
    PaddedLine(out, longTime);
    PaddedLine(out, secondsTime);
    out << '\n';
    out << Padded("Efficiency: ", LabelWidth) << Number(efficiency) << '\n';
    out << '\n';
}

// The beam, and the electric field when it is on.
void WriteSimulationParameters(std::ostream& out, const SOptionSimulation& simulation,
                               const SOptionElectricField& electricField)
{
    PaddedLine(out, "Simulation parameter");
    // The beam angles are held in radians; pi/6 is written as 30.
    constexpr double Degrees = 180.0 / std::numbers::pi;
    LabelledLine(out, "Incident energy (eV):", Number(simulation.IncidentEnergy));
    LabelledLine(out, "Diameter (nm):", Number(simulation.BeamDiameter));
    LabelledLine(out, "Init position X (nm):", Number(simulation.PosXInit));
    LabelledLine(out, "Init position Y (nm):", Number(simulation.PosYInit));
    LabelledLine(out, "Number of electron:", std::to_string(simulation.NbElectron));
    LabelledLine(out, "Incident angle (deg):", Number(simulation.BeamTheta * Degrees));
    LabelledLine(out, "Incident phi angle  (deg):", Number(simulation.BeamPhi * Degrees));
    out << '\n';
    // The field lines are written only when ComputeElectricField is on.
    if (!electricField.ComputeElectricField.m_value)
        return;
    LabelledLine(out, "E max  (V/nm): ", Number(electricField.EFieldEMax.m_value));
    out << '\n';
    LabelledLine(out, "Z max  (nm): ", Number(electricField.EFieldZMax.m_value));
    out << '\n';
    LabelledLine(
        out, "Calculation Type: ", std::to_string(static_cast<int>(electricField.EFieldTrajectoryCalculationType)));
    LabelledLine(out, "ZMaxType: ", std::to_string(static_cast<int>(electricField.EFieldZMaxType)));
}

// The first region's means and the fractions of every element.
void WriteSpecimenProperties(std::ostream& out, const SOptionSpecimen& specimen)
{
    const SRegion* first = FirstRegion(&specimen);
    // The means come from the first region only; without a region, 0 is written.
    LabelledLine(out, "Mean density (g/cm^3):", Number(first != nullptr ? first->MeanDensity : 0.0));
    LabelledLine(out, "Mean Z:", Number(first != nullptr ? first->MeanZ : 0.0));
    LabelledLine(out, "Mean MA:", Number(first != nullptr ? first->MeanAtomicMass : 0.0));
    out << '\n';
    PaddedLine(out, "Specimen property");
    LabelledLine(out, "Number of element:", std::to_string(first != nullptr ? first->NbElement : 0));
    out << '\n';
    // Fractions use four significant digits, so 0.123456 is written as "0.1235".
    out << Padded("Element", 8) << Padded("Mass fraction", 20) << Padded("Atomic fraction", 20) << '\n';
    // There is one row for each element of each region, while the count line above gives only the
    // first region's NbElement.
    for (const SRegion& region : specimen.Region)
        for (const SElement& element : region.Element)
            out << Padded(std::to_string(element.Z), 8) << Padded(Number(element.WeightFraction, 4), 20)
                << Padded(Number(element.AtomicFraction, 4), 20) << '\n';
}

}  // namespace

CResultGeneralHandle::CResultGeneralHandle(const SOption& options, SResultGeneral& result,
                                           std::string resultBaseFolder, int configurationIndex,
                                           CResultFolderCounters* counters)
    : m_startTime(CMonotonicClock::Now()),
      m_stopTime(m_startTime),
      m_resultFolder(std::move(resultBaseFolder)),
      m_result(result),
      m_specimen(options.m_specimen[configurationIndex]),
      m_simulation(options.m_simulation[configurationIndex]),
      m_electricField(options.m_electricField[configurationIndex])
{
    // The record is reset before the folder is created, so a throw from CreateResultFolder leaves
    // it holding the base folder and zeros.
    result.m_resultFolder = m_resultFolder;
    result.m_nbElectron = 0;
    result.m_range_nm = 0.0;
    result.m_rangeLateral_nm = 0.0;
    result.m_rangeDepth_nm = 0.0;

    if (options.m_resultGeneral[configurationIndex].SaveFile)
        CreateResultFolder(options, configurationIndex, counters);
    // The record now holds the staged folder's path, base + staging name + "/";
    // WriteOptionSnapshot later replaces it with the counted name.
    result.m_resultFolder = m_resultFolder;

    // All three ranges receive the same value.
    const double range = ComputeKanayaOkayamaRange(&m_simulation, &m_specimen);
    result.m_range_nm = range;
    result.m_rangeLateral_nm = range;
    result.m_rangeDepth_nm = range;
}

void CResultGeneralHandle::AddElectron(const STrajectory& trajectory)
{
    const int n = trajectory.m_lastPoint;
    // The two tests are independent, so one trajectory can count both as backscattered and as
    // transmitted.
    if (trajectory.m_region[n] == 0 && trajectory.m_energy[n] > 50.0)
        m_backscattered += 1.0;
    if (trajectory.m_transmitted)
        ++m_nbTransmitted;
    ++m_nbElectron;
}

void CResultGeneralHandle::ComputeResults()
{
    m_stopTime = CMonotonicClock::Now();
    // With 0 or 1 electron the raw count stays and the error stays 0, so GetBackscattered then
    // returns a count, not a fraction.
    if (m_nbElectron <= 1)
        return;
    const double n = m_nbElectron;
    m_backscattered = m_backscattered / n;
    // The binomial variance p(1-p)/n: 250 of 1000 electrons gives p = 0.25, v = 0.0001875 and an
    // error of about 0.0137. When p is 0 or 1, v is 0 and so is the error.
    const double v = (m_backscattered - m_backscattered * m_backscattered) / n;
    m_backscatteredError = v > 0.0 ? std::sqrt(v) : v;
}

double CResultGeneralHandle::ComputeKanayaOkayamaRange(const SOptionSimulation* simulation,
                                                       const SOptionSpecimen* specimen)
{
    const SRegion* region = FirstRegion(specimen);
    if (region == nullptr)
        return 1.0;
    return DistributionRange_nm(*region, simulation->IncidentEnergy);
}

std::string CResultGeneralHandle::FormatComputationTime(CMonotonicClock::TimePoint start,
                                                        CMonotonicClock::TimePoint stop, bool longForm)
{
    const SDurationParts parts = SDurationParts::FromMilliseconds(CMonotonicClock::MillisecondsBetween(start, stop));
    if (longForm)
        return "Temps de Calcul : " + parts.HoursMinutesSeconds() + ":" + std::to_string(parts.m_milliseconds);
    const std::int64_t seconds = parts.WholeSeconds();
    // Only whole seconds are kept: 12.345 s stores 12, and a run under 1 s stores 0, which then
    // makes the efficiency 0.
    m_computationTime_s = static_cast<double>(seconds);
    char milliseconds[8];
    // "%03d" pads 45 ms to "045", so 12 s and 45 ms is written as "12.045".
    std::snprintf(milliseconds, sizeof milliseconds, "%03d", parts.m_milliseconds);
    return "Temps de Calcul (sec): " + std::to_string(seconds) + "." + milliseconds;
}

void CResultGeneralHandle::WriteFiles(const SOptionSpecimen* specimen, const SOptionSimulation* simulation,
                                      const SOptionElectricField* electricField)
{
    const std::string longTime = FormatComputationTime(m_startTime, m_stopTime, true);
    // The seconds form sets m_computationTime_s, which the efficiency below reads, so this call
    // must come first.
    const std::string secondsTime = FormatComputationTime(m_startTime, m_stopTime, false);
    const std::string path = m_resultFolder + GeneralFileName;

    // The efficiency is 1/(error² × time): an error of 0.01 over 100 s gives 1/(0.0001 × 100) =
    // 100. A zero error or zero whole seconds gives 0.
    const double e = m_backscatteredError * m_backscatteredError * m_computationTime_s;
    m_efficiency = e != 0.0 ? 1.0 / e : 0.0;

    std::string reason;
    const bool written = WriteWholeFile(
        path,
        [&](std::ostream& out) {
            WriteHeading(out, longTime, secondsTime, m_efficiency);
            WriteSimulationParameters(out, *simulation, *electricField);
            WriteSpecimenProperties(out, *specimen);
        },
        reason, EFileKind::Result);
    // A false return fills reason, and the thrown error carries it together with the path.
    if (!written)
        throw CResultFileError(path, reason);
}

void CResultGeneralHandle::WriteFiles() { WriteFiles(&m_specimen, &m_simulation, &m_electricField); }

void CResultGeneralHandle::CreateResultFolder(const SOption& options, int configurationIndex,
                                              CResultFolderCounters* counters)
{
    const OptionsGeneral& general = options.m_general[configurationIndex];
    std::string name;
    // The symbols come from the first region only; a specimen without regions passes an empty list
    // to DefaultName.
    if (general.IsDefaultFileName()) {
        const SOptionSimulation& simulation = options.m_simulation[configurationIndex];
        std::vector<std::string> symbols;
        if (const SRegion* first = FirstRegion(&options.m_specimen[configurationIndex]))
            for (const SElement& element : first->Element)
                symbols.push_back(std::string(ResultFolderSymbol(element.Z)));
        name = CResultFolder::DefaultName(symbols, simulation.IncidentEnergy, simulation.NbElectron);
    } else {
        name = CResultFolder::ConfigurationName(general.GetFileName());
    }
    // The base, the name and the counters are kept because PlaceNumbered must use these same ones
    // once the snapshot is written.
    m_baseFolder = CResultFolder::BaseFolder(m_resultFolder);
    m_folderName = name;
    m_counters = counters;
    m_resultFolder = CResultFolder::CreateStaged(m_baseFolder, m_folderName, m_folder, m_counters);
}

void CResultGeneralHandle::WriteOptionSnapshot(const SOption& options, int configurationIndex)
{
    const std::string path = m_resultFolder + OptionFileName;
    std::string text;
    // The text is formed first, so a format error throws before anything reaches the folder.
    const SConfigurationFileStatus status = FormConfigurationText(path, options, configurationIndex, true, text);
    if (status.m_error)
        throw CResultFileError(path, status.m_message);
    std::string reason;
    // The snapshot is written through the descriptor of the held folder, not by path, so it lands
    // in the folder CreateStaged made even if that path was changed meanwhile.
    if (!WriteWholeFileIn(m_folder.Folder(), OptionFileName, text, reason, EFileKind::Result))
        throw CResultFileError(path, "Unable to write to " + path + ": " + reason);
    // The rename comes only after the whole snapshot is written, so a folder with a counted name
    // always holds one.
    m_resultFolder = CResultFolder::PlaceNumbered(m_baseFolder, m_folderName, m_folder, m_counters);
    m_result.m_resultFolder = m_resultFolder;
}

void CResultGeneralHandle::WriteOptionFile(const std::string& path, const SOption& options, int configurationIndex)
{
    const SConfigurationFileStatus status =
        WriteConfigurationFile(path, options, configurationIndex, EFileKind::Result, true);
    if (status.m_error)
        throw CResultFileError(path, status.m_message);
}
