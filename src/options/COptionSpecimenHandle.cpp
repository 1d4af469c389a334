#include "options/COptionSpecimenHandle.h"

#include "data/ConvertIntToString.h"
#include "data/ElementData.h"
#include "data/PhysicalConstants.h"
#include "data/RoundDecimal.h"
#include "options/COptionFileReader.h"
#include "options/MissingElementData.h"
#include "options/RunComposition.h"
#include "platform/CIniFile.h"
#include "platform/PrintableText.h"
#include "platform/UnreadableNumber.h"
#include "platform/CNameHash.h"
#include "platform/CWarningSink.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace {

const std::string kRegionPrefix = "Region_";
// Texts of the sections, which the tables do not hold: a region's label
// stands between its box and Indice, an element's symbol and name before
// its atomic number.
const char* const kLabel = "Label";
const char* const kLabelBefore = "Indice";
const char* const kSymbolPrefix = "Symbol_";
const char* const kNamePrefix = "Name_";
// The key whose missing or unreadable value is computed from the composition.
const char* const kAtomicDensityPrefix = "AtomicDensity_";
// A density below 0 is refused asking for what a run of the region takes:
// one of 0 is read, but refused where the run weighs by it.
const char* const kDensityAbove0 = "a density above 0";
// Why an atomic density is computed where its key is absent: no warning.
const char* const kMissing = "is missing";

// Every value a table describes, from one record into another.
template <typename Record>
void CopyTableFields(const COptionTable<Record>& table, const Record& source, Record& destination)
{
    for (const auto& f : table.Fields())
        f.set(destination, f.get(source));
}

// A look-up of a per-element table whose logical length is count.
template <typename T>
T Lookup(const std::array<T, ElementCount>& table, int count, int Z, T absent)
{
    if (Z < 1 || Z > count)
        return absent;
    return table[static_cast<size_t>(Z - 1)];
}

}  // namespace

const COptionTable<SOptionSpecimen>& COptionSpecimenHandle::Table()
{
    using F = EOptionForm;
    using S = SOptionSpecimen;
    const double max = std::numeric_limits<double>::max();
    const char* const box = "the Specimen dialog; a walk ends only at the top and the bottom of the box";
    // The box anywhere: only its top and bottom end a walk.
    // clang-format off
    static const COptionTable<S> table("OptionSpecimen", {
        // 0 homogeneous, 1 and 2 layers: the regions' layout in the dialog;
        // the X-ray absorption is that of a plane surface for every code.
        Kept(OptionField<&S::TypeSpecimen>("TypeSpecimen", F::Integer, 0, 0, 2).File(kCodeMin, kCodeMax), "the Specimen dialog's layout of the regions; every code absorbs the X-rays under a plane surface"),
        Kept(OptionField<&S::hXMinSpecimen>("hXMinSpecimen", F::Number, -1e10, -max, max), box),
        Kept(OptionField<&S::hXMaxSpecimen>("hXMaxSpecimen", F::Number, 1e10, -max, max), box),
        Kept(OptionField<&S::hYMinSpecimen>("hYMinSpecimen", F::Number, -1e10, -max, max), box),
        Kept(OptionField<&S::hYMaxSpecimen>("hYMaxSpecimen", F::Number, 1e10, -max, max), box),
        OptionField<&S::hZMinSpecimen>("hZMinSpecimen", F::Number, BulkSpecimenBottom_nm, -max, max),
        OptionField<&S::hZMaxSpecimen>("hZMaxSpecimen", F::Number, 0.0, -max, max),
        // The electrons walk through the first region: without one they
        // would neither scatter nor slow down.
        OptionField<&S::NbRegion>("NbRegion", F::Integer, 1, 1, kMaxRegions),
        // Read by the run: whether each region's MeanDensity is the user's.
        OptionField<&S::UserDefinedDensity>("UserDefinedDensity", F::Switch, 0, 0, 1),
    });
    // clang-format on
    return table;
}

