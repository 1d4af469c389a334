#include "options/COptionSpecimenHandle.h"

#include "data/ConvertIntToString.h"
#include "data/ElementData.h"
#include "data/PhysicalConstants.h"
#include "data/RoundDecimal.h"
#include "options/COptionFileReader.h"
#include "platform/CIniFile.h"
#include "platform/CWarningSink.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

const std::string kSection = "OptionSpecimen";
const std::string kRegionPrefix = "Region_";

// Keys of the section "OptionSpecimen", in file order.
const char* const kTypeSpecimen = "TypeSpecimen";
const char* const kNbRegion = "NbRegion";
const char* const kUserDefinedDensity = "UserDefinedDensity";

struct DoubleKey {
    const char* name;
    double SRegion::*field;
};

// Region keys in file order; Label, Indice and NbElement stand between the
// box and the totals.
const DoubleKey kRegionBox[] = {
    {"hXMinRegion", &SRegion::hXMinRegion}, {"hXMaxRegion", &SRegion::hXMaxRegion},
    {"hYMinRegion", &SRegion::hYMinRegion}, {"hYMaxRegion", &SRegion::hYMaxRegion},
    {"hZMinRegion", &SRegion::hZMinRegion}, {"hZMaxRegion", &SRegion::hZMaxRegion},
};
const DoubleKey kRegionTotals[] = {
    {"TotalWeightFraction", &SRegion::TotalWeightFraction},
    {"TotalAtomicFraction", &SRegion::TotalAtomicFraction},
    {"TotalDensity", &SRegion::TotalDensity},
    {"MeanDensity", &SRegion::MeanDensity},
    {"MeanZ", &SRegion::MeanZ},
    {"MeanAtomicMass", &SRegion::MeanAtomicMass},
};

struct ElementDoubleKey {
    const char* prefix;
    double SElement::*field;
};

// Element key prefixes in file order after Symbol_, Name_ and Z_. The
// plasmon energy's key is spelt as the files have always spelt it.
const ElementDoubleKey kElementNumbers[] = {
    {"WeightFraction_", &SElement::WeightFraction},
    {"AtomicFraction_", &SElement::AtomicFraction},
    {"Density_", &SElement::Density},
    {"AtomicDensity_", &SElement::AtomicDensity},
    {"AtomicMass_", &SElement::AtomicMass},
    {"FermiEnergy_", &SElement::FermiEnergy},
    {"kFermi_", &SElement::kFermi},
    {"PlasmonEenrgy_", &SElement::PlasmonEnergy},
    {"J_", &SElement::J},
    {"K_", &SElement::K},
};

struct SpecimenDoubleKey {
    const char* name;
    double SOptionSpecimen::*field;
};

// clang-format off
const SpecimenDoubleKey kSpecimenBox[] = {
    {"hXMinSpecimen", &SOptionSpecimen::hXMinSpecimen},
    {"hXMaxSpecimen", &SOptionSpecimen::hXMaxSpecimen},
    {"hYMinSpecimen", &SOptionSpecimen::hYMinSpecimen},
    {"hYMaxSpecimen", &SOptionSpecimen::hYMaxSpecimen},
    {"hZMinSpecimen", &SOptionSpecimen::hZMinSpecimen},
    {"hZMaxSpecimen", &SOptionSpecimen::hZMaxSpecimen},
};
// clang-format on

// A look-up of a per-element table whose logical length is count.
template <typename T>
T Lookup(const std::array<T, ElementCount>& table, int count, int Z, T absent)
{
    if (Z < 1 || Z > count)
        return absent;
    return table[static_cast<size_t>(Z - 1)];
}

} // namespace

COptionSpecimenHandle::COptionSpecimenHandle()
{
    SetDefaults();
    SetLimits();
}

