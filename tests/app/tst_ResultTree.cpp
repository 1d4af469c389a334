#include "TreeOptions.h"

#include "app/CFormResultHandle.h"
#include "app/ResultTreeModel.h"
#include "app/TFMain.h"
#include "data/ElementData.h"
#include "forms/NumberText.h"
#include "run/TThreadSimulation.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The tree as indented text: one line per node, "text" or "text #run/type".
void Outline(const std::vector<SResultTreeNode>& nodes, int depth, std::string& out)
{
    for (const SResultTreeNode& n : nodes) {
        out += std::string(2 * depth, ' ') + n.m_text;
        if (n.m_node)
            out += " #" + std::to_string(n.m_node->RunIndex) + "/" + std::to_string(n.m_node->NodeType);
        out += "\n";
        Outline(n.m_children, depth + 1, out);
    }
}

std::string Outline(const SOption& options)
{
    std::string out;
    Outline(BuildResultTree(options), 0, out);
    return out;
}

// The deferred groups of nodes built, as unfolding each would build them,
// down to the leaves; the count of groups that were deferred.
int Unfold(std::vector<SResultTreeNode>& nodes, const SOption& options)
{
    int deferred = 0;
    for (SResultTreeNode& n : nodes) {
        if (n.m_deferred) {
            if (!n.m_children.empty())
                return -1000000;  // a deferred group holds no children
            n.m_children = ResultTreeChildren(options, *n.m_deferred);
            n.m_deferred.reset();
            ++deferred;
        }
        deferred += Unfold(n.m_children, options);
    }
    return deferred;
}

void Leaves(const std::vector<SResultTreeNode>& nodes, std::vector<SNodeData>& out)
{
    for (const SResultTreeNode& n : nodes) {
        if (n.m_node)
            out.push_back(*n.m_node);
        Leaves(n.m_children, out);
    }
}

int CountNodes(const std::vector<SResultTreeNode>& nodes)
{
    int count = 0;
    for (const SResultTreeNode& n : nodes)
        count += 1 + CountNodes(n.m_children);
    return count;
}

// Every result of configuration c switched on, X-rays included.
void SwitchEveryResultOn(SOption& o, int c)
{
    SOptionSimulation& s = o.m_simulation[c];
    s.XRayCompute = s.XRayComputeCharacteristic = s.XRayComputeBackground = true;
    o.m_resultTrajectory[c].DisplayTrajectory = true;
    SOptionResultDistribution& d = o.m_resultDistribution[c];
    d.ComputeBSEDistribution = d.ComputeElectronDistribution = d.ComputeEnergyLossDistribution = true;
}

// Beam positions of x by y steps, each scanned or not.
std::function<void(SOption&)> Stepped(int x, bool scannedX, int y, bool scannedY)
{
    return [=](SOption& o) {
        SOptionSimulation& s = o.m_simulation[0];
        s.NbStepPosXInit = x;
        s.MultiPosXInit = scannedX;
        s.NbStepPosYInit = y;
        s.MultiPosYInit = scannedY;
    };
}

// A user opening the last branch of a tree down to a run point's results:
// the texts of the groups unfolded, the most nodes one of Open and the
// unfoldings built, and the nodes the last one built.
struct SLastBranch {
    std::vector<std::string> unfolded;
    int mostNodes = 0;
    std::vector<SResultTreeNode> last;
};

SLastBranch UnfoldLastBranch(const SOption& options)
{
    SLastBranch branch;
    std::vector<SResultTreeNode> level = BuildResultTree(options);
    branch.mostNodes = CountNodes(level);
    while (!level.empty() && level.back().m_deferred) {
        branch.unfolded.push_back(level.back().m_text);
        level = ResultTreeChildren(options, *level.back().m_deferred);
        branch.mostNodes = std::max(branch.mostNodes, CountNodes(level));
    }
    branch.last = std::move(level);
    return branch;
}

}  // namespace

class ResultTreeTest : public QObject
{
    Q_OBJECT

private slots:
    void numberTexts()
    {
        QCOMPARE(GeneralNumberText(20.0), std::string("20"));
        QCOMPARE(GeneralNumberText(-100.0), std::string("-100"));
        QCOMPARE(GeneralNumberText(0.1 + 0.2), std::string("0.3"));
        QCOMPARE(GeneralNumberText(12.5, ','), std::string("12,5"));
        QCOMPARE(GeneralNumberText(1234567.25), std::string("1234567.25"));
    }