const COptionTable<SRegion>& COptionSpecimenHandle::RegionTable()
{
    using F = EOptionForm;
    using R = SRegion;
    const double max = std::numeric_limits<double>::max();
    const char* const box = "the Specimen dialog and the warning of a single region whose box differs from the "
                            "specimen's; the walk uses the composition of region 1 throughout the specimen";
    // clang-format off
    static const COptionTable<R> table(kRegionPrefix, {
        Kept(OptionField<&R::hXMinRegion>("hXMinRegion", F::Number, -1e10, -max, max), box),
        Kept(OptionField<&R::hXMaxRegion>("hXMaxRegion", F::Number, 1e10, -max, max), box),
        Kept(OptionField<&R::hYMinRegion>("hYMinRegion", F::Number, -1e10, -max, max), box),
        Kept(OptionField<&R::hYMaxRegion>("hYMaxRegion", F::Number, 1e10, -max, max), box),
        Kept(OptionField<&R::hZMinRegion>("hZMinRegion", F::Number, -2e10, -max, max), box),
        Kept(OptionField<&R::hZMaxRegion>("hZMaxRegion", F::Number, 0.0, -max, max), box),
        Kept(OptionField<&R::Indice>("Indice", F::Integer, 1, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()), "the files"),
        // Without an element a region has nothing to scatter on.
        OptionField<&R::NbElement>("NbElement", F::Integer, 1, 1, kMaxElements),
        // The composition values the run derives anew (RunComposition) from
        // the weight fractions and the densities: the totals are kept for the
        // dialogs, any number; the density weighs the walk and the X-ray absorption,
        // the three means give the electron range: not negative.
        Derived(OptionField<&R::TotalWeightFraction>("TotalWeightFraction", F::Number, 1.0, 0.0, max).File(-max, max), "TotalWeightFractionOf: the sum of the stored weight fractions, shown only"),
        Derived(OptionField<&R::TotalAtomicFraction>("TotalAtomicFraction", F::Number, 1.0, 0.0, max).File(-max, max), "TotalAtomicFractionOf the atomic fractions RunRegion derives, shown only"),
        Derived(OptionField<&R::TotalDensity>("TotalDensity", F::Number, 1.429, 0.0, max).File(-max, max), "MixtureDensityOf the normalised weight fractions, 4 decimals: the Specimen dialog writes it and nothing reads it; a value other than the mixture is told only where the run uses the mixture, UserDefinedDensity = 0 (CheckRegionDensities)"),
        Derived(OptionField<&R::MeanDensity>("MeanDensity", F::Number, 1.429, 0.0, max).GiveBelow(kDensityAbove0), "RunDensity: the mixture density of the normalised weight fractions; read as the user's density with UserDefinedDensity = 1"),
        Derived(OptionField<&R::MeanZ>("MeanZ", F::Number, 8.0, 0.0, max), "MeanZOf the normalised weight fractions (RunRegion)"),
        Derived(OptionField<&R::MeanAtomicMass>("MeanAtomicMass", F::Number, 15.994, 0.0, max), "MeanAtomicMassOf the normalised weight fractions (RunRegion)"),
    });
    // clang-format on
    return table;
}

