#pragma once

#include "options/COptionTable.h"
#include "options/SElement.h"
#include "options/SOptionSpecimen.h"
#include "options/SRegion.h"
#include "options/SSettingKey.h"

#include <cstdint>
#include <string>
#include <vector>

class CWarningSink;

class CIniFile;
class COptionFileReader;

// Option handle of the specimen: its box, its regions and their elements,
// in section "OptionSpecimen" and one section "Region_<n>" per region
// (n from 1) of a configuration file. It also holds the composition
// calculations of the specimen and element dialogs: element look-ups, the
// mean ionisation potential, the Joy-Luo factor, weight and atomic
// fractions, atomic densities and the mean values of a region.
//
// The counts NbRegion and NbElement are kept beside their lists: the
// setters of the counts and AddRegion, RemoveRegion, AddElement,
// RemoveElement each change one side only, and their callers pair them.
// No accessor converts, rounds or clamps.
class COptionSpecimenHandle
{
public:
    // Counts a configuration file may hold.
    static constexpr std::int32_t kMaxRegions = 1000;
    static constexpr std::int32_t kMaxElements = 100;

    // The numbers of the sections, each row with its default, the range the
    // handle documents and the range a file may hold, in file order: the
    // section "OptionSpecimen"; a section "Region_<n>" (its label, a text,
    // stands between the box and "Indice"); the keys of element m of a
    // region, each row's key a prefix followed by m (its symbol and name,
    // texts, come first).
    static const COptionTable<SOptionSpecimen>& Table();
    static const COptionTable<SRegion>& RegionTable();
    static const COptionTable<SElement>& ElementTable();
    // "Region_" and n + 1; a prefix followed by m + 1.
    static std::string RegionSection(int region);
    static std::string ElementKey(const char* prefix, int element);

    // The keys that ini does not hold, or holds empty, so that the reader
    // gave them their defaults, into absent: those of the section
    // "OptionSpecimen" and of each region's section, and of each element
    // the rows the run derives (EOptionRole::Derived) and its Z_n, and its
    // Symbol_n and Name_n where ini does not hold them at all (a text held
    // empty is the file's): the reader takes those three from one another
    // (FillMissingElementData).
    static void NoteKeysNotIn(const CIniFile& ini, const SOptionSpecimen& specimen,
                              std::vector<SSettingKey>& absent);
    // Each derived value of a region or an element that still stands as the
    // reader filled it in (FilledByReader) set to the value the run derives
    // (RunRegion), where that is a finite number: what the program writes
    // in place of a default that the file it read did not give.
    static void DeriveValuesFilledIn(SOptionSpecimen& specimen, const std::vector<SSettingKey>& notInFile);

    // A value of a specimen outside the range a file may hold.
    struct SOutsideFileLimits {
        std::string section;        // "OptionSpecimen" or "Region_<n>"
        std::string key;            // the key in that section: "NbRegion", "Density_2"
        const char* row = nullptr;  // the key of the table row: "Density_"
        int region = -1;            // from 0; -1 for the specimen's own keys
        int element = -1;           // from 0; -1 outside an element
        double lowest = 0.0;        // the range a file may hold
        double highest = 0.0;
        std::string description;  // "Density_2 = -8.96 is not within 0 to ..."

        explicit operator bool() const { return row != nullptr; }
    };
    // The first value not a finite number within the range a file may hold,
    // in the order of a configuration file; every region and element of the
    // lists is looked at. A region alone is looked at as region index.
    static SOutsideFileLimits FindOutsideFileLimits(const SOptionSpecimen& specimen);
    static SOutsideFileLimits FindOutsideFileLimits(const SRegion& region, int index);
    // The numbers of a specimen read from a file written with the given
    // significant digits: one that the writing carried past a limit of its
    // file range is read as that limit.
    static void ReadAsLimits(SOptionSpecimen& specimen, int digits);

    COptionSpecimenHandle();

    // Value copy := the default specimen, its oxygen element with the atomic
    // density computed from the composition.
    bool ResetToDefault();
    bool SetOption(const SOptionSpecimen& option);
    bool GetOption(SOptionSpecimen& option) const;
    // Copies the specimen fields and NbRegion regions; the region doubles
    // without a key come out 0. Entries missing from a list that is shorter
    // than its count come out as record defaults.
    bool CopyOption(const SOptionSpecimen& source, SOptionSpecimen& destination) const;
    void CopyRegion(const SRegion& source, SRegion& destination) const;
    void CopyElement(const SElement& source, SElement& destination) const;
    // Fills a region from the default region and computes its atomic densities.
    void GetDefaultRegion(SRegion& destination) const;
    // Every field of the default element except AtomicDensity.
    void GetDefaultElement(SElement& destination) const;
    void SetElement(int region, int element, const SElement& source);
    void GetElement(int region, int element, SElement& destination) const;
    // Appends a copy of the default region (NbRegion unchanged).
    void AddRegion();
    // Removes the last region, if any (NbRegion unchanged).
    void RemoveRegion();
    void AddElement(int region);
    void RemoveElement(int region);

