#include "options/SOption.h"

#include <gtest/gtest.h>

namespace {

SElement MakeElement(int z, const char* symbol)
{
    SElement e;
    e.Z = z;
    e.Symbol = symbol;
    e.WeightFraction = 0.5;
    return e;
}

SRegion MakeRegion(int nbElement, const char* label)
{
    SRegion r;
    r.Label = label;
    r.Reserved1 = 7.5;
    r.Reserved2 = -2.0;
    for (int i = 0; i < nbElement; ++i)
        r.Element.push_back(MakeElement(6 + i, "X"));
    r.NbElement = nbElement;
    return r;
}

SOptionSpecimen MakeSpecimen(int nbRegion)
{
    SOptionSpecimen s;
    s.TypeSpecimen = 3;
    for (int i = 0; i < nbRegion; ++i)
        s.Region.push_back(MakeRegion(i + 1, "R"));
    s.NbRegion = nbRegion;
    return s;
}

void ExpectSameRegion(const SRegion& a, const SRegion& b)
{
    EXPECT_EQ(a.Label, b.Label);
    EXPECT_EQ(a.Reserved1, b.Reserved1);
    EXPECT_EQ(a.Reserved2, b.Reserved2);
    ASSERT_EQ(a.NbElement, b.NbElement);
    ASSERT_EQ(a.Element.size(), b.Element.size());
    for (std::size_t i = 0; i < a.Element.size(); ++i) {
        EXPECT_EQ(a.Element[i].Z, b.Element[i].Z);
        EXPECT_EQ(a.Element[i].Symbol, b.Element[i].Symbol);
    }
}

TEST(OptionRecords, ConstructorStartValues)
{
    const OptionsGeneral g;
    EXPECT_EQ(g.FileName, "Default");
    EXPECT_TRUE(g.IsDefaultFileName());

    const SApplicationDataAndOption a;
    EXPECT_EQ(a.m_pathSection, "Path");
    EXPECT_EQ(a.m_resultsPathKey, "ResultsPath");
    EXPECT_TRUE(a.m_resultFolder.empty());

    const SOptionAdvanced adv;
    EXPECT_EQ(adv.NbFilm.m_name, "Nb Film");
    EXPECT_EQ(adv.NbFilm.m_value, 200);
    EXPECT_EQ(adv.NbWindow.m_name, "Nb Window");
    EXPECT_EQ(adv.NbWindow.m_value, 200);
    EXPECT_EQ(adv.ThrowWarning.m_name, "Throw Warning");
    EXPECT_FALSE(adv.ThrowWarning.m_value);
    EXPECT_EQ(adv.FactorB, 1.0);
    EXPECT_EQ(adv.FactorM, 1.0);

    const SOptionElectricField ef;
    EXPECT_EQ(ef.EFieldTrajectoryCalculationType, 1);
    EXPECT_EQ(ef.EFieldZMaxType, 1);
    EXPECT_TRUE(ef.ComputeElectricField.m_name.empty());
    EXPECT_TRUE(ef.EFieldEMax.m_name.empty());

    const SOptionResultTrajectory t;
    EXPECT_EQ(t.TrajectoryWhere, 3);
    EXPECT_EQ(t.TrajectorySaveInFile, 1);

    const SOptionPhysicsModel pm;
    EXPECT_EQ(pm.TypeTotalCrossSection, 8);
    EXPECT_EQ(pm.TypeRandomGenerator, 5);
    EXPECT_TRUE(pm.IdumFixed);
    EXPECT_EQ(pm.Idum, -1);
    EXPECT_EQ(pm.TypeMAC, 2);

    const SOptionXRayDetector d;
    EXPECT_EQ(d.TypeeVChannel, 2);
    EXPECT_EQ(d.TypeWindow, 2);
    EXPECT_EQ(d.TypeCrystal, 2);
}

TEST(OptionRecords, DefaultNameFlagTravelsWithCopies)
{
    OptionsGeneral def;
    def.SetFileName("default", true);
    const OptionsGeneral copy(def);
    EXPECT_TRUE(copy.IsDefaultFileName());

    OptionsGeneral named;
    EXPECT_FALSE(named.SetFileName("steel", false));
    OptionsGeneral assigned;
    assigned = named;
    EXPECT_FALSE(assigned.IsDefaultFileName());
    EXPECT_EQ(assigned.GetFileName(), "steel");

    // Setting the record's own name keeps it.
    named.SetFileName(named.FileName, true);
    EXPECT_EQ(named.FileName, "steel");
    EXPECT_TRUE(named.IsDefaultFileName());
}

TEST(OptionRecords, SpecimenAssignmentResizesRegionsAndElements)
{
    const SOptionSpecimen one = MakeSpecimen(1);
    const SOptionSpecimen three = MakeSpecimen(3);

    SOptionSpecimen dst = three;
    dst = one;
    ASSERT_EQ(dst.NbRegion, 1);
    ASSERT_EQ(dst.Region.size(), 1u);
    ExpectSameRegion(dst.Region[0], one.Region[0]);

    SOptionSpecimen empty;
    empty = three;
    ASSERT_EQ(empty.Region.size(), 3u);
    for (int i = 0; i < 3; ++i)
        ExpectSameRegion(empty.Region[i], three.Region[i]);

    // A region without elements empties the destination's list.
    SRegion r = MakeRegion(4, "full");
    r = MakeRegion(0, "none");
    EXPECT_EQ(r.NbElement, 0);
    EXPECT_TRUE(r.Element.empty());

    // Copies are deep: changing the copy leaves the source.
    SOptionSpecimen copy(three);
    copy.Region[2].Element[0].Z = 92;
    EXPECT_EQ(three.Region[2].Element[0].Z, 6);
}

TEST(OptionRecords, SelfAssignmentKeepsRecords)
{
    SOptionSpecimen s = MakeSpecimen(2);
    const SOptionSpecimen before = s;
    SOptionSpecimen& alias = s;
    s = alias;
    ASSERT_EQ(s.Region.size(), 2u);
    for (int i = 0; i < 2; ++i)
        ExpectSameRegion(s.Region[i], before.Region[i]);

    SOptionAdvanced adv;
    adv.NbFilm.Set("films", 12);
    SOptionAdvanced& advAlias = adv;
    adv = advAlias;
    EXPECT_EQ(adv.NbFilm.m_name, "films");
    EXPECT_EQ(adv.NbFilm.m_value, 12);
}

TEST(OptionRecords, NamedValuesAndReservedFieldsTravelThroughAssignment)
{
    SOptionElectricField src;
    src.EFieldEMax = {"E max", 0.25};
    src.ComputeElectricField.Set("on", true);
    SOptionElectricField dst;
    dst = src;
    EXPECT_EQ(dst.EFieldEMax.m_name, "E max");
    EXPECT_EQ(dst.EFieldEMax.m_value, 0.25);
    EXPECT_EQ(dst.ComputeElectricField.m_name, "on");

    SOptionXRayDetector d;
    d.Reserved = 3.25;
    SOptionXRayDetector d1 = d;
    SOptionXRayDetector d2;
    d2 = d1;
    EXPECT_EQ(d2.Reserved, 3.25);
}

TEST(OptionRecords, ClearPathsKeepsSectionAndKeyNames)
{
    SApplicationDataAndOption a;
    a.m_applicationFolder = "/app/";
    a.m_configurationFolder = "/app/Configuration/";
    a.m_resultFolder = "/app/Result/";
    a.m_tabulatedFolder = "/app/Tabulated/";
    a.m_helpFolder = "/app/Help/";
    EXPECT_TRUE(a.ClearPaths());
    EXPECT_TRUE(a.m_applicationFolder.empty());
    EXPECT_TRUE(a.m_configurationFolder.empty());
    EXPECT_TRUE(a.m_resultFolder.empty());
    EXPECT_TRUE(a.m_tabulatedFolder.empty());
    EXPECT_TRUE(a.m_helpFolder.empty());
    EXPECT_EQ(a.m_pathSection, "Path");
    EXPECT_EQ(a.m_resultsPathKey, "ResultsPath");
}

}  // namespace
