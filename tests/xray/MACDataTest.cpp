// The mass absorption data against xraylib (Schoonjans et al., Spectrochim. Acta B
// 66 (2011) 776): the MACText tables, and the Heinrich and Thinh-Leroux models
// whose parameters tools/macfit fitted to it. The reference values come from the
// fixture xray/xraylib_reference.txt that the same program writes.

#include "xray/CMAC.h"
#include "xray/ThinhLerouxTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Tabulated = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";

struct Reference {
    std::map<int, std::vector<double>> edges_eV;
    std::map<int, std::vector<std::pair<double, double>>> photo;  // (eV, cm2/g)
};

const Reference& XraylibReference()
{
    static const Reference reference = [] {
        Reference r;
        std::ifstream file(std::string(KORVALIS_TEST_DATA_DIR) + "/xray/xraylib_reference.txt");
        std::string line;
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::istringstream in(line);
            in.imbue(std::locale::classic());
            std::string kind;
            int Z = 0;
            in >> kind >> Z;
            if (kind == "edges") {
                double e = 0.0;
                while (in >> e) {
                    r.edges_eV[Z].push_back(e);
                }
            } else {
                double e = 0.0;
                double mu = 0.0;
                in >> e >> mu;
                r.photo[Z].push_back({e, mu});
            }
        }
        return r;
    }();
    return reference;
}

bool AwayFromEdges(int Z, double energy_eV, double margin)
{
    for (double edge : XraylibReference().edges_eV.at(Z)) {
        if (std::fabs(energy_eV / edge - 1.0) < margin) {
            return false;
        }
    }
    return true;
}

std::vector<std::pair<double, double>> ReadTable(const std::string& symbol)
{
    std::ifstream file(Tabulated + "MACText/" + symbol + ".dat");
    file.imbue(std::locale::classic());
    std::vector<std::pair<double, double>> rows;
    double e = 0.0;
    double mu = 0.0;
    while (file >> e >> mu) {
        rows.push_back({e, mu});
    }
    return rows;
}

}  // namespace

TEST(MACText, CoversEveryElementOfTheReference)
{
    ASSERT_EQ(XraylibReference().photo.size(), 98u);
    CMAC mac(2, Tabulated);
    for (int Z = 1; Z <= 98; ++Z) {
        mac.ComputeMAC(1000.0, Z);
        EXPECT_TRUE(mac.IsElementLoaded(Z)) << Z;
    }
    EXPECT_TRUE(mac.Warnings().empty());
}

TEST(MACText, FollowsXraylibBetweenItsPoints)
{
    CMAC mac(2, Tabulated);
    double worst = 0.0;
    for (const auto& [Z, points] : XraylibReference().photo) {
        for (const auto& [energy, reference] : points) {
            const double deviation = std::fabs(mac.ComputeMAC(energy, Z) / reference - 1.0);
            EXPECT_LT(deviation, 0.001) << "Z " << Z << ", " << energy << " eV";
            worst = std::max(worst, deviation);
        }
    }
    RecordProperty("worst_relative_deviation", std::to_string(worst));
}

TEST(MACText, ListsEveryEdgeTwice)
{
    const std::pair<const char*, std::vector<double>> elements[] = {
        {"al", {1559.0}},
        {"cu", {8978.9, 1096.7, 952.3, 932.7}},
        {"ag", {25514.0, 3805.8, 3523.7, 3351.1}},
        {"au", {80724.9, 14352.8, 13733.6, 11918.7, 3424.9, 3147.8, 2743.0, 2291.1, 2205.7}},
        {"u", {115602.0, 21758.0, 20948.0, 17168.0, 5548.0, 5181.0, 4304.0, 3726.0, 3550.0}}};
    for (const auto& [symbol, edges] : elements) {
        SCOPED_TRACE(symbol);
        const auto rows = ReadTable(symbol);
        ASSERT_GE(rows.size(), 300u);
        EXPECT_DOUBLE_EQ(rows.front().first, 100.0);
        EXPECT_DOUBLE_EQ(rows.back().first, 200000.0);
        EXPECT_LT(rows[0].first, rows[1].first);
        EXPECT_LT(rows[rows.size() - 2].first, rows.back().first);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            ASSERT_LE(rows[i - 1].first, rows[i].first) << i;
            if (rows[i - 1].first == rows[i].first) {
                EXPECT_GT(rows[i].second, rows[i - 1].second) << rows[i].first;  // above > below
                ASSERT_LT(i + 1, rows.size());
                EXPECT_LT(rows[i].first, rows[i + 1].first);  // never three times
            }
        }
        for (double edge : edges) {
            const bool listed = std::any_of(rows.begin() + 1, rows.end(), [&](const auto& row) {
                const auto* previous = &row - 1;
                return previous->first == row.first && std::fabs(row.first / edge - 1.0) < 0.002;
            });
            EXPECT_TRUE(listed) << edge;
        }
    }
}