void COptionSpecimenHandle::SetDefaults()
{
    // Oxygen, with the atomic density left at 1 (computed where a region is built).
    m_defaultElement = SElement{"O", "Oxygen", 8, 1.0, 1.0, 1.429, 1.0, 15.994, 1.0, 7e7, 15.0,
                                92.0, 0.7927028};

    SRegion& r = m_defaultRegion;
    r.hXMinRegion = -1e10;
    r.hXMaxRegion = 1e10;
    r.hYMinRegion = -1e10;
    r.hYMaxRegion = 1e10;
    r.hZMinRegion = -2e10;
    r.hZMaxRegion = 0.0;
    r.Label = std::string(1, 'O');
    r.Indice = 1;
    r.NbElement = 1;
    r.TotalWeightFraction = 1.0;
    r.TotalAtomicFraction = 1.0;
    r.TotalDensity = 1.429;
    r.MeanDensity = 1.429;
    r.MeanZ = 8.0;
    r.MeanAtomicMass = 15.994;
    r.Element.push_back(m_defaultElement);

    SOptionSpecimen& s = m_default;
    s.TypeSpecimen = 0;
    s.hXMinSpecimen = -1e10;
    s.hXMaxSpecimen = 1e10;
    s.hYMinSpecimen = -1e10;
    s.hYMaxSpecimen = 1e10;
    s.hZMinSpecimen = -2e10;
    s.hZMaxSpecimen = 0.0;
    s.NbRegion = 1;
    s.UserDefinedDensity = false;
    s.Region.push_back(m_defaultRegion);
}

void COptionSpecimenHandle::SetLimits()
{
    // Limits of what a configuration file may give: the counts within what
    // the program lays out, the atomic numbers within the data tables, the
    // box anywhere, and the composition's numbers not negative.
    const double max = std::numeric_limits<double>::max();
    m_minimum.TypeSpecimen = std::numeric_limits<std::int8_t>::min();
    m_maximum.TypeSpecimen = std::numeric_limits<std::int8_t>::max();
    for (const auto& key : kSpecimenBox) {
        m_minimum.*key.field = -max;
        m_maximum.*key.field = max;
    }
    m_minimum.NbRegion = 1;
    m_maximum.NbRegion = kMaxRegions;
    for (const auto& key : kRegionBox) {
        m_minimumRegion.*key.field = -max;
        m_maximumRegion.*key.field = max;
    }
    m_minimumRegion.Indice = std::numeric_limits<std::int32_t>::min();
    m_maximumRegion.Indice = std::numeric_limits<std::int32_t>::max();
    m_minimumRegion.NbElement = 1;
    m_maximumRegion.NbElement = kMaxElements;
    for (const auto& key : kRegionTotals) {
        m_minimumRegion.*key.field = 0.0;
        m_maximumRegion.*key.field = max;
    }
    m_minimumElement.Z = 1;
    m_maximumElement.Z = MaxAtomicNumberFromFile;
    for (const auto& key : kElementNumbers) {
        m_minimumElement.*key.field = 0.0;
        m_maximumElement.*key.field = max;
    }
}

SRegion& COptionSpecimenHandle::Region(int region)
{
    return m_option.Region.at(static_cast<size_t>(region));
}

const SRegion& COptionSpecimenHandle::Region(int region) const
{
    return m_option.Region.at(static_cast<size_t>(region));
}

bool COptionSpecimenHandle::ResetToDefault()
{
    m_option.TypeSpecimen = m_default.TypeSpecimen;
    for (const auto& key : kSpecimenBox)
        m_option.*key.field = m_default.*key.field;
    m_option.NbRegion = m_default.NbRegion;
    m_option.UserDefinedDensity = m_default.UserDefinedDensity;
    m_option.Region.clear();
    for (std::int32_t i = 0; i < m_default.NbRegion; ++i) {
        SRegion region;
        GetDefaultRegion(region);
        m_option.Region.push_back(std::move(region));
    }
    return false;
}

bool COptionSpecimenHandle::SetOption(const SOptionSpecimen& option) { return CopyOption(option, m_option); }
bool COptionSpecimenHandle::GetOption(SOptionSpecimen& option) const { return CopyOption(m_option, option); }

bool COptionSpecimenHandle::CopyOption(const SOptionSpecimen& source, SOptionSpecimen& destination) const
{
    if (&source == &destination)
        return false;
    destination.TypeSpecimen = source.TypeSpecimen;
    for (const auto& key : kSpecimenBox)
        destination.*key.field = source.*key.field;
    destination.NbRegion = source.NbRegion;
    destination.UserDefinedDensity = source.UserDefinedDensity;
    destination.Region.clear();
    for (std::int32_t i = 0; i < source.NbRegion; ++i) {
        SRegion region;
        if (static_cast<size_t>(i) < source.Region.size())
            CopyRegion(source.Region[static_cast<size_t>(i)], region);
        destination.Region.push_back(std::move(region));
    }
    return false;
}