const COptionTable<SElement>& COptionSpecimenHandle::ElementTable()
{
    using F = EOptionForm;
    using E = SElement;
    const double max = std::numeric_limits<double>::max();
    // Key prefixes; the plasmon energy's is spelt as the files have always
    // spelt it. The default element is oxygen, its atomic density left at 1
    // (computed where a region is built).
    // clang-format off
    static const COptionTable<E> table(kRegionPrefix, {
        // The element tables end there.
        OptionField<&E::Z>("Z_", F::Integer, 8, 1, MaxAtomicNumberFromFile),
        // Read by the run: the weight fractions (normalised), the element
        // densities and atomic masses. Derived from them (RunComposition):
        // the atomic fractions (shares of the collisions) and the atomic
        // densities (the density the run uses x w x N_A / A), which weigh
        // the energy loss and the mean free path. Not negative.
        OptionField<&E::WeightFraction>("WeightFraction_", F::Number, 1.0, 0.0, max),
        Derived(OptionField<&E::AtomicFraction>("AtomicFraction_", F::Number, 1.0, 0.0, max), "ConvertToAtomicFractions of the normalised weight fractions (RunRegion)"),
        OptionField<&E::Density>("Density_", F::Number, 1.429, 0.0, max).GiveBelow(kDensityAbove0),
        Derived(OptionField<&E::AtomicDensity>("AtomicDensity_", F::Number, 1.0, 0.0, max), "RunRegion: the density the run uses x normalised w x N_A / A; read as stored for an atomic mass of 0"),
        OptionField<&E::AtomicMass>("AtomicMass_", F::Number, 15.994, 0.0, max),
        // Shown, never used by a run: any number.
        Kept(OptionField<&E::FermiEnergy>("FermiEnergy_", F::Number, 1.0, 0.0, max).File(-max, max), "the element dialog"),
        Kept(OptionField<&E::kFermi>("kFermi_", F::Number, 7e7, 0.0, max).File(-max, max), "the element dialog"),
        Kept(OptionField<&E::PlasmonEnergy>("PlasmonEenrgy_", F::Number, 15.0, 0.0, max).File(-max, max), "the element dialog"),
        // The energy loss: a negative J or k takes away the loss.
        OptionField<&E::J>("J_", F::Number, 92.0, 0.0, max),
        OptionField<&E::K>("K_", F::Number, 0.7927028, 0.0, max),
    });
    // clang-format on
    return table;
}

COptionSpecimenHandle::COptionSpecimenHandle()
{
    SetDefaults();
    Table().FillLimits(m_minimum, m_maximum);
    RegionTable().FillLimits(m_minimumRegion, m_maximumRegion);
    ElementTable().FillLimits(m_minimumElement, m_maximumElement);
}

void COptionSpecimenHandle::SetDefaults()
{
    ElementTable().FillDefaults(m_defaultElement);
    m_defaultElement.Symbol = "O";
    m_defaultElement.Name = "Oxygen";

    RegionTable().FillDefaults(m_defaultRegion);
    m_defaultRegion.Label = "O";
    m_defaultRegion.Element.assign(static_cast<size_t>(m_defaultRegion.NbElement), m_defaultElement);

    Table().FillDefaults(m_default);
    m_default.Region.assign(static_cast<size_t>(m_default.NbRegion), m_defaultRegion);
}

SRegion& COptionSpecimenHandle::Region(int region) { return m_option.Region.at(static_cast<size_t>(region)); }

const SRegion& COptionSpecimenHandle::Region(int region) const
{
    return m_option.Region.at(static_cast<size_t>(region));
}

