#include "OptionFileSupport.h"

#include "options/COptionSpecimenHandle.h"
#include "platform/CWarningSink.h"

#include <gtest/gtest.h>

namespace {

// The warnings of reading region 1 of the elements given, each written as
// "<keys>\nWeightFraction_<n>=0.1\n" with n from 1.
std::vector<std::string> ReadingWarnings(const std::vector<std::string>& elements)
{
    ScratchFolder folder;
    std::string text = "[Region_1]\nNbElement=" + std::to_string(elements.size()) + "\n";
    for (std::size_t k = 0; k < elements.size(); ++k)
        text += elements[k] + "\nWeightFraction_" + std::to_string(k + 1) + "=0.1\n";
    const std::string path = folder.File("h.kvc");
    WriteText(path, text);
    CWarningSink sink;
    COptionSpecimenHandle().ReadOptionFile(path, &sink);
    std::vector<std::string> lines;
    for (const std::string& line : sink.Messages())
        lines.push_back(line.substr(path.size() + 2));
    return lines;
}

}  // namespace

// Elements alike share a line, which stays short; one that runs as oxygen
// for want of anything that names it stands apart, and says so first.
TEST(ElementFillWarnings, OneLinePerRegionOfElementsAlikeAndOxygenApart)
{
    const std::string table = "the run takes the element table's values. A save writes them.";
    EXPECT_EQ(ReadingWarnings({"Z_1=14", "Z_2=8", "Z_3=11", "Symbol_4=Qq", "Z_5=20", "Z_6=12", "Name_7=LEAD"}),
              (std::vector<std::string>{
                  "[Region_1] elements 1 to 3, 5 and 6 (Si, O, Na, Ca, Mg) have no Symbol_n, Name_n, Density_n, "
                  "AtomicMass_n, J_n and K_n: "
                      + table,
                  "[Region_1] element 4 runs as oxygen (Z = 8): it has no Z_4 and Name_4, and its Symbol_4 = Qq "
                  "names no element the run takes; oxygen's values stand for its missing Density_4, AtomicMass_4, "
                  "J_4 and K_4. "
                  "Write its Z in Z_4 to run it as its own element.",
                  "[Region_1] element 7 (Pb, named by Name_7) has no Symbol_7, Z_7, Density_7, AtomicMass_7, J_7 "
                  "and K_7: "
                      + table}));

    // 316 steel by its symbols in capitals: one line of about 200 characters.
    const std::vector<std::string> steel = ReadingWarnings(
        {"Symbol_1=FE", "Symbol_2=CR", "Symbol_3=NI", "Symbol_4=MO", "Symbol_5=MN", "Symbol_6=SI", "Symbol_7=C"});
    ASSERT_EQ(steel.size(), 1u);
    EXPECT_EQ(steel[0], "[Region_1] elements 1 to 7 (Fe, Cr, Ni, Mo, Mn, Si, C, named by Symbol_n) have no Name_n, "
                        "Z_n, Density_n, AtomicMass_n, J_n and K_n: "
                            + table);
    EXPECT_LE(steel[0].size(), 200u);

    // Nothing that names an element the run takes (berkelium is past the
    // tables): oxygen, each on its own.
    EXPECT_EQ(ReadingWarnings({"", "Symbol_2=Bk"}),
              (std::vector<std::string>{
                  "[Region_1] element 1 runs as oxygen (Z = 8): it has no Z_1, Symbol_1 and Name_1; oxygen's values "
                  "stand for its missing Density_1, AtomicMass_1, J_1 and K_1. Write its Z in Z_1 to run it as its "
                  "own element.",
                  "[Region_1] element 2 runs as oxygen (Z = 8): it has no Z_2 and Name_2, and its Symbol_2 = Bk "
                  "names no element the run takes; oxygen's values stand for its missing Density_2, AtomicMass_2, "
                  "J_2 and K_2. Write its Z in Z_2 to run it as its own element."}));
}