    // Reads the specimen sections. A value that cannot be read or lies
    // outside the range a file may hold (the tables), or a region from which
    // the run would derive a number that is not finite
    // (FindRunCompositionFault, but for a region without matter), raises
    // COptionFileError naming the file, section and key. An element without
    // its "AtomicDensity_" key, or whose key does not hold a number, gets its
    // atomic density computed from the region's composition, as the run
    // computes it; a key that holds no number is warned of into the sink when
    // one is given (named by the path given; from the file read, without its
    // name and with the section and key it is about, for the caller to name
    // it), as is a number that may mean another number than it reads as
    // (COptionFileReader). A missing key is no fault: the run derives it.
    // The Z, symbol, name and data that a file leaves out of an element are
    // filled in as the element dialog fills them, warned of into warnings
    // (FillMissingElementData); a region's label it leaves out is its
    // elements' symbols, as the dialog writes it.
    bool ReadOptionFile(const std::string& path, CWarningSink* warnings = nullptr);
    void ReadOptionFile(const CIniFile& ini, std::vector<SReadWarning>* warnings = nullptr);
    // Writes the specimen section and the shorter of NbRegion and the region
    // list into the file's text. What a longer list left there goes: the
    // sections "Region_<n>" past the regions written (up to kMaxRegions) and,
    // in each region written, the element keys past its elements (up to
    // kMaxElements). Other keys of these sections stay.
    bool WriteOptionFile(const std::string& path) const;
    void WriteOptionFile(CIniFile& ini) const;

    // Specimen fields.
    std::int8_t GetDefaultTypeSpecimen() const { return m_default.TypeSpecimen; }
    std::int8_t GetTypeSpecimen() const { return m_option.TypeSpecimen; }
    void SetTypeSpecimen(std::int8_t value) { m_option.TypeSpecimen = value; }
    double GetDefaulthXMinSpecimen() const { return m_default.hXMinSpecimen; }
    double GethXMinSpecimen() const { return m_option.hXMinSpecimen; }
    void SethXMinSpecimen(double value) { m_option.hXMinSpecimen = value; }
    double GetDefaulthXMaxSpecimen() const { return m_default.hXMaxSpecimen; }
    double GethXMaxSpecimen() const { return m_option.hXMaxSpecimen; }
    void SethXMaxSpecimen(double value) { m_option.hXMaxSpecimen = value; }
    double GetDefaulthYMinSpecimen() const { return m_default.hYMinSpecimen; }
    double GethYMinSpecimen() const { return m_option.hYMinSpecimen; }
    void SethYMinSpecimen(double value) { m_option.hYMinSpecimen = value; }
    double GetDefaulthYMaxSpecimen() const { return m_default.hYMaxSpecimen; }
    double GethYMaxSpecimen() const { return m_option.hYMaxSpecimen; }
    void SethYMaxSpecimen(double value) { m_option.hYMaxSpecimen = value; }
    double GetDefaulthZMinSpecimen() const { return m_default.hZMinSpecimen; }
    double GethZMinSpecimen() const { return m_option.hZMinSpecimen; }
    void SethZMinSpecimen(double value) { m_option.hZMinSpecimen = value; }
    double GetDefaulthZMaxSpecimen() const { return m_default.hZMaxSpecimen; }
    double GethZMaxSpecimen() const { return m_option.hZMaxSpecimen; }
    void SethZMaxSpecimen(double value) { m_option.hZMaxSpecimen = value; }
    std::int32_t GetDefaultNbRegion() const { return m_default.NbRegion; }
    std::int32_t GetNbRegion() const { return m_option.NbRegion; }
    // Does not resize the region list (AddRegion, RemoveRegion).
    void SetNbRegion(std::int32_t value) { m_option.NbRegion = value; }
    bool GetDefaultUserDefinedDensity() const { return m_default.UserDefinedDensity; }
    bool GetUserDefinedDensity() const { return m_option.UserDefinedDensity; }
    void SetUserDefinedDensity(bool value) { m_option.UserDefinedDensity = value; }