void COptionSpecimenHandle::CopyRegion(const SRegion& source, SRegion& destination) const
{
    if (&source == &destination)
        return;
    for (const auto& key : kRegionBox)
        destination.*key.field = source.*key.field;
    destination.Label = source.Label;
    destination.Indice = source.Indice;
    destination.NbElement = source.NbElement;
    for (const auto& key : kRegionTotals)
        destination.*key.field = source.*key.field;
    destination.Element.clear();
    for (std::int32_t m = 0; m < source.NbElement; ++m) {
        SElement element;
        if (static_cast<size_t>(m) < source.Element.size())
            CopyElement(source.Element[static_cast<size_t>(m)], element);
        destination.Element.push_back(std::move(element));
    }
}

void COptionSpecimenHandle::CopyElement(const SElement& source, SElement& destination) const
{
    destination = source;
}

void COptionSpecimenHandle::GetDefaultRegion(SRegion& destination) const
{
    for (const auto& key : kRegionBox)
        destination.*key.field = m_defaultRegion.*key.field;
    destination.Label = m_defaultRegion.Label;
    destination.Indice = m_defaultRegion.Indice;
    destination.NbElement = m_defaultRegion.NbElement;
    for (const auto& key : kRegionTotals)
        destination.*key.field = m_defaultRegion.*key.field;
    destination.Element.clear();
    for (std::int32_t m = 0; m < m_defaultRegion.NbElement; ++m) {
        SElement element;
        GetDefaultElement(element);
        destination.Element.push_back(std::move(element));
    }
    ComputeRegionAtomicDensities(destination);
}

void COptionSpecimenHandle::GetDefaultElement(SElement& destination) const
{
    const double atomicDensity = destination.AtomicDensity;
    destination = m_defaultElement;
    destination.AtomicDensity = atomicDensity;
}

void COptionSpecimenHandle::SetElement(int region, int element, const SElement& source)
{
    CopyElement(source, Region(region).Element.at(static_cast<size_t>(element)));
}

void COptionSpecimenHandle::GetElement(int region, int element, SElement& destination) const
{
    CopyElement(Region(region).Element.at(static_cast<size_t>(element)), destination);
}

void COptionSpecimenHandle::AddRegion()
{
    m_option.Region.push_back(m_defaultRegion);
}

void COptionSpecimenHandle::RemoveRegion()
{
    if (!m_option.Region.empty())
        m_option.Region.pop_back();
}

void COptionSpecimenHandle::AddElement(int region)
{
    Region(region).Element.push_back(m_defaultElement);
}

void COptionSpecimenHandle::RemoveElement(int region)
{
    std::vector<SElement>& elements = Region(region).Element;
    if (!elements.empty())
        elements.pop_back();
}

bool COptionSpecimenHandle::ReadOptionFile(const std::string& path, CWarningSink* warnings)
{
    const CIniFile ini(path);
    ReadOptionFile(ini, warnings);
    return false;
}

void COptionSpecimenHandle::ReadOptionFile(const CIniFile& ini, CWarningSink* warnings)
{
    const COptionFileReader r(ini, kSection);
    SetTypeSpecimen(static_cast<std::int8_t>(r.Integer(kTypeSpecimen, GetDefaultTypeSpecimen(),
                                                       m_minimum.TypeSpecimen, m_maximum.TypeSpecimen)));
    for (const auto& key : kSpecimenBox)
        m_option.*key.field = r.Float(key.name, m_default.*key.field, m_minimum.*key.field,
                                     m_maximum.*key.field);
    const std::int32_t regions =
        r.Integer(kNbRegion, GetDefaultNbRegion(), m_minimum.NbRegion, m_maximum.NbRegion);
    SetNbRegion(regions);
    SetUserDefinedDensity(r.Bool(kUserDefinedDensity, GetDefaultUserDefinedDensity()));

    m_option.Region.clear();
    for (std::int32_t i = 0; i < regions; ++i)
        m_option.Region.push_back(ReadRegion(ini, kRegionPrefix + ConvertIntToString(i + 1), warnings));
}

