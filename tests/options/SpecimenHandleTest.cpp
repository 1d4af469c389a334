/*
 * Drives COptionSpecimenHandle through files in a scratch folder. It covers reading with defaults,
 * range refusals and warnings, writing that clears old region sections, and editing the region and
 * element lists in memory. ReadOptionFile fills the handle, GetOption copies the result out, and
 * WriteOptionFile rewrites the specimen sections. The region count and the region list are kept
 * apart: AddRegion and RemoveRegion change the list, SetNbRegion changes the count, and writing
 * and reading follow each in turn.
 */
#include "OptionFileSupport.h"

#include "options/COptionFileError.h"
#include "options/COptionSpecimenHandle.h"
#include "platform/CIniFile.h"
#include "platform/CWarningSink.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(SpecimenHandle, FileWithoutSpecimenGivesTheDefaultRegionWithComputedDensity)
{
    ScratchFolder folder;
    const std::string path = folder.File("none.kvc");
    COptionSpecimenHandle h;
    CWarningSink warnings;
    // Nothing is written to this path, so every key takes its default: one oxygen region.
    h.ReadOptionFile(path, &warnings);
    SOptionSpecimen s;
    h.GetOption(s);
    ASSERT_EQ(s.NbRegion, 1);
    ASSERT_EQ(s.Region.size(), 1u);
    const SRegion& r = s.Region[0];
    EXPECT_EQ(r.Label, "O");
    EXPECT_EQ(r.hXMinRegion, -1e10);
    EXPECT_EQ(r.hZMinRegion, -2e10);
    EXPECT_EQ(r.hZMaxRegion, 0.0);
    ASSERT_EQ(r.Element.size(), 1u);
    EXPECT_EQ(r.Element[0].Symbol, "O");
    EXPECT_DOUBLE_EQ(r.Element[0].AtomicMass, 15.994);
    // The default element's K is 0.7927028, not the 0.7927 that ComputeK gives for Z = 8.
    EXPECT_DOUBLE_EQ(r.Element[0].K, 0.7927028);
    // Computed from the composition, not 1 atom per cm3, as the run
    // computes it: a key the file need not give, told of nowhere.
    EXPECT_NEAR(r.Element[0].AtomicDensity, 5.3805e22, 0.0001e22);
    EXPECT_TRUE(warnings.Empty());
}

TEST(SpecimenHandle, AtomicDensityThatIsNotANumberIsComputedLikeAMissingOne)
{
    ScratchFolder folder;
    const std::string path = folder.File("fe-ni.kvc");
    // Element 1's AtomicDensity is text that does not parse, while element 2's is a number.
    WriteText(path, "[Region_1]\nNbElement=2\n"
                    "Symbol_1=Fe\nName_1=Iron\nZ_1=26\nWeightFraction_1=0.5\nDensity_1=7.86\nAtomicMass_1=55.847\n"
                    "AtomicDensity_1=fast\nJ_1=285.42157\nK_1=0.82804\n"
                    "Symbol_2=Ni\nName_2=Nickel\nZ_2=28\nWeightFraction_2=0.5\nDensity_2=8.9\nAtomicMass_2=58.7\n"
                    "AtomicDensity_2=4.5E22\nJ_2=304.49888\nK_2=0.83031\n");
    COptionSpecimenHandle h;
    CWarningSink warnings;
    h.ReadOptionFile(path, &warnings);
    SOptionSpecimen s;
    h.GetOption(s);
    ASSERT_EQ(s.Region.size(), 1u);
    ASSERT_EQ(s.Region[0].Element.size(), 2u);
    // Mixture density x weight fraction x Avogadro number / atomic mass, not
    // the fallback of 1 atom per cm3.
    const double mixture = 1.0 / (0.5 / 7.86 + 0.5 / 8.9);
    // The mixture density is 1 / (0.5 / 7.86 + 0.5 / 8.9) = 8.34773, so Fe gets 8.34773 * 0.5 *
    // 6.02205e23 / 55.847 = 4.5007e22. The read must use the unrounded mixture density: the
    // four-decimal 8.3477 would miss by far more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(s.Region[0].Element[0].AtomicDensity, mixture * 0.5 * 6.02205e23 / 55.847);
    EXPECT_DOUBLE_EQ(s.Region[0].Element[1].AtomicDensity, 4.5e22);
    // Element 2's 4.5E22 is kept as read, and only the text that is not a number is warned of,
    // once.
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find(
                  "key AtomicDensity_1 holds \"fast\", which is not a number: the atomic density is computed"),
              std::string::npos)
        << warnings.Messages()[0];
}