    void shapesAndTexts()
    {
        SOption one = TreeOptions(1);
        one.m_resultTrajectory[0].DisplayTrajectory = true;
        QCOMPARE(Outline(one), std::string("20 keV\n"
                                           "  Trajectory\n"
                                           "    Interaction Volume #0/0\n"));

        SOption two = TreeOptions(2);
        two.m_resultDistribution[1].ComputeElectronDistribution = true;
        QCOMPARE(Outline(two), std::string("a\n"
                                           "  20 keV\n"
                                           "b\n"
                                           "  20 keV\n"
                                           "    Abs Electron\n"
                                           "      Depth #1/1\n"
                                           "      Radial #1/2\n"
                                           "      Lat X #1/3\n"
                                           "      Lat Y #1/4\n"));

        // A scan in X of three steps from -100 nm, none in Y.
        SOption scan = TreeOptions(1);
        SOptionSimulation& s = scan.m_simulation[0];
        s.MultiPosXInit = true;
        s.NbStepPosXInit = 3;
        s.StartPosXInit = -100;
        s.StepPosXInit = 100;
        scan.m_resultTrajectory[0].DisplayTrajectory = true;
        QCOMPARE(Outline(scan), std::string("20 keV\n"
                                            "  -100 nm (X)\n    Trajectory\n      Interaction Volume #0/0\n"
                                            "  0 nm (X)\n    Trajectory\n      Interaction Volume #1/0\n"
                                            "  100 nm (X)\n    Trajectory\n      Interaction Volume #2/0\n"));
        // Without the scan mark the three run points hang side by side.
        s.MultiPosXInit = false;
        QCOMPARE(Outline(scan), std::string("20 keV\n"
                                            "  Trajectory\n    Interaction Volume #0/0\n"
                                            "  Trajectory\n    Interaction Volume #1/0\n"
                                            "  Trajectory\n    Interaction Volume #2/0\n"));
    }

    void energyLossWithAndWithoutTheField()
    {
        SOption o = TreeOptions(1);
        o.m_resultDistribution[0].ComputeEnergyLossDistribution = true;
        QCOMPARE(Outline(o), std::string("20 keV\n  Energy Loss\n"
                                         "    Depth\n      Total #0/11\n"
                                         "    Radial\n      Total #0/14\n"
                                         "    Lat X\n      Total #0/17\n"
                                         "    Lat Y\n      Total #0/20\n"));
        o.m_electricField[0].ComputeElectricField.m_value = true;
        const std::string text = Outline(o);
        QVERIFY(text.find("    Depth\n      Total #0/11\n      Bethe #0/12\n      Electric #0/13\n")
                != std::string::npos);
        QVERIFY(text.find("    Lat Y\n      Total #0/20\n      Bethe #0/21\n      Electric #0/22\n")
                != std::string::npos);
    }

    // X-ray lines: a beam exactly at the Cu K edge shows no K line (the test
    // is strict) but the L lines; an element without a visible line keeps its
    // empty node; the second region never appears.
    void xrayLines()
    {
        const double edgeK = EdgeEnergyK[29 - 1];
        SOption o = TreeOptions(1, edgeK, {{29, "Cu"}, {6, "C"}});
        SOptionSimulation& s = o.m_simulation[0];
        s.XRayCompute = s.XRayComputeCharacteristic = true;
        o.m_specimen[0].Region.push_back(o.m_specimen[0].Region.front());
        o.m_specimen[0].Region[1].Element[0].Symbol = "Zz";
        const std::string text = Outline(o);
        QVERIFY2(text.find("      C\n        Ka1 #0/23\n") != std::string::npos, text.c_str());
        QVERIFY2(text.find("      Cu\n        La #0/27\n") != std::string::npos, text.c_str());
        QVERIFY2(text.find("      Cu\n        La #0/38\n") != std::string::npos, text.c_str());
        QVERIFY2(text.find("Zz") == std::string::npos, text.c_str());

        // One eV above the edge the K lines come.
        s.StartEnergy = edgeK + 1.0;
        QVERIFY(Outline(o).find("      Cu\n        Ka1 #0/23\n        Ka2 #0/24\n") != std::string::npos);

        // At 200 eV neither element has a visible line: both nodes stay, empty.
        s.StartEnergy = 200.0;
        QCOMPARE(Outline(o), std::string("0.2 keV\n  X-Ray\n"
                                         "    PRZ Curves\n      Cu\n      C\n"
                                         "    Intensity #0/33\n"
                                         "    Spectrum #0/32\n"
                                         "    Lines\n      Cu\n      C\n"));
        // Region and element indices of the line leaves.
        s.StartEnergy = 20000.0;
        std::vector<SNodeData> leaves;
        Leaves(BuildResultTree(o), leaves);
        bool carbon = false;
        for (const SNodeData& n : leaves) {
            QCOMPARE(n.RegionIndex, 0);
            if (n.NodeType == 23 + 0 && n.ElementIndex == 1)
                carbon = true;
        }
        QVERIFY(carbon);
    }