SRegion COptionSpecimenHandle::ReadRegion(const CIniFile& ini, const std::string& section,
                                          CWarningSink* warnings) const
{
    const COptionFileReader in(ini, section);
    const SRegion& d = m_defaultRegion;
    const SRegion& lo = m_minimumRegion;
    const SRegion& hi = m_maximumRegion;
    SRegion region;
    for (const auto& key : kRegionBox)
        region.*key.field = in.Float(key.name, d.*key.field, lo.*key.field, hi.*key.field);
    region.Label = in.String("Label", d.Label);
    region.Indice = in.Integer("Indice", d.Indice, lo.Indice, hi.Indice);
    region.NbElement = in.Integer("NbElement", d.NbElement, lo.NbElement, hi.NbElement);
    for (const auto& key : kRegionTotals)
        region.*key.field = in.Float(key.name, d.*key.field, lo.*key.field, hi.*key.field);

    // Elements whose atomic density the file does not give (the key is
    // missing or its text is not a number), with the reason.
    std::vector<std::pair<size_t, const char*>> missingDensity;
    for (std::int32_t m = 0; m < region.NbElement; ++m) {
        const char* problem = nullptr;
        region.Element.push_back(ReadElement(in, ini, section, m, problem));
        if (problem)
            missingDensity.emplace_back(static_cast<size_t>(m), problem);
    }
    if (missingDensity.empty())
        return region;

    // Computed from the composition rather than taken as a meaningless
    // default; the energy loss weighs the elements by it.
    SRegion computed = region;
    ComputeRegionAtomicDensities(computed);
    for (const auto& [m, problem] : missingDensity) {
        region.Element[m].AtomicDensity = computed.Element[m].AtomicDensity;
        if (warnings)
            warnings->Add(ini.FileName() + ": section [" + section + "], key AtomicDensity_" +
                          ConvertIntToString(static_cast<int>(m + 1)) + " " + problem +
                          ": the atomic density is computed from the composition (" +
                          CIniFile::FormatFloat(region.Element[m].AtomicDensity) + " atoms/cm3).");
    }
    return region;
}

SElement COptionSpecimenHandle::ReadElement(const COptionFileReader& in, const CIniFile& ini,
                                            const std::string& section, int m,
                                            const char*& problem) const
{
    const std::string number = ConvertIntToString(m + 1);
    const SElement& de = m_defaultElement;
    const SElement& dlo = m_minimumElement;
    const SElement& dhi = m_maximumElement;
    SElement element;
    element.Symbol = in.String("Symbol_" + number, de.Symbol);
    element.Name = in.String("Name_" + number, de.Name);
    element.Z = in.Integer("Z_" + number, de.Z, dlo.Z, dhi.Z);
    for (const auto& key : kElementNumbers)
        if (key.field != &SElement::AtomicDensity)
            element.*key.field = in.Float(key.prefix + number, de.*key.field, dlo.*key.field,
                                          dhi.*key.field);
    const std::string densityKey = "AtomicDensity_" + number;
    problem = nullptr;
    if (!ini.ValueExists(section, densityKey))
        problem = "is missing";
    else if (!CIniFile::ParseFloat(in.String(densityKey, ""), element.AtomicDensity))
        problem = "is not a number";
    else
        in.CheckLimits(densityKey, element.AtomicDensity, dlo.AtomicDensity, dhi.AtomicDensity);
    if (problem)
        element.AtomicDensity = 0.0;
    return element;
}

bool COptionSpecimenHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    WriteOptionFile(ini);
    ini.UpdateFile();
    return false;
}

void COptionSpecimenHandle::WriteOptionFile(CIniFile& ini) const
{
    ini.WriteInteger(kSection, kTypeSpecimen, m_option.TypeSpecimen);
    for (const auto& key : kSpecimenBox)
        ini.WriteFloat(kSection, key.name, m_option.*key.field);
    ini.WriteInteger(kSection, kNbRegion, m_option.NbRegion);
    ini.WriteBool(kSection, kUserDefinedDensity, m_option.UserDefinedDensity);

    const std::int64_t regions =
        std::min<std::int64_t>(m_option.NbRegion, static_cast<std::int64_t>(m_option.Region.size()));
    for (std::int64_t i = 0; i < regions; ++i) {
        const SRegion& region = m_option.Region[static_cast<size_t>(i)];
        const std::string section = kRegionPrefix + ConvertIntToString(static_cast<int>(i + 1));
        for (const auto& key : kRegionBox)
            ini.WriteFloat(section, key.name, region.*key.field);
        ini.WriteString(section, "Label", region.Label);
        ini.WriteInteger(section, "Indice", region.Indice);
        ini.WriteInteger(section, "NbElement", region.NbElement);
        for (const auto& key : kRegionTotals)
            ini.WriteFloat(section, key.name, region.*key.field);
        const std::int64_t elements =
            std::min<std::int64_t>(region.NbElement, static_cast<std::int64_t>(region.Element.size()));
        for (std::int64_t m = 0; m < elements; ++m) {
            const SElement& element = region.Element[static_cast<size_t>(m)];
            const std::string number = ConvertIntToString(static_cast<int>(m + 1));
            ini.WriteString(section, "Symbol_" + number, element.Symbol);
            ini.WriteString(section, "Name_" + number, element.Name);
            ini.WriteInteger(section, "Z_" + number, element.Z);
            for (const auto& key : kElementNumbers)
                ini.WriteFloat(section, key.prefix + number, element.*key.field);
        }
    }
}