TEST(SpecimenHandle, CountsAndAtomicNumbersOutOfRangeAreRefused)
{
    ScratchFolder folder;
    const std::string path = folder.File("bad.kvc");
    // Each file must be refused with a COptionFileError that names the file, section and key. The
    // cases are NbRegion outside 1 to 1000, NbElement outside 1 to 100, a Z of 0 or 97, and an
    // atomic density from density 1E300 over atomic mass 1E-300.
    const struct {
        const char* text;
        const char* section;
        const char* key;
    } cases[] = {
        {"[OptionSpecimen]\nNbRegion=0\n", "OptionSpecimen", "NbRegion"},
        {"[OptionSpecimen]\nNbRegion=-2\n", "OptionSpecimen", "NbRegion"},
        {"[OptionSpecimen]\nNbRegion=1001\n", "OptionSpecimen", "NbRegion"},
        {"[Region_1]\nNbElement=0\n", "Region_1", "NbElement"},
        {"[Region_1]\nNbElement=101\n", "Region_1", "NbElement"},
        {"[OptionSpecimen]\nNbRegion=2\n[Region_2]\nNbElement=2\nZ_2=97\n", "Region_2", "Z_2"},
        {"[Region_1]\nZ_1=0\n", "Region_1", "Z_1"},
        // An atomic density computed from a composition that makes it overflow.
        {"[Region_1]\nZ_1=8\nDensity_1=1E300\nAtomicMass_1=1E-300\n", "Region_1", "AtomicDensity_1"},
    };
    for (const auto& c : cases) {
        WriteText(path, c.text);
        COptionSpecimenHandle h;
        try {
            h.ReadOptionFile(path);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const COptionFileError& e) {
            EXPECT_EQ(e.File(), path);
            EXPECT_EQ(e.Section(), c.section) << c.text;
            EXPECT_EQ(e.Key(), c.key) << c.text;
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        }
    }
    // The bounds themselves are accepted: 100 elements and Z = 96.
    WriteText(path, "[Region_1]\nNbElement=100\nZ_1=96\n");
    COptionSpecimenHandle h;
    EXPECT_NO_THROW(h.ReadOptionFile(path));
}

TEST(SpecimenHandle, MissingRegionSectionAndMisspeltKeysTakeDefaults)
{
    ScratchFolder folder;
    const std::string path = folder.File("two.kvc");
    // TypeSpecimen=44 gets no range check, Region_2 has no section, and the file gives
    // PlasmonEnergy_1, while the key list written below spells it PlasmonEenrgy_1.
    WriteText(path, "[OptionSpecimen]\nNbRegion=2\nTypeSpecimen=44\n"
                    "[Region_1]\nNbElement=1\nSymbol_1=Cu\nZ_1=29\nAtomicDensity_1=8.49E22\n"
                    "PlasmonEnergy_1=99\n");
    COptionSpecimenHandle h;
    h.ReadOptionFile(path);
    SOptionSpecimen s;
    h.GetOption(s);
    EXPECT_EQ(s.TypeSpecimen, 44);
    ASSERT_EQ(s.Region.size(), 2u);
    EXPECT_EQ(s.Region[0].Element[0].Z, 29);
    EXPECT_DOUBLE_EQ(s.Region[0].Element[0].AtomicDensity, 8.49e22);
    // The misspelt key is not read: the element table's value stands for
    // the key missing.
    EXPECT_DOUBLE_EQ(s.Region[0].Element[0].PlasmonEnergy, COptionSpecimenHandle::GetElementPlasmonEnergy(29));
    // The missing Region_2 section yields the default oxygen region, as a missing file does.
    EXPECT_EQ(s.Region[1].Label, "O");
    EXPECT_EQ(s.Region[1].Element[0].Symbol, "O");
}