    // Run points numbered as the worker runs them, a step count of 0 counting
    // as one.
    void runIndicesFollowTheWorker()
    {
        SOption o = TreeOptions(3);
        o.m_simulation[0].NbStepEnergy = 0;
        o.m_simulation[1].NbStepEnergy = 2;
        o.m_simulation[1].NbStepPosXInit = 2;
        o.m_simulation[1].MultiPosXInit = true;
        o.m_simulation[1].NbStepPosYInit = 2;
        o.m_simulation[2].NbStepPosYInit = 3;
        for (int c = 0; c < 3; ++c)
            o.m_resultTrajectory[c].DisplayTrajectory = true;
        std::vector<SNodeData> leaves;
        Leaves(BuildResultTree(o), leaves);
        QCOMPARE(static_cast<int>(leaves.size()), TThreadSimulation::CountRunPoints(o));
        int run = 0;
        for (int c = 0; c < 3; ++c) {
            const SOptionSimulation& s = o.m_simulation[c];
            for (int k = 0; k < std::max(1, s.NbStepEnergy); ++k)
                for (int i = 0; i < std::max(1, s.NbStepPosXInit); ++i)
                    for (int j = 0; j < std::max(1, s.NbStepPosYInit); ++j, ++run) {
                        const SNodeData& n = leaves[static_cast<std::size_t>(run)];
                        QCOMPARE(n.RunIndex, run);
                        QCOMPARE(n.ConfigurationIndex, c);
                        QCOMPARE(n.EnergyIndex, k);
                        QCOMPARE(n.XIndex, i);
                        QCOMPARE(n.YIndex, j);
                    }
        }
    }

    // A tree larger than the nodes it is built with whole is built a level
    // at a time: the top level alone, each group deferred, and unfolding
    // every group gives the whole tree. A scan of 1000 x 1000 beam positions
    // with every result shows its one energy and nothing below.
    void largeTreesUnfoldALevelAtATime()
    {
        SOption o = TreeOptions(2, 20000.0, {{29, "Cu"}, {6, "C"}});
        for (int c = 0; c < 2; ++c) {
            SOptionSimulation& s = o.m_simulation[c];
            s.NbStepEnergy = 2;
            s.MultiPosXInit = s.MultiPosYInit = c == 0;
            s.NbStepPosXInit = 2;
            s.NbStepPosYInit = 3;
            s.XRayCompute = s.XRayComputeCharacteristic = true;
            o.m_resultTrajectory[c].DisplayTrajectory = true;
            o.m_resultDistribution[c].ComputeEnergyLossDistribution = true;
        }
        std::vector<SResultTreeNode> lazy = BuildResultTree(o, '.', 0.0);
        QCOMPARE(static_cast<int>(lazy.size()), 2);
        QVERIFY(lazy[0].m_deferred && lazy[1].m_deferred);
        QVERIFY(Unfold(lazy, o) > 2);
        std::string unfolded;
        Outline(lazy, 0, unfolded);
        QCOMPARE(unfolded, Outline(o));

        SOption map = TreeOptions(1);
        SOptionSimulation& s = map.m_simulation[0];
        s.MultiPosXInit = s.MultiPosYInit = true;
        s.NbStepPosXInit = s.NbStepPosYInit = 1000;
        s.XRayCompute = s.XRayComputeCharacteristic = s.XRayComputeBackground = true;
        map.m_resultTrajectory[0].DisplayTrajectory = true;
        SOptionResultDistribution& d = map.m_resultDistribution[0];
        d.ComputeBSEDistribution = d.ComputeElectronDistribution = d.ComputeEnergyLossDistribution = true;
        const std::vector<SResultTreeNode> top = BuildResultTree(map);
        QCOMPARE(static_cast<int>(top.size()), 1);
        QCOMPARE(top[0].m_text, std::string("20 keV"));
        QVERIFY(top[0].m_deferred && top[0].m_children.empty());
        std::vector<SResultTreeNode> columns = ResultTreeChildren(map, *top[0].m_deferred);
        QCOMPARE(static_cast<int>(columns.size()), 1000);
        QVERIFY(columns[999].m_deferred && columns[999].m_text == "999 nm (X)");
        const std::vector<SResultTreeNode> rows = ResultTreeChildren(map, *columns[999].m_deferred);
        QCOMPARE(static_cast<int>(rows.size()), 1000);
        std::vector<SResultTreeNode> last = ResultTreeChildren(map, *rows[999].m_deferred);
        std::vector<SNodeData> leaves;
        Leaves(last, leaves);
        QVERIFY(!leaves.empty());
        QCOMPARE(leaves.back().RunIndex, 999999);
    }