// The two parametrised models against xraylib's photoabsorption, 100 eV to
// 50 keV, more than 5 % away from any edge, Z = 3 to 92 (Thinh-Leroux from its
// lowest tabulated edge up; below it the model answers 1.0 by definition).
//
// The aim is 10 % from 1 keV up and 30 % below. A power law per edge range with
// the constants and exponents the models fix cannot reach it everywhere; the
// shares and bounds below are what they reach (tools/macfit prints the details):
//  - from 1 keV up both models stay within 27 %, apart from the rows the models
//    define themselves (C, Al, Cu, Au: up to 46 % for Thinh-Leroux, 146 % for
//    carbon above 20 keV in Heinrich) and Heinrich's own formula for uranium
//    (57 % below 17.5 keV);
//  - below 1 keV Heinrich stays mostly within 30 %, answering with the tables
//    below the edges its laws cover; a single law above all edges for Li to B
//    from the K edge to 50 keV reaches a factor 4.2 near the edge, and the
//    constant of its definition for boron below 277 eV a factor 5.5;
//    Thinh-Leroux, whose factor C(Z) E_edge pins every range at 12.4 keV, stays
//    within a factor of 5.5.
struct ModelAccuracy {
    int8_t model;
    double shareWithin10PercentFrom1keV;
    double shareWithin30PercentBelow1keV;
    double boundFrom1keV;               // relative, for the elements not excepted
    double factorBelow1keV;             // bound on max(value / reference, reference / value)
    std::vector<int> exceptedFrom1keV;  // elements with rows or formulas of the model's own
    std::vector<int> exceptedBelow1keV;
};

TEST(MACModels, FollowXraylib)
{
    const ModelAccuracy models[] = {
        {0, 0.87, 0.88, 0.27, 4.5, {6, 13, 29, 79, 92}, {5, 13}},
        {1, 0.96, 0.44, 0.25, 5.5, {6, 29, 79}, {}},
    };
    for (const ModelAccuracy& m : models) {
        SCOPED_TRACE(static_cast<int>(m.model));
        CMAC mac(m.model, Tabulated);
        int high = 0;
        int highWithin = 0;
        int low = 0;
        int lowWithin = 0;
        for (const auto& [Z, points] : XraylibReference().photo) {
            if (Z < 3 || Z > 92) {
                continue;
            }
            double lowestEdge = 0.0;
            if (m.model == 1) {
                lowestEdge = 1e30;
                for (int q = 0; q < ThinhLerouxEdgeCount; ++q) {
                    const double e = ThinhLerouxEdgeEnergy[q][Z - 1];
                    lowestEdge = e > 0.0 ? std::min(lowestEdge, e) : lowestEdge;
                }
            }
            const auto excepted = [Z = Z](const std::vector<int>& list) {
                return std::find(list.begin(), list.end(), Z) != list.end();
            };
            for (const auto& [energy, reference] : points) {
                if (energy > 50200.0 || energy < lowestEdge || !AwayFromEdges(Z, energy, 0.05)) {
                    continue;
                }
                const double ratio = mac.ComputeMAC(energy, Z) / reference;
                const double deviation = std::fabs(ratio - 1.0);
                if (energy >= 1000.0) {
                    ++high;
                    highWithin += deviation <= 0.10 ? 1 : 0;
                    if (!excepted(m.exceptedFrom1keV)) {
                        EXPECT_LE(deviation, m.boundFrom1keV) << "Z " << Z << ", " << energy << " eV";
                    }
                } else {
                    ++low;
                    lowWithin += deviation <= 0.30 ? 1 : 0;
                    if (!excepted(m.exceptedBelow1keV)) {
                        EXPECT_LE(std::max(ratio, 1.0 / ratio), m.factorBelow1keV)
                            << "Z " << Z << ", " << energy << " eV";
                    }
                }
            }
        }
        ASSERT_GT(high, 2000);
        ASSERT_GT(low, 1000);
        EXPECT_GE(static_cast<double>(highWithin) / high, m.shareWithin10PercentFrom1keV);
        EXPECT_GE(static_cast<double>(lowWithin) / low, m.shareWithin30PercentBelow1keV);
        RecordProperty("share_within_10_percent_from_1_keV", std::to_string(static_cast<double>(highWithin) / high));
        RecordProperty("share_within_30_percent_below_1_keV", std::to_string(static_cast<double>(lowWithin) / low));
    }
}