    // Region fields; the region index counts from 0.
    double GetDefaulthXMinRegion() const { return m_defaultRegion.hXMinRegion; }
    double GethXMinRegion(int region) const { return Region(region).hXMinRegion; }
    void SethXMinRegion(int region, double value) { Region(region).hXMinRegion = value; }
    double GetDefaulthXMaxRegion() const { return m_defaultRegion.hXMaxRegion; }
    double GethXMaxRegion(int region) const { return Region(region).hXMaxRegion; }
    void SethXMaxRegion(int region, double value) { Region(region).hXMaxRegion = value; }
    double GetDefaulthYMinRegion() const { return m_defaultRegion.hYMinRegion; }
    double GethYMinRegion(int region) const { return Region(region).hYMinRegion; }
    void SethYMinRegion(int region, double value) { Region(region).hYMinRegion = value; }
    double GetDefaulthYMaxRegion() const { return m_defaultRegion.hYMaxRegion; }
    double GethYMaxRegion(int region) const { return Region(region).hYMaxRegion; }
    void SethYMaxRegion(int region, double value) { Region(region).hYMaxRegion = value; }
    double GetDefaulthZMinRegion() const { return m_defaultRegion.hZMinRegion; }
    double GethZMinRegion(int region) const { return Region(region).hZMinRegion; }
    void SethZMinRegion(int region, double value) { Region(region).hZMinRegion = value; }
    double GetDefaulthZMaxRegion() const { return m_defaultRegion.hZMaxRegion; }
    double GethZMaxRegion(int region) const { return Region(region).hZMaxRegion; }
    void SethZMaxRegion(int region, double value) { Region(region).hZMaxRegion = value; }
    std::string GetDefaultLabel() const { return m_defaultRegion.Label; }
    std::string GetLabel(int region) const { return Region(region).Label; }
    void SetLabel(int region, const std::string& value) { Region(region).Label = value; }
    std::int32_t GetDefaultIndice() const { return m_defaultRegion.Indice; }
    std::int32_t GetDefaultNbElement() const { return m_defaultRegion.NbElement; }
    std::int32_t GetNbElement(int region) const { return Region(region).NbElement; }
    // Does not resize the element list (AddElement, RemoveElement).
    void SetNbElement(int region, std::int32_t value) { Region(region).NbElement = value; }
    double GetDefaultTotalWeightFraction() const { return m_defaultRegion.TotalWeightFraction; }
    double GetTotalWeightFraction(int region) const { return Region(region).TotalWeightFraction; }
    void SetTotalWeightFraction(int region, double value) { Region(region).TotalWeightFraction = value; }
    double GetDefaultTotalAtomicFraction() const { return m_defaultRegion.TotalAtomicFraction; }
    double GetTotalAtomicFraction(int region) const { return Region(region).TotalAtomicFraction; }
    void SetTotalAtomicFraction(int region, double value) { Region(region).TotalAtomicFraction = value; }
    double GetDefaultTotalDensity() const { return m_defaultRegion.TotalDensity; }
    // The mixture density of the region's elements, 4 decimals (not the stored field).
    double GetTotalDensity(int region) const { return ComputeMixtureDensity(Region(region).Element); }
    void SetTotalDensity(int region, double value) { Region(region).TotalDensity = value; }
    double GetDefaultMeanDensity() const { return m_defaultRegion.MeanDensity; }
    double GetMeanDensity(int region) const { return Region(region).MeanDensity; }
    void SetMeanDensity(int region, double value) { Region(region).MeanDensity = value; }
    double GetDefaultMeanZ() const { return m_defaultRegion.MeanZ; }
    double GetMeanZ(int region) const { return Region(region).MeanZ; }
    void SetMeanZ(int region, double value) { Region(region).MeanZ = value; }
    double GetDefaultMeanAtomicMass() const { return m_defaultRegion.MeanAtomicMass; }
    double GetMeanAtomicMass(int region) const { return Region(region).MeanAtomicMass; }
    void SetMeanAtomicMass(int region, double value) { Region(region).MeanAtomicMass = value; }

