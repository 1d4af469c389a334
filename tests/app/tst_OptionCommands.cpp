/*
 * Tests how File > New walks the option and result pages as a wizard, and how each Option and
 * Result command opens a single page in normal mode. CFakeOpener replaces the dialogs through
 * SetOptionOpener. It logs each page asked for with its wizard flag and the status it received,
 * and in wizard mode writes the row's outcome back into that status, which decides whether the
 * wizard goes on, finishes or stops. The wizard rows pair each sequence of outcomes with the pages
 * expected and whether a run starts.
 */
#include "AppTestSupport.h"
#include "MainWindowControls.h"

#include "app/COptionOpener.h"

#include <QAction>
#include <QToolButton>
#include <QtTest>

#include <string>
#include <vector>

// Needed so these vectors can be QTest column types.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Stands in for the dialogs: records every page opened and, on a chosen
// page, closes it the way the test asks (Next, Finish, Cancel, close box).
class CFakeOpener : public COptionOpener
{
public:
    // Leaves the status as it was received, the way the close box would.
    static constexpr int CloseBox = -1;

    // outcome[i]: what page i + 1 does in wizard mode; pages beyond it press Next.
    std::vector<int> outcome;
    // Page names in the order they were shown.
    std::vector<std::string> opened;
    std::vector<bool> wizardFlags;
    // The status value each page held on entry.
    std::vector<int> statusSeen;

    using Status = COptionDialog::Status;

    void ShowOptionSimulation(bool w, Status* s) override { Page("Simulation", w, s); }
    void ShowOptionSpecimen(bool w, Status* s) override { Page("Specimen", w, s); }
    void ShowOptionXRay(bool w, Status* s) override { Page("X-Ray", w, s); }
    void ShowOptionAdvanced(bool w, Status* s) override { Page("Advanced", w, s); }
    void ShowOptionPhysicsModel(bool w, Status* s) override { Page("Physics Model", w, s); }
    void ShowResultGeneral(bool w, Status* s) override { Page("Result General", w, s); }
    void ShowResultTrajectory(bool w, Status* s) override { Page("Result Trajectory", w, s); }
    void ShowResultDistribution(bool w, Status* s) override { Page("Result Distribution", w, s); }
    // Not a page: it takes no status, so it is only logged.
    void ShowResultSpecial() override { opened.push_back("Result Special"); }

private:
    void Page(const char* name, bool wizard, Status* status)
    {
        // The count of pages already opened is this page's position in the wizard, so outcome[0]
        // belongs to the first page shown.
        const std::size_t page = opened.size();
        opened.push_back(name);
        wizardFlags.push_back(wizard);
        statusSeen.push_back(*status);
        // Normal mode ignores the outcomes, so commands starts no run despite its Finish outcomes.
        if (!wizard)
            return;
        // Past the end of the list, a page presses Next (1).
        const int what = page < outcome.size() ? outcome[page] : 1;
        if (what != CloseBox)
            *status = static_cast<Status>(what);
    }
};

// clang-format off
const std::vector<std::string> AllPages = {"Simulation",     "Specimen",          "X-Ray",
                                           "Advanced",       "Physics Model",     "Result General",
                                           "Result Trajectory", "Result Distribution"};
// clang-format on

std::vector<std::string> FirstPages(int count) { return {AllPages.begin(), AllPages.begin() + count}; }

}  // namespace