// What a longer list wrote goes with it: a count raised by hand must not
// read old regions back.
TEST(SpecimenHandle, WritingRemovesLeftoverSectionsAndWritesTheShorterList)
{
    ScratchFolder folder;
    const std::string path = folder.File("w.kvc");
    COptionSpecimenHandle h;
    h.ResetToDefault();
    // AddRegion grows the list but leaves the count at 1, so SetNbRegion(3) is what makes three
    // region sections get written.
    for (int n = 0; n < 2; ++n)
        h.AddRegion();
    h.SetNbRegion(3);
    h.WriteOptionFile(path);
    EXPECT_EQ(SectionNames(path), (Lines{"OptionSpecimen", "Region_1", "Region_2", "Region_3"}));

    // Rewriting the same path after shrinking both the list and the count drops the now unused
    // Region_3 section.
    h.RemoveRegion();
    h.SetNbRegion(2);
    h.WriteOptionFile(path);
    EXPECT_EQ(SectionNames(path), (Lines{"OptionSpecimen", "Region_1", "Region_2"}));
    COptionSpecimenHandle back;
    back.ReadOptionFile(path);
    EXPECT_EQ(back.GetNbRegion(), 2);

    // A count above its list: the count is written, the list as far as it goes.
    h.SetNbRegion(3);
    // The count is now 3 while the list holds 1 region; a fresh folder keeps sections of the
    // earlier file out of the check.
    h.RemoveRegion();
    ScratchFolder other;
    const std::string shortPath = other.File("short.kvc");
    h.WriteOptionFile(shortPath);
    EXPECT_EQ(SectionNames(shortPath), (Lines{"OptionSpecimen", "Region_1"}));
    CIniFile ini(shortPath);
    EXPECT_EQ(ini.ReadInteger("OptionSpecimen", "NbRegion", 0), 3);
    // Reading back follows the count, not the sections: regions 2 and 3 have no section and come
    // back as default oxygen.
    back.ReadOptionFile(shortPath);
    SOptionSpecimen s;
    back.GetOption(s);
    ASSERT_EQ(s.Region.size(), 3u);
    EXPECT_EQ(s.Region[2].Label, "O");
}

// A region's section goes whatever the case of its name, and as often as
// the file gives it; a name the program never writes for a region stays.
TEST(SpecimenHandle, WritingRemovesARegionsSectionsByTheirNamesAlone)
{
    ScratchFolder folder;
    const std::string path = folder.File("w.kvc");
    // Sections that differ from Region_N only by letter case or surrounding spaces, or that
    // repeat, are removed. A leading zero, N above 1000, a negative or missing N, trailing text or
    // another prefix keeps the section.
    WriteText(path, "[region_2]\nA=1\n[Region_02]\nA=1\n[ REGION_3 ]\nA=1\n[Region_2]\nA=1\n"
                    "[Region_1000]\nA=1\n[Region_1001]\nA=1\n[Regions_2]\nA=1\n[Region_]\nA=1\n"
                    "[Region_-2]\nA=1\n[Region_2x]\nA=1\n");
    COptionSpecimenHandle h;
    h.ResetToDefault();
    h.WriteOptionFile(path);
    // Kept sections stay in file order, and the sections the handle writes follow them.
    EXPECT_EQ(SectionNames(path), (Lines{"Region_02", "Region_1001", "Regions_2", "Region_", "Region_-2",
                                         "Region_2x", "OptionSpecimen", "Region_1"}));
}