    // Whatever the steps declared, neither Open nor the unfolding of a group
    // builds more than a level of LevelItems items: a position stepped but
    // not scanned gets a group per step where its run points side by side
    // would take more, a level of more steps is grouped in ranges, and the
    // last run point keeps its place and number.
    void wideLevelsAreGrouped()
    {
        struct SCase {
            const char* name;
            int configurations;
            std::function<void(SOption&)> setUp;
            std::vector<std::string> unfolded;
            int lastRun;
        } cases[] = {
            {"stepped 1000 x 1000",
             1,
             Stepped(1000, false, 1000, false),
             {"20 keV", "999 nm (X)", "999 nm (Y)"},
             999999},
            {"stepped 10 x 1000", 1, Stepped(10, false, 1000, false), {"20 keV", "9 nm (X)", "999 nm (Y)"}, 9999},
            {"stepped X over scanned Y",
             1,
             Stepped(1000, false, 1000, true),
             {"20 keV", "999 nm (X)", "999 nm (Y)"},
             999999},
            {"stepped X over 5000 scanned Y",
             1,
             Stepped(3, false, 5000, true),
             {"20 keV", "2 nm (X)", "4000 \u2013 4999 nm (Y)", "4999 nm (Y)"},
             14999},
            {"a million energies",
             1,
             [](SOption& o) { o.m_simulation[0].NbStepEnergy = 1000000; },
             {"999020 \u2013 1000019 keV", "1000019 keV"},
             999999},
            // The results counted are those of each configuration's options.
            {"a scan after a configuration without results",
             2,
             [](SOption& o) {
                 SOptionSimulation& s = o.m_simulation[1];
                 s.NbStepPosXInit = s.NbStepPosYInit = 100;
                 s.MultiPosXInit = s.MultiPosYInit = true;
             },
             {"b", "20 keV", "99 nm (X)", "99 nm (Y)"},
             10000},
        };
        for (const SCase& c : cases) {
            SOption o = TreeOptions(c.configurations, 20000.0, {{29, "Cu"}, {79, "Au"}});
            c.setUp(o);
            SwitchEveryResultOn(o, c.configurations - 1);
            const SLastBranch branch = UnfoldLastBranch(o);
            QVERIFY2(branch.mostNodes <= LevelItems, c.name);
            QVERIFY2(branch.unfolded == c.unfolded, c.name);
            std::vector<SNodeData> leaves;
            Leaves(branch.last, leaves);
            QVERIFY2(!leaves.empty() && leaves.front().RunIndex == c.lastRun, c.name);
            QVERIFY2(leaves.back().RunIndex == c.lastRun, c.name);
        }
    }