bool COptionSpecimenHandle::ResetToDefault()
{
    CopyTableFields(Table(), m_default, m_option);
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
    CopyTableFields(Table(), source, destination);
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
    CopyTableFields(RegionTable(), source, destination);
    destination.Label = source.Label;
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
    CopyTableFields(RegionTable(), m_defaultRegion, destination);
    destination.Label = m_defaultRegion.Label;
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

void COptionSpecimenHandle::AddRegion() { m_option.Region.push_back(m_defaultRegion); }

void COptionSpecimenHandle::RemoveRegion()
{
    if (!m_option.Region.empty())
        m_option.Region.pop_back();
}

void COptionSpecimenHandle::AddElement(int region) { Region(region).Element.push_back(m_defaultElement); }

void COptionSpecimenHandle::RemoveElement(int region)
{
    std::vector<SElement>& elements = Region(region).Element;
    if (!elements.empty())
        elements.pop_back();
}

bool COptionSpecimenHandle::ReadOptionFile(const std::string& path, CWarningSink* warnings)
{
    const CIniFile ini(path);
    std::vector<SReadWarning> read;
    ReadOptionFile(ini, &read);
    if (warnings != nullptr)
        for (const SReadWarning& warning : read)
            warnings->Add(path + ": " + warning.text);
    return false;
}

void COptionSpecimenHandle::ReadOptionFile(const CIniFile& ini, std::vector<SReadWarning>* warnings)
{
    Table().Read(ini, m_option, warnings);
    m_option.Region.clear();
    for (std::int32_t i = 0; i < m_option.NbRegion; ++i) {
        const std::string section = RegionSection(i);
        m_option.Region.push_back(ReadRegion(ini, section, warnings));
        // Numbers no run can derive are refused where they enter; a region
        // without matter is refused where a run would walk through it, when
        // the run starts.
        const auto fault = FindRunCompositionFault(m_option.Region.back(), m_option.UserDefinedDensity);
        if (fault && !fault.noMatter)
            COptionFileReader(ini, section).Fail(fault.key, fault.problem);
    }
}

std::string COptionSpecimenHandle::RegionSection(int region)
{
    return kRegionPrefix + ConvertIntToString(region + 1);
}

std::string COptionSpecimenHandle::ElementKey(const char* prefix, int element)
{
    return prefix + ConvertIntToString(element + 1);
}

SRegion COptionSpecimenHandle::ReadRegion(const CIniFile& ini, const std::string& section,
                                          std::vector<SReadWarning>* warnings) const
{
    const COptionFileReader in(ini, section, warnings);
    SRegion region;
    for (const auto& f : RegionTable().Fields())
        RegionTable().ReadField(in, f, f.key, region);
    region.Label = in.String(kLabel, m_defaultRegion.Label);

    // Elements whose atomic density the file does not give (the key is
    // missing or its text is not a number), with the reason.
    std::vector<std::pair<size_t, std::string>> missingDensity;
    for (std::int32_t m = 0; m < region.NbElement; ++m) {
        std::string problem;
        region.Element.push_back(ReadElement(in, ini, m, problem));
        if (!problem.empty())
            missingDensity.emplace_back(static_cast<size_t>(m), problem);
    }
    FillMissingElementData(ini, {section, m_option.UserDefinedDensity}, region.Element, warnings);
    // A label the file leaves out is its elements' symbols, as the element
    // dialog writes it, not the default region's "O".
    if (ini.SectionExists(section) && !ini.FindValue(section, kLabel))
        region.Label = JoinElementSymbols(region.Element);
    if (missingDensity.empty())
        return region;

    // Computed from the composition rather than taken as a meaningless
    // default; the energy loss weighs the elements by it.
    SRegion computed = region;
    ComputeRegionAtomicDensities(computed, m_option.UserDefinedDensity);
    const auto& row = *ElementTable().Find(kAtomicDensityPrefix);
    for (const auto& [m, problem] : missingDensity) {
        const std::string key = ElementKey(kAtomicDensityPrefix, static_cast<int>(m));
        const double density = computed.Element[m].AtomicDensity;
        const std::string text = CIniFile::FormatFloat(density);
        // What the composition gives must serve a run as a value read does.
        if (ElementTable().IsOutsideFileLimits(row, computed.Element[m]))
            in.Fail(key, problem + ", and the atomic density computed from the composition, " + text
                             + " atoms/cm3, is not a finite number of at least "
                             + CIniFile::FormatFloat(row.fileMinimum));
        region.Element[m].AtomicDensity = density;
        if (warnings && problem != kMissing)
            warnings->push_back({section, key,
                                 "section [" + section + "], key " + key + " " + problem
                                     + ": the atomic density is computed from the composition (" + text
                                     + " atoms/cm3)."});
    }
    return region;
}

SElement COptionSpecimenHandle::ReadElement(const COptionFileReader& in, const CIniFile& ini, int m,
                                            std::string& problem) const
{
    SElement element;
    element.Symbol = in.String(ElementKey(kSymbolPrefix, m), m_defaultElement.Symbol);
    element.Name = in.String(ElementKey(kNamePrefix, m), m_defaultElement.Name);
    problem.clear();
    for (const auto& f : ElementTable().Fields()) {
        const std::string key = ElementKey(f.key, m);
        if (std::string_view(f.key) == kAtomicDensityPrefix) {
            const std::optional<std::string> text = ini.FindValue(in.Section(), key);
            double value = 0.0;
            if (!text)
                problem = kMissing;
            else if (!CIniFile::ParseFloat(*text, value) && *text != CIniFile::FormatFloat(f.fileMaximum))
                problem = "holds \"" + PrintableName(*text) + "\", which " + DescribeUnreadableNumber(*text).problem;
            if (!problem.empty())
                continue;
        }
        ElementTable().ReadField(in, f, key, element);
    }
    return element;
}

namespace {

// Where a section's keys begin in a sorted list of keys; whether it lists any.
bool ListsSection(const std::vector<SSettingKey>& keys, const std::string& section)
{
    const auto at = std::lower_bound(keys.begin(), keys.end(), SSettingKey{section, std::string()});
    return at != keys.end() && at->section == section;
}

std::string SameKey(const char* key) { return key; }

}  // namespace

void COptionSpecimenHandle::NoteKeysNotIn(const CIniFile& ini, const SOptionSpecimen& specimen,
                                          std::vector<SSettingKey>& absent)
{
    Table().NoteKeysNotIn(ini, absent);
    for (std::size_t r = 0; r < specimen.Region.size(); ++r) {
        const std::string section = RegionSection(static_cast<int>(r));
        RegionTable().NoteKeysNotIn(ini, section, SameKey, false, absent);
        for (std::size_t m = 0; m < specimen.Region[r].Element.size(); ++m) {
            const int element = static_cast<int>(m);
            ElementTable().NoteKeysNotIn(
                ini, section, [element](const char* prefix) { return ElementKey(prefix, element); }, true, absent);
            const std::string z = ElementKey("Z_", element);
            const std::optional<std::string> text = ini.FindValue(section, z);
            if (!text || text->empty())
                absent.push_back({section, z});
            // A text held empty is the file's.
            for (const char* prefix : {kSymbolPrefix, kNamePrefix})
                if (!ini.FindValue(section, ElementKey(prefix, element)))
                    absent.push_back({section, ElementKey(prefix, element)});
        }
    }
}

void COptionSpecimenHandle::DeriveValuesFilledIn(SOptionSpecimen& specimen,
                                                 const std::vector<SSettingKey>& notInFile)
{
    for (std::size_t r = 0; r < specimen.Region.size(); ++r) {
        const std::string section = RegionSection(static_cast<int>(r));
        if (!ListsSection(notInFile, section))
            continue;
        SRegion& region = specimen.Region[r];
        const SRegion run = RunRegion(region, specimen.UserDefinedDensity);
        RegionTable().TakeDerivedFilledIn(notInFile, section, SameKey, run, region);
        for (std::size_t m = 0; m < run.Element.size(); ++m)
            ElementTable().TakeDerivedFilledIn(
                notInFile, section, [m](const char* prefix) { return ElementKey(prefix, static_cast<int>(m)); },
                run.Element[m], region.Element[m]);
    }
}

bool COptionSpecimenHandle::WriteOptionFile(const std::string& path) const
{
    CIniFile ini(path);
    WriteOptionFile(ini);
    ini.UpdateFile();
    return false;
}

namespace {

// Whether key names an element of a region past its first count ones: a
// number from count + 1 to kMaxElements as ElementKey writes it, after an
// element key's prefix (any letter case).
bool IsElementKeyPast(std::string_view key, std::int64_t count)
{
    const std::size_t end = key.find_last_not_of("0123456789") + 1;
    if (end == 0 || end == key.size() || key.size() - end > 3 || key[end] == '0')
        return false;
    const int number = std::stoi(std::string(key.substr(end)));
    if (number <= count || number > COptionSpecimenHandle::kMaxElements)
        return false;
    const std::string_view prefix = key.substr(0, end);
    const auto& fields = COptionSpecimenHandle::ElementTable().Fields();
    return CNameHash::SameName(prefix, kSymbolPrefix) || CNameHash::SameName(prefix, kNamePrefix)
           || std::any_of(fields.begin(), fields.end(),
                          [&](const auto& f) { return CNameHash::SameName(prefix, f.key); });
}

// The number n of a region's section "Region_n" as RegionSection names it
// (the prefix in any case, the number without a leading zero); 0 for any
// other section.
int RegionNumberOf(std::string_view section)
{
    if (section.size() <= kRegionPrefix.size()
        || !CNameHash::SameName(section.substr(0, kRegionPrefix.size()), kRegionPrefix))
        return 0;
    const std::string_view digits = section.substr(kRegionPrefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.front() == '0' || error != std::errc() || end != digits.data() + digits.size())
        return 0;
    return number;
}

}  // namespace

void COptionSpecimenHandle::WriteOptionFile(CIniFile& ini) const
{
    Table().Write(ini, m_option);
    const std::int64_t regions =
        std::min<std::int64_t>(m_option.NbRegion, static_cast<std::int64_t>(m_option.Region.size()));
    for (std::int64_t i = 0; i < regions; ++i)
        WriteRegion(ini, RegionSection(static_cast<int>(i)), m_option.Region[static_cast<size_t>(i)]);
    // The regions a longer list of the file's text held go with that list:
    // a count raised by hand must not bring them back. The file's sections
    // are gone through once, not every name a region may have.
    ini.RemoveSections([regions](std::string_view section) {
        const int number = RegionNumberOf(section);
        return number > regions && number <= kMaxRegions;
    });
}

void COptionSpecimenHandle::WriteRegion(CIniFile& ini, const std::string& section, const SRegion& region)
{
    for (const auto& f : RegionTable().Fields()) {
        if (std::string_view(f.key) == kLabelBefore)
            ini.WriteString(section, kLabel, region.Label);
        RegionTable().WriteField(ini, section, f.key, f, region);
    }
    const std::int64_t elements =
        std::min<std::int64_t>(region.NbElement, static_cast<std::int64_t>(region.Element.size()));
    for (std::int64_t m = 0; m < elements; ++m) {
        const SElement& element = region.Element[static_cast<size_t>(m)];
        const int number = static_cast<int>(m);
        ini.WriteString(section, ElementKey(kSymbolPrefix, number), element.Symbol);
        ini.WriteString(section, ElementKey(kNamePrefix, number), element.Name);
        for (const auto& f : ElementTable().Fields())
            ElementTable().WriteField(ini, section, ElementKey(f.key, number), f, element);
    }
    // Likewise the keys of the elements past the list's end.
    ini.RemoveKeys(section, [elements](std::string_view key) { return IsElementKeyPast(key, elements); });
}

namespace {

// The first field of a record outside its file range, into found.
template <typename Record>
bool FindIn(const COptionTable<Record>& table, const Record& record, std::string section, int region, int element,
            COptionSpecimenHandle::SOutsideFileLimits& found)
{
    const auto* f = table.FirstOutOfFileLimits(record);
    if (f == nullptr)
        return false;
    found.section = std::move(section);
    found.key = element < 0 ? std::string(f->key) : COptionSpecimenHandle::ElementKey(f->key, element);
    found.row = f->key;
    found.region = region;
    found.element = element;
    found.lowest = f->fileMinimum;
    found.highest = f->fileMaximum;
    found.description = table.DescribeOutside(found.key, *f, record);
    return true;
}

}  // namespace

COptionSpecimenHandle::SOutsideFileLimits
COptionSpecimenHandle::FindOutsideFileLimits(const SOptionSpecimen& specimen)
{
    SOutsideFileLimits found;
    if (FindIn(Table(), specimen, Table().Section(), -1, -1, found))
        return found;
    for (size_t i = 0; i < specimen.Region.size(); ++i)
        if ((found = FindOutsideFileLimits(specimen.Region[i], static_cast<int>(i))))
            return found;
    return found;
}

COptionSpecimenHandle::SOutsideFileLimits COptionSpecimenHandle::FindOutsideFileLimits(const SRegion& region,
                                                                                       int index)
{
    SOutsideFileLimits found;
    const std::string section = RegionSection(index);
    if (FindIn(RegionTable(), region, section, index, -1, found))
        return found;
    for (size_t m = 0; m < region.Element.size(); ++m)
        if (FindIn(ElementTable(), region.Element[m], section, index, static_cast<int>(m), found))
            return found;
    return found;
}

void COptionSpecimenHandle::ReadAsLimits(SOptionSpecimen& specimen, int digits)
{
    Table().ReadAsLimits(specimen, digits);
    for (SRegion& region : specimen.Region) {
        RegionTable().ReadAsLimits(region, digits);
        for (SElement& element : region.Element)
            ElementTable().ReadAsLimits(element, digits);
    }
}

int COptionSpecimenHandle::FindZBySymbol(const std::string& symbol)
{
    for (int z = 1; z <= ElementSymbolCount; ++z)
        if (CNameHash::SameName(ElementSymbols[static_cast<size_t>(z - 1)], symbol))
            return z;
    return 0;
}

int COptionSpecimenHandle::FindZByName(const std::string& name)
{
    for (int z = 1; z <= ElementNameCount; ++z)
        if (CNameHash::SameName(ElementNames[static_cast<size_t>(z - 1)], name))
            return z;
    for (const SElementSpelling& other : OtherElementSpellings)
        if (CNameHash::SameName(other.name, name))
            return other.Z;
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

double COptionSpecimenHandle::GetElementDensity(int Z)
{
    return Lookup(ElementDensity, ElementDensityCount, Z, 0.0);
}
double COptionSpecimenHandle::GetElementAtomicMass(int Z)
{
    return Lookup(ElementAtomicMass, ElementAtomicMassCount, Z, 0.0);
}
double COptionSpecimenHandle::GetElementFermiEnergy(int Z)
{
    return Lookup(ElementFermiEnergy, ElementFermiCount, Z, 0.0);
}
double COptionSpecimenHandle::GetElementKFermi(int Z) { return Lookup(ElementKFermi, ElementFermiCount, Z, 0.0); }
double COptionSpecimenHandle::GetElementPlasmonEnergy(int Z)
{
    return Lookup(ElementPlasmonEnergy, ElementFermiCount, Z, 0.0);
}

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
    ConvertToWeightFractions(elements);
}

void COptionSpecimenHandle::ComputeAtomicFractions(std::vector<SElement>& elements)
{
    ConvertToAtomicFractions(elements);
}

void COptionSpecimenHandle::ComputeAtomicDensities()
{
    for (std::int32_t i = 0; i < m_option.NbRegion && static_cast<size_t>(i) < m_option.Region.size(); ++i)
        ComputeRegionAtomicDensities(m_option.Region[static_cast<size_t>(i)], m_option.UserDefinedDensity);
}

void COptionSpecimenHandle::ComputeRegionAtomicDensities(SRegion& region, bool userDefinedDensity)
{
    // The values the run derives (RunComposition): normalised fractions and
    // the density the run gives the region.
    const SRegion run = RunRegion(region, userDefinedDensity);
    for (std::size_t j = 0; j < run.Element.size(); ++j) {
        SElement& e = region.Element[j];
        if (e.AtomicMass != 0.0)
            e.AtomicDensity = run.Element[j].AtomicDensity;
    }
}

double COptionSpecimenHandle::ComputeTotalWeightFraction(const std::vector<SElement>& elements)
{
    return TotalWeightFractionOf(elements);
}

double COptionSpecimenHandle::ComputeTotalAtomicFraction(const std::vector<SElement>& elements)
{
    return TotalAtomicFractionOf(elements);
}

double COptionSpecimenHandle::ComputeMixtureDensityUnrounded(const std::vector<SElement>& elements)
{
    return MixtureDensityUnroundedOf(elements);
}

double COptionSpecimenHandle::ComputeMixtureDensity(const std::vector<SElement>& elements)
{
    return MixtureDensityOf(elements);
}

double COptionSpecimenHandle::ComputeMeanZ(const std::vector<SElement>& elements) { return MeanZOf(elements); }

double COptionSpecimenHandle::ComputeMeanAtomicMass(const std::vector<SElement>& elements)
{
    return MeanAtomicMassOf(elements);
}