    // Fields of the default element; elements of the value copy are read and
    // written whole through GetElement and SetElement.
    std::string GetDefaultSymbol() const { return m_defaultElement.Symbol; }
    std::string GetDefaultName() const { return m_defaultElement.Name; }
    std::int32_t GetDefaultZ() const { return m_defaultElement.Z; }
    double GetDefaultWeightFraction() const { return m_defaultElement.WeightFraction; }
    double GetDefaultAtomicFraction() const { return m_defaultElement.AtomicFraction; }
    double GetDefaultDensity() const { return m_defaultElement.Density; }
    double GetDefaultAtomicDensity() const { return m_defaultElement.AtomicDensity; }
    double GetDefaultAtomicMass() const { return m_defaultElement.AtomicMass; }
    double GetDefaultFermiEnergy() const { return m_defaultElement.FermiEnergy; }
    double GetDefaultkFermi() const { return m_defaultElement.kFermi; }
    double GetDefaultPlasmonEenrgy() const { return m_defaultElement.PlasmonEnergy; }
    double GetDefaultJ() const { return m_defaultElement.J; }
    double GetDefaultK() const { return m_defaultElement.K; }

    // Element look-ups; a Z outside a table gives an empty text or 0. A
    // symbol or an English name names its element in any letter case ("FE",
    // "fe", "IRON"): no two of the table differ in case alone. Of a name
    // spelt two ways, either names it ("Aluminium", "Aluminum"); nothing
    // else is guessed ("Fe2+", "SiO2", "Silicone" name none).
    static int FindZBySymbol(const std::string& symbol);
    static int FindZByName(const std::string& name);
    static std::string GetElementSymbol(int Z);
    static std::string GetElementName(int Z);
    static double GetElementDensity(int Z);
    static double GetElementAtomicMass(int Z);
    static double GetElementFermiEnergy(int Z);
    static double GetElementKFermi(int Z);
    static double GetElementPlasmonEnergy(int Z);

    // Mean ionisation potential J in eV, 5 decimals; 0 for Z below 1.
    static double ComputeMeanIonisationPotential(int Z);
    // Joy-Luo factor k, 5 decimals; 0 for Z below 1.
    static double ComputeK(int Z);
    // The element of atomic number Z with its weight fraction and every value
    // the element tables give (symbol, name, density, atomic mass, Fermi and
    // plasmon energies, J and k), as the element editor fills it.
    static SElement MakeTableElement(int Z, double weightFraction);
    static std::string JoinElementSymbols(const std::vector<SElement>& elements);
    // The composition arithmetic of the run (RunComposition): atomic to
    // weight fractions and back, in place, rounding the fractions read and
    // the masses.
    static void ComputeWeightFractions(std::vector<SElement>& elements);
    static void ComputeAtomicFractions(std::vector<SElement>& elements);
    // Atomic densities of every region of the value copy, by the run's rule.
    void ComputeAtomicDensities();
    // Atomic density of each element as the run derives it (RunRegion): the
    // density the run gives the region x normalised w x N_A / A; an element
    // of atomic mass 0 keeps its own.
    static void ComputeRegionAtomicDensities(SRegion& region, bool userDefinedDensity = false);
    // The totals of the fractions; the mixture density 1 / sum(w / rho)
    // (elements of density 0 left out), the mean Z (sum of Z w) and the mean
    // atomic mass (sum of w A), each of the normalised weight fractions when
    // they do not add up to 1: the values the run uses (RunComposition). The
    // first with 4 decimals.
    static double ComputeTotalWeightFraction(const std::vector<SElement>& elements);
    static double ComputeTotalAtomicFraction(const std::vector<SElement>& elements);
    static double ComputeMixtureDensity(const std::vector<SElement>& elements);
    static double ComputeMixtureDensityUnrounded(const std::vector<SElement>& elements);
    static double ComputeMeanZ(const std::vector<SElement>& elements);
    static double ComputeMeanAtomicMass(const std::vector<SElement>& elements);

private:
    // The built-in specimen, region and element.
    void SetDefaults();
    // One [Region_n] section of a configuration file; an element's atomic
    // density the file does not give is computed from the composition,
    // with a warning.
    SRegion ReadRegion(const CIniFile& ini, const std::string& section, std::vector<SReadWarning>* warnings) const;
    // Element m (from 0) of a region's section; problem tells why its
    // atomic density could not be read (then left at 0), or is empty.
    SElement ReadElement(const COptionFileReader& in, const CIniFile& ini, int m, std::string& problem) const;
    // One region into its section, the element keys past its elements removed.
    static void WriteRegion(CIniFile& ini, const std::string& section, const SRegion& region);
    SRegion& Region(int region);
    const SRegion& Region(int region) const;

    SOptionSpecimen m_option;
    SOptionSpecimen m_default;
    SOptionSpecimen m_minimum;
    SOptionSpecimen m_maximum;
    SRegion m_defaultRegion;
    SRegion m_minimumRegion;
    SRegion m_maximumRegion;
    SElement m_defaultElement;
    SElement m_minimumElement;
    SElement m_maximumElement;
};
