#include "options/COptionSpecimenHandle.h"
#include "options/SOption.h"
#include "platform/CWarningSink.h"
#include "run/LineFileNameCheck.h"

#include <gtest/gtest.h>

namespace {

// One configuration with X-rays on and its result files saved, of two
// regions with these elements (atomic number, symbol).
SOption WithElements(const std::vector<std::vector<std::pair<int, std::string>>>& regions)
{
    SOption options = MakeOptions(1);
    SOptionSimulation& simulation = options.m_simulation[0];
    simulation.XRayCompute = simulation.XRayComputeBackground = simulation.XRayComputeCharacteristic = true;
    options.m_resultGeneral[0].SaveFile = true;
    SOptionSpecimen& specimen = options.m_specimen[0];
    specimen.Region.assign(regions.size(), specimen.Region.empty() ? SRegion() : specimen.Region[0]);
    specimen.NbRegion = static_cast<std::int32_t>(regions.size());
    for (std::size_t r = 0; r < regions.size(); ++r) {
        SRegion& region = specimen.Region[r];
        region.Element.clear();
        for (const auto& [Z, symbol] : regions[r]) {
            region.Element.push_back(COptionSpecimenHandle::MakeTableElement(Z, 0.5));
            region.Element.back().Symbol = symbol;
        }
        region.NbElement = static_cast<std::int32_t>(region.Element.size());
    }
    return options;
}

std::vector<std::string> Lines(const SOption& options)
{
    CWarningSink warnings;
    CheckLineFileNames(options, 0, "h.kvc", warnings);
    return warnings.Messages();
}

}  // namespace

// Elements whose symbols would give their line files one name are told,
// each by its region and key, with the names the run gives the files; only
// where a run point writes line files.
TEST(LineFileNameCheck, SymbolsThatWouldNameOneFileAreTold)
{
    SOption options = WithElements({{{14, "O"}, {8, "O"}}, {{29, ""}, {26, ""}, {13, "Al"}}});
    const std::vector<std::string> lines = Lines(options);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "h.kvc: [Region_1] Symbol_1 = O (Z = 14, Si) and [Region_1] Symbol_2 = O (Z = 8, O) would "
                        "give their X-ray line files one name: the run names them apart, "
                        "XSLineEmi_wAbsD_O-Z14_<line>.txt and XSLineEmi_wAbsD_O_<line>.txt. Give each element a "
                        "symbol of its own to silence this.");
    EXPECT_EQ(lines[1], "h.kvc: [Region_2] Symbol_1 = \"\" (Z = 29, Cu) and [Region_2] Symbol_2 = \"\" (Z = 26, Fe) "
                        "would give their X-ray line files one name: the run names them apart, "
                        "XSLineEmi_wAbsD_Z29_<line>.txt and XSLineEmi_wAbsD_Z26_<line>.txt. Give each element a "
                        "symbol of its own to silence this.");

    // A symbol the reading took from the element table, which the file does
    // not hold, is named as missing, never quoted.
    SOption read = WithElements({{{14, "O"}, {8, "O"}}});
    read.m_general[0].m_keysNotInFile = {{"Region_1", "Symbol_2"}};
    EXPECT_EQ(Lines(read), std::vector<std::string>{
                               "h.kvc: [Region_1] Symbol_1 = O (Z = 14, Si) and [Region_1] element 2 without "
                               "Symbol_2 (Z = 8, O) would give their X-ray line files one name: the run names them "
                               "apart, XSLineEmi_wAbsD_O-Z14_<line>.txt and XSLineEmi_wAbsD_O_<line>.txt. Give each "
                               "element a symbol of its own to silence this."});

    // Their own symbols, or one Z twice, share nothing.
    EXPECT_TRUE(Lines(WithElements({{{14, "Si"}, {8, "O"}}, {{14, "Qz"}}})).empty());
    // No line files, no names to share.
    for (bool SOptionSimulation::*off :
         {&SOptionSimulation::XRayCompute, &SOptionSimulation::XRayComputeBackground}) {
        SOption quiet = options;
        quiet.m_simulation[0].*off = false;
        if (off == &SOptionSimulation::XRayComputeBackground)
            quiet.m_simulation[0].XRayComputeCharacteristic = false;
        EXPECT_TRUE(Lines(quiet).empty());
    }
    options.m_resultGeneral[0].SaveFile = false;
    EXPECT_TRUE(Lines(options).empty());
}