    // A tree small enough to build whole has its wide levels in ranges too,
    // each range holding its steps; a level of LevelItems steps has none.
    void wholeTreesGroupWideLevels()
    {
        SOption o = TreeOptions(1);
        o.m_simulation[0].NbStepEnergy = 4500;
        const std::vector<SResultTreeNode> top = BuildResultTree(o);
        QCOMPARE(static_cast<int>(top.size()), 5);
        QCOMPARE(top[0].m_text, std::string("20 \u2013 1019 keV"));
        QCOMPARE(top[4].m_text, std::string("4020 \u2013 4519 keV"));
        QVERIFY(!top[4].m_deferred);
        QCOMPARE(static_cast<int>(top[4].m_children.size()), 500);
        QCOMPARE(top[4].m_children.back().m_text, std::string("4519 keV"));
        o.m_simulation[0].NbStepEnergy = LevelItems;
        QCOMPARE(static_cast<int>(BuildResultTree(o).size()), LevelItems);
    }

    // The first and last range of the top level: a range of one step reads
    // as that step, ranges of ranges as their first and last steps.
    void rangeLabels()
    {
        const struct {
            int steps;
            const char* first;
            const char* last;
        } cases[] = {
            {1001, "20 \u2013 1019 keV", "1020 keV"},
            {1002, "20 \u2013 1019 keV", "1020 \u2013 1021 keV"},
            {1000001, "20 \u2013 1000019 keV", "1000020 keV"},
        };
        for (const auto& c : cases) {
            SOption o = TreeOptions(1);
            o.m_simulation[0].NbStepEnergy = c.steps;
            const std::vector<SResultTreeNode> top = BuildResultTree(o);
            QVERIFY2(top.size() >= 2, c.first);
            QCOMPARE(top.front().m_text, std::string(c.first));
            QCOMPARE(top.back().m_text, std::string(c.last));
        }
    }

    void captions()
    {
        SOption one = TreeOptions(1, 15000.0);
        SOptionSimulation& s = one.m_simulation[0];
        s.MultiPosXInit = s.MultiPosYInit = true;
        s.StartPosXInit = 100;
        s.StartPosYInit = 0;
        SNodeData node;
        QCOMPARE(ResultWindowCaption(one, node), std::string("(Energy: 15keVX: 100nmY: 0nm)"));
        node.EnergyIndex = 1;
        node.XIndex = 2;
        s.StepEnergy = 500.0;
        s.StepPosXInit = 50.0;
        QCOMPARE(ResultWindowCaption(one, node, ','), std::string("(Energy: 15,5keVX: 200nmY: 0nm)"));

        const SOption two = TreeOptions(2, 15000.0);
        QCOMPARE(ResultWindowCaption(two, SNodeData{}), std::string("(a, Energy: 15keV)"));
        SNodeData gone;
        gone.ConfigurationIndex = 2;
        QCOMPARE(ResultWindowCaption(two, gone), std::string());
    }

    // The deepest captions (two configurations, X and Y scanned) show whole
    // as the user opens the branches, and the tree narrows back when they
    // close.
    void treeShowsCaptionsWhole()
    {
        TFMain main;
        main.resize(1000, 600);
        SOption o = TreeOptions(2);
        for (int c = 0; c < 2; ++c) {
            SOptionSimulation& s = o.m_simulation[c];
            s.MultiPosXInit = s.MultiPosYInit = true;
            s.NbStepPosXInit = 2;
            s.StartPosXInit = -12345.5;
            o.m_resultTrajectory[c].DisplayTrajectory = true;
        }
        main.Session().Options() = o;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* tree = main.findChild<QTreeWidget*>("trvwSimulation");
        const int startWidth = tree->width();
        main.FormResultHandle().CreateTree();
        tree->setEnabled(true);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            (*it)->setExpanded(true);
        QApplication::processEvents();
        QVERIFY(tree->width() > startWidth);
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QRect shown = tree->visualItemRect(*it);
            const int needed = tree->fontMetrics().horizontalAdvance((*it)->text(0));
            QVERIFY2(shown.right() < tree->viewport()->width() && shown.width() >= needed,
                     qPrintable((*it)->text(0)));
        }
        QCOMPARE(tree->horizontalScrollBar()->maximum(), 0);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            tree->topLevelItem(i)->setExpanded(false);
        QCOMPARE(tree->width(), startWidth);
    }
};

QTEST_MAIN(ResultTreeTest)
#include "tst_ResultTree.moc"