std::string COptionSpecimenHandle::FindNumberOutOfLimits(const SOptionSpecimen& specimen) const
{
    const auto outside = [](double value, double minimum, double maximum) {
        return !(std::isfinite(value) && value >= minimum && value <= maximum);
    };
    const auto where = [](const std::string& section, const std::string& key, double value) {
        return section + ", " + key + " = " + CIniFile::FormatFloat(value);
    };
    for (const auto& key : kSpecimenBox)
        if (outside(specimen.*key.field, m_minimum.*key.field, m_maximum.*key.field))
            return where(kSection, key.name, specimen.*key.field);
    for (size_t i = 0; i < specimen.Region.size(); ++i) {
        const SRegion& region = specimen.Region[i];
        const std::string section = kRegionPrefix + ConvertIntToString(static_cast<int>(i + 1));
        for (const auto& key : kRegionBox)
            if (outside(region.*key.field, m_minimumRegion.*key.field, m_maximumRegion.*key.field))
                return where(section, key.name, region.*key.field);
        for (const auto& key : kRegionTotals)
            if (outside(region.*key.field, m_minimumRegion.*key.field, m_maximumRegion.*key.field))
                return where(section, key.name, region.*key.field);
        for (size_t m = 0; m < region.Element.size(); ++m)
            for (const auto& key : kElementNumbers) {
                const double value = region.Element[m].*key.field;
                if (outside(value, m_minimumElement.*key.field, m_maximumElement.*key.field))
                    return where(section, key.prefix + ConvertIntToString(static_cast<int>(m + 1)), value);
            }
    }
    return {};
}

int COptionSpecimenHandle::FindZBySymbol(const std::string& symbol)
{
    for (int z = 1; z <= ElementSymbolCount; ++z)
        if (ElementSymbols[static_cast<size_t>(z - 1)] == symbol)
            return z;
    return 0;
}

int COptionSpecimenHandle::FindZByName(const std::string& name)
{
    for (int z = 1; z <= ElementNameCount; ++z)
        if (ElementNames[static_cast<size_t>(z - 1)] == name)
            return z;
    return 0;
}

std::string COptionSpecimenHandle::GetElementSymbol(int Z)
{
    return std::string(Lookup(ElementSymbols, ElementSymbolCount, Z, std::string_view()));
}

std::string COptionSpecimenHandle::GetElementName(int Z)
{
    return std::string(Lookup(ElementNames, ElementNameCount, Z, std::string_view()));
}

double COptionSpecimenHandle::GetElementDensity(int Z) { return Lookup(ElementDensity, ElementDensityCount, Z, 0.0); }
double COptionSpecimenHandle::GetElementAtomicMass(int Z) { return Lookup(ElementAtomicMass, ElementAtomicMassCount, Z, 0.0); }
double COptionSpecimenHandle::GetElementFermiEnergy(int Z) { return Lookup(ElementFermiEnergy, ElementFermiCount, Z, 0.0); }
double COptionSpecimenHandle::GetElementKFermi(int Z) { return Lookup(ElementKFermi, ElementFermiCount, Z, 0.0); }
double COptionSpecimenHandle::GetElementPlasmonEnergy(int Z) { return Lookup(ElementPlasmonEnergy, ElementFermiCount, Z, 0.0); }

double COptionSpecimenHandle::ComputeMeanIonisationPotential(int Z)
{
    if (Z < 1)
        return 0.0;
    // Berger and Seltzer, NASA SP-3012 (1964), above aluminium.
    const double j = Z <= 13 ? 11.5 * Z : 9.76 * Z + 58.8 / std::pow(static_cast<double>(Z), 0.19);
    return RoundDecimal(j, 5);
}

double COptionSpecimenHandle::ComputeK(int Z)
{
    if (Z < 1)
        return 0.0;
    // Joy and Luo, Scanning 11 (1989) 176.
    return RoundDecimal(0.734 * std::pow(static_cast<double>(Z), 0.037), 5);
}