TEST(SpecimenHandle, ResetWritesTheComputedAtomicDensityInKeyOrder)
{
    ScratchFolder folder;
    const std::string path = folder.File("d.kvc");
    COptionSpecimenHandle h;
    h.ResetToDefault();
    h.WriteOptionFile(path);
    // The reset values are written in this key order, in plain notation with no exponent.
    EXPECT_EQ(SectionLines(path, "OptionSpecimen"),
              (Lines{"TypeSpecimen=0", "hXMinSpecimen=-10000000000", "hXMaxSpecimen=10000000000",
                     "hYMinSpecimen=-10000000000", "hYMaxSpecimen=10000000000", "hZMinSpecimen=-20000000000",
                     "hZMaxSpecimen=0", "NbRegion=1", "UserDefinedDensity=0"}));
    const Lines region = SectionLines(path, "Region_1");
    // The region has 15 region keys and 13 keys per element, so one element gives 28 lines, and
    // AtomicDensity_1 is at index 21.
    ASSERT_EQ(region.size(), 28u);
    const Lines keys = {"hXMinRegion",
                        "hXMaxRegion",
                        "hYMinRegion",
                        "hYMaxRegion",
                        "hZMinRegion",
                        "hZMaxRegion",
                        "Label",
                        "Indice",
                        "NbElement",
                        "TotalWeightFraction",
                        "TotalAtomicFraction",
                        "TotalDensity",
                        "MeanDensity",
                        "MeanZ",
                        "MeanAtomicMass",
                        "Symbol_1",
                        "Name_1",
                        "Z_1",
                        "WeightFraction_1",
                        "AtomicFraction_1",
                        "Density_1",
                        "AtomicDensity_1",
                        "AtomicMass_1",
                        "FermiEnergy_1",
                        "kFermi_1",
                        "PlasmonEenrgy_1",
                        "J_1",
                        "K_1"};
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(region[i].substr(0, region[i].find('=')), keys[i]);
    // Reset writes an atomic density computed from oxygen's density and mass, not the 1.0 that a
    // list-added element carries.
    EXPECT_EQ(region[21].substr(0, 24), "AtomicDensity_1=5.380461");
    EXPECT_EQ(region[27], "K_1=0.7927028");
}

TEST(SpecimenHandle, CopiesAndListEditing)
{
    SOptionSpecimen source;
    source.NbRegion = 1;
    source.Region.resize(1);
    source.Region[0].Reserved1 = 4.0;
    source.Region[0].Reserved2 = 5.0;
    source.Region[0].NbElement = 2;
    source.Region[0].Element.resize(2);
    source.Region[0].Element[1].Symbol = "Ni";
    COptionSpecimenHandle h;
    // A SetOption and GetOption round trip keeps the elements but returns Reserved1 and Reserved2
    // as 0.
    h.SetOption(source);
    SOptionSpecimen copy;
    h.GetOption(copy);
    EXPECT_EQ(copy.Region[0].Reserved1, 0.0);
    EXPECT_EQ(copy.Region[0].Reserved2, 0.0);
    EXPECT_EQ(copy.Region[0].Element[1].Symbol, "Ni");

    h.AddRegion();
    h.AddRegion();
    // Indices are zero-based: the list now holds 3 regions, the two added ones default oxygen,
    // while the count stays 1.
    EXPECT_EQ(h.GetNbRegion(), 1);
    EXPECT_EQ(h.GetLabel(2), "O");
    h.AddElement(0);
    h.SetNbElement(0, 3);
    SElement e;
    h.GetElement(0, 2, e);
    EXPECT_EQ(e.Symbol, "O");
    // An element added to the list carries AtomicDensity 1.0, unlike a read or reset element,
    // whose atomic density is computed.
    EXPECT_EQ(e.AtomicDensity, 1.0);
    e.Symbol = "Fe";
    h.SetElement(0, 2, e);
    h.GetElement(0, 2, e);
    EXPECT_EQ(e.Symbol, "Fe");
    h.RemoveElement(0);
    h.SetNbElement(0, 2);
    // After RemoveElement the list holds 2 elements, and GetElement throws std::out_of_range past
    // its end.
    EXPECT_THROW(h.GetElement(0, 2, e), std::out_of_range);
    // Region 1, an added default, reports oxygen's density of 1.429 as its total density.
    EXPECT_DOUBLE_EQ(h.GetTotalDensity(1), 1.429);
}

}  // namespace