// File > New leads through the eight pages; the Option and Result commands
// open one page each in normal mode.
class OptionCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void wizard_data()
    {
        QTest::addColumn<std::vector<int>>("outcome");
        QTest::addColumn<int>("configurations");
        QTest::addColumn<std::vector<std::string>>("pages");
        QTest::addColumn<bool>("runs");
        // The values written into the status: 1 moves on, 2 finishes and runs, 0 cancels; the
        // close box writes nothing.
        const int next = 1, finish = 2, cancel = 0, closeBox = CFakeOpener::CloseBox;
        // clang-format off
        QTest::newRow("finish on page 3") << std::vector<int>{next, next, finish} << 1 << FirstPages(3) << true;
        QTest::newRow("finish on page 1") << std::vector<int>{finish} << 1 << FirstPages(1) << true;
        QTest::newRow("cancel on page 3") << std::vector<int>{next, next, cancel} << 1 << FirstPages(3) << false;
        // The close box on page 2 leaves the 1 it received, so the wizard goes on; the default
        // Next on the last page then ends without a run.
        QTest::newRow("close box moves on") << std::vector<int>{next, closeBox, next} << 1 << AllPages
                                            << false;
        QTest::newRow("finish on the last page")
            << std::vector<int>{next, next, next, next, next, next, next, finish} << 1 << AllPages << true;
        QTest::newRow("last page closed by its box")
            << std::vector<int>{next, next, next, next, next, next, next, closeBox} << 1 << AllPages << false;
        QTest::newRow("close box, then finish")
            << std::vector<int>{closeBox, finish} << 1 << FirstPages(2) << true;
        // With no configuration, the wizard shows no page and starts nothing.
        QTest::newRow("no configuration") << std::vector<int>{finish} << 0 << std::vector<std::string>{}
                                          << false;
        // clang-format on
    }

    void wizard()
    {
        QFETCH(std::vector<int>, outcome);
        QFETCH(int, configurations);
        QFETCH(std::vector<std::string>, pages);
        QFETCH(bool, runs);
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        LoadCopper(window, 200);
        // ResizeOption(0) removes every configuration.
        if (configurations == 0)
            window.Session().ResizeOption(0);
        CFakeOpener opener;
        opener.outcome = outcome;
        window.SetOptionOpener(&opener);

        Command(window, "mmFileNew")->trigger();
        QCOMPARE(opener.opened, pages);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            QVERIFY(opener.wizardFlags[i]);
            // Every page starts from what the page before left: 1.
            QCOMPARE(opener.statusSeen[i], 1);
        }
        // Checked right after the trigger, while a started run is still going.
        QCOMPARE(window.Session().IsRunning(), runs);
        // Waits for any run to end so it does not outlive the window.
        QVERIFY(WaitForRunEnd(window));
        if (runs)
            QCOMPARE(window.Session().GetLastCompletedRunCount(), 1);
    }

    // Each command opens its own page in normal mode and leaves the wizard alone.
    void commands()
    {
        SStartedWindow started;
        QVERIFY(started.started);
        TFMain& window = started.window;
        CFakeOpener opener;
        // All Finish, so a command that wrongly used wizard mode would start a run and fail the
        // IsRunning check.
        opener.outcome = {2, 2, 2, 2, 2, 2, 2, 2};
        window.SetOptionOpener(&opener);
        const std::vector<std::pair<QAction*, std::string>> commands = {
            {Command(window, "mmOptionSimulation"), "Simulation"},
            {Command(window, "mmOptionSpecimen"), "Specimen"},
            {Command(window, "mmOptionXRay"), "X-Ray"},
            {Command(window, "mmOptionAdvanced"), "Advanced"},
            {Command(window, "mmOptionPhysicsModel"), "Physics Model"},
            {Command(window, "mmResultGeneral"), "Result General"},
            {Command(window, "mmResultTrajectory"), "Result Trajectory"},
            {Command(window, "mmResultDistribution"), "Result Distribution"},
        };
        for (const auto& [action, page] : commands) {
            opener.opened.clear();
            action->trigger();
            QCOMPARE(opener.opened, std::vector<std::string>{page});
            QVERIFY(!opener.wizardFlags.back());
            QVERIFY(!window.Session().IsRunning());
        }
        // The tool buttons run the same commands.
        opener.opened.clear();
        // The absorption tool button opens the X-Ray page.
        FindControl<QToolButton>(window, "spdbttnOptionAbsorption")->click();
        QCOMPARE(opener.opened, std::vector<std::string>{"X-Ray"});
        // Result > Special is never offered.
        opener.opened.clear();
        // The fake logs even ShowResultSpecial, so an empty log shows the command never reaches
        // the opener.
        Command(window, "mmResultSpecial")->trigger();
        QVERIFY(opener.opened.empty());
    }
};

QTEST_MAIN(OptionCommandsTest)
#include "tst_OptionCommands.moc"