SElement COptionSpecimenHandle::MakeTableElement(int Z, double weightFraction)
{
    SElement e;
    e.Z = Z;
    e.Symbol = GetElementSymbol(Z);
    e.Name = GetElementName(Z);
    e.WeightFraction = weightFraction;
    e.Density = GetElementDensity(Z);
    e.AtomicMass = GetElementAtomicMass(Z);
    e.FermiEnergy = GetElementFermiEnergy(Z);
    e.kFermi = GetElementKFermi(Z);
    e.PlasmonEnergy = GetElementPlasmonEnergy(Z);
    e.J = ComputeMeanIonisationPotential(Z);
    e.K = ComputeK(Z);
    return e;
}

std::string COptionSpecimenHandle::JoinElementSymbols(const std::vector<SElement>& elements)
{
    std::string joined;
    for (const SElement& e : elements)
        joined += e.Symbol;
    return joined;
}

void COptionSpecimenHandle::ComputeWeightFractions(std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (SElement& e : elements) {
        e.AtomicFraction = RoundDecimal(e.AtomicFraction, 5);
        e.AtomicMass = RoundDecimal(e.AtomicMass, 5);
        sum += e.AtomicFraction * e.AtomicMass;
    }
    sum = RoundDecimal(sum, 5);
    for (SElement& e : elements)
        e.WeightFraction = sum != 0.0 ? RoundDecimal(e.AtomicFraction * e.AtomicMass / sum, 5) : 0.0;
}

void COptionSpecimenHandle::ComputeAtomicFractions(std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (SElement& e : elements) {
        e.WeightFraction = RoundDecimal(e.WeightFraction, 5);
        e.AtomicMass = RoundDecimal(e.AtomicMass, 5);
        if (e.AtomicMass != 0.0)
            sum += e.WeightFraction / e.AtomicMass;
    }
    // The sum is rounded before it divides, as the element dialog always
    // did: the fractions need not add up to exactly 1.
    sum = RoundDecimal(sum, 5);
    for (SElement& e : elements) {
        if (sum == 0.0 || e.AtomicMass == 0.0)
            e.AtomicFraction = 0.0;
        else
            e.AtomicFraction = RoundDecimal((e.WeightFraction / sum) / e.AtomicMass, 5);
    }
}

void COptionSpecimenHandle::ComputeAtomicDensities()
{
    for (std::int32_t i = 0; i < m_option.NbRegion && static_cast<size_t>(i) < m_option.Region.size(); ++i)
        ComputeRegionAtomicDensities(m_option.Region[static_cast<size_t>(i)]);
}

void COptionSpecimenHandle::ComputeRegionAtomicDensities(SRegion& region)
{
    const double mixture = ComputeMixtureDensityUnrounded(region.Element);
    for (std::int32_t j = 0; j < region.NbElement && static_cast<size_t>(j) < region.Element.size(); ++j) {
        SElement& e = region.Element[static_cast<size_t>(j)];
        if (e.AtomicMass != 0.0)
            e.AtomicDensity = mixture * e.WeightFraction * PhysicalConstants::AvogadroNumber / e.AtomicMass;
    }
}

double COptionSpecimenHandle::ComputeTotalWeightFraction(const std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (const SElement& e : elements)
        sum += e.WeightFraction;
    return RoundDecimal(sum, 5);
}

double COptionSpecimenHandle::ComputeTotalAtomicFraction(const std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (const SElement& e : elements)
        sum += e.AtomicFraction;
    return RoundDecimal(sum, 5);
}

double COptionSpecimenHandle::ComputeMixtureDensityUnrounded(const std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (const SElement& e : elements)
        if (e.Density != 0.0)
            sum += e.WeightFraction / e.Density;
    return sum != 0.0 ? 1.0 / sum : 0.0;
}

double COptionSpecimenHandle::ComputeMixtureDensity(const std::vector<SElement>& elements)
{
    const double density = ComputeMixtureDensityUnrounded(elements);
    return density != 0.0 ? RoundDecimal(density, 4) : 0.0;
}

double COptionSpecimenHandle::ComputeMeanZ(const std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (const SElement& e : elements)
        sum += e.Z * e.WeightFraction;
    return RoundDecimal(sum, 4);
}

double COptionSpecimenHandle::ComputeMeanAtomicMass(const std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (const SElement& e : elements)
        sum += e.WeightFraction * e.AtomicMass;
    return RoundDecimal(sum, 4);
}
