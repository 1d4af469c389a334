#include "OptionFileSupport.h"

#include "options/COptionSpecimenHandle.h"
#include "options/ConfigurationFile.h"
#include "platform/CIniFile.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A configuration of that many regions, each of the most elements a region
// may hold, every number written with the most characters a number takes
// (15 digits, a sign where the field takes one, an exponent of three
// digits), every name as long as an element's name is.
SOption LongestConfiguration(int regions)
{
    SOption option = MakeOptions(1);
    ResetConfiguration(option, 0, SApplicationDataAndOption{});
    SRegion region = option.m_specimen[0].Region[0];
    region.Label = std::string(40, 'L');
    SElement element = region.Element[0];
    element.Z = 59;
    element.Symbol = "Pr";
    element.Name = "Praseodymium";
    for (double* value : {&element.WeightFraction, &element.AtomicFraction, &element.Density, &element.AtomicDensity,
                          &element.AtomicMass, &element.FermiEnergy, &element.kFermi, &element.PlasmonEnergy,
                          &element.J, &element.K})
        *value = 1.23456789012345E-100;
    for (double* value : {&region.hXMinRegion, &region.hXMaxRegion, &region.hYMinRegion, &region.hYMaxRegion,
                          &region.hZMinRegion, &region.hZMaxRegion})
        *value = -1.23456789012345E-100;
    for (double* value : {&region.TotalWeightFraction, &region.TotalAtomicFraction, &region.TotalDensity,
                          &region.MeanDensity, &region.MeanZ, &region.MeanAtomicMass})
        *value = 1.23456789012345E-100;
    region.NbElement = COptionSpecimenHandle::kMaxElements;
    region.Element.assign(static_cast<std::size_t>(region.NbElement), element);
    option.m_specimen[0].NbRegion = regions;
    option.m_specimen[0].Region.assign(static_cast<std::size_t>(regions), region);
    return option;
}

// Its size as Windows would have written it: each line ended by CR LF.
std::uintmax_t BytesWithWindowsLineEnds(const SOption& option, const ScratchFolder& folder)
{
    const std::string path = folder.File("largest.kvc");
    EXPECT_FALSE(WriteConfigurationFile(path, option, 0).m_error);
    const std::string text = ReadText(path);
    return text.size() + static_cast<std::uintmax_t>(std::count(text.begin(), text.end(), '\n'));
}

// The largest configuration file the options allow, found from those of one
// and two regions (every region adds the same lines), is read whole: the
// bound on the size of a configuration file refuses no configuration.
TEST(ConfigurationFileSize, TheLargestConfigurationIsWithinTheBound)
{
    ScratchFolder folder;
    const std::uintmax_t one = BytesWithWindowsLineEnds(LongestConfiguration(1), folder);
    const std::uintmax_t two = BytesWithWindowsLineEnds(LongestConfiguration(2), folder);
    const std::uintmax_t largest = one + (two - one) * (COptionSpecimenHandle::kMaxRegions - 1);
    EXPECT_GT(largest, 30'000'000u);
    EXPECT_LT(largest * 3 / 2, CIniFile::kMaxFileBytes) << largest << " bytes";
}

}  // namespace
