/*
 * Tests the choice of Qt platform made before any window opens, steered by QT_QPA_PLATFORM,
 * DISPLAY, WAYLAND_DISPLAY and XDG_SESSION_TYPE. The choice test applies each row's variables,
 * then calls ChooseHeadlessPlatform with fake probes that answer from globals and log every
 * question to `asked`. Each row then checks the platform left in the environment, the platform
 * reported as set, the silent displays, the plug-ins that cannot load, and the exact questions in
 * their order. The realProbes test runs PrepareHeadlessPlatform with the real probes against paths
 * that cannot exist, and checks the message written and the value returned.
 */
#include "app/DisplayProbe.h"
#include "app/HeadlessPlatform.h"

#include <QtTest>

#include <cstdlib>
#include <sstream>

namespace {

// The fakes: which servers answer, which platforms Qt has a plug-in for, and
// what they were asked, in order.
bool xAnswers = false;
// The fake servers' answers, set by choice from the row's answering column before each call.
bool waylandAnswers = false;
// The plug-ins FakeInstalled reports as present; replaced for each row.
QByteArrayList installed;
// Every question in order, compared entry for entry with the row's asked column, so a probe
// repeated, skipped or reordered fails the row.
QByteArrayList asked;

bool FakeX(const char* display)
{
    // A null display is logged as "(null)", so a row can tell an X probe asked with DISPLAY unset
    // ("xcb without X") from one asked with an empty name.
    asked << "x " + QByteArray(display != nullptr ? display : "(null)");
    return xAnswers;
}

bool FakeWayland(const char* display)
{
    // The name is logged as given; where WAYLAND_DISPLAY is unset, the rows show the name probed
    // in its place, wayland-0.
    asked << "wayland " + QByteArray(display);
    return waylandAnswers;
}

bool FakeInstalled(std::string_view platform)
{
    // A string_view need not end in a null byte, so the name is built from its size rather than
    // read as a C string.
    const QByteArray name(platform.data(), static_cast<qsizetype>(platform.size()));
    asked << "installed " + name;
    return installed.contains(name);
}

void Set(const char* name, const QByteArray& value)
{
    // A null QByteArray unsets the variable while an empty non-null one sets it to "", the
    // difference the "empty display" row relies on.
    if (value.isNull())
        unsetenv(name);
    else
        setenv(name, value.constData(), 1);
}

// The environment a case sets; a null value unsets the variable.
struct SEnvironment {
    // Each field feeds one variable in Apply: `none` leaves it unset, "" sets it empty.
    QByteArray platform;
    QByteArray display;
    QByteArray wayland;
    QByteArray session;

    // Writes all four variables every time, so nothing from an earlier row carries into the next.
    void Apply() const
    {
        Set("QT_QPA_PLATFORM", platform);
        Set("DISPLAY", display);
        Set("WAYLAND_DISPLAY", wayland);
        Set("XDG_SESSION_TYPE", session);
    }
};

}  // namespace

// Lets SEnvironment serve as a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(SEnvironment)

// The platform Qt would use is left alone where it can run; one reached past
// others that cannot is set; the offscreen platform is chosen for a batch
// when none can, silently when no display was named; the window is never
// sent offscreen past a display or a platform named. Nothing is started to
// choose: a display that answers, however slowly Qt then starts on it, is
// left to Qt where Qt has a plug-in for it.
class HeadlessPlatformTest : public QObject
{
    Q_OBJECT

    static inline const QByteArray none;
    // The plug-ins reported as installed in most rows; "XCB" is listed so the row naming XCB in
    // capitals finds its plug-in, and "vnc" serves the platform that needs no server.
    static inline const QByteArrayList all{"xcb", "wayland", "XCB", "vnc"};

    // The platforms of Qt's own choice, from the display variables.
    static void AddOwnChoiceRows()
    {
        // clang-format off
        QTest::newRow("no display") << SEnvironment{} << true << QByteArray("x wayland") << all
            << QByteArray("offscreen") << QByteArray() << QByteArrayList{} << QByteArrayList{};
        // DISPLAY and WAYLAND_DISPLAY set but empty count as no display: nothing is probed, no
        // silent display is reported, and even the window row goes offscreen.
        QTest::newRow("empty display") << SEnvironment{none, "", "", none} << false << QByteArray("x") << all
            << QByteArray("offscreen") << QByteArray() << QByteArrayList{} << QByteArrayList{};
        // X answers and xcb is installed: QT_QPA_PLATFORM stays unset, and the platform reported
        // is empty because after equals the unset original.
        QTest::newRow("X answers") << SEnvironment{none, ":0", none, none} << true << QByteArray("x") << all
            << none << QByteArray() << QByteArrayList{} << QByteArrayList{"x :0", "installed xcb"};
        QTest::newRow("Wayland answers") << SEnvironment{none, none, "wayland-1", none} << false
            << QByteArray("wayland") << all << none << QByteArray() << QByteArrayList{}
            << QByteArrayList{"wayland wayland-1", "installed wayland"};
        // A wayland session with no WAYLAND_DISPLAY probes wayland-0 and reports the variable as
        // not set.
        QTest::newRow("Wayland session") << SEnvironment{none, none, none, "wayland"} << true << QByteArray() << all
            << QByteArray("offscreen") << QByteArray("WAYLAND_DISPLAY (not set)") << QByteArrayList{}
            << QByteArrayList{"wayland wayland-0"};
        QTest::newRow("X silent, batch") << SEnvironment{none, ":99", none, none} << true << QByteArray() << all
            << QByteArray("offscreen") << QByteArray("DISPLAY=:99") << QByteArrayList{} << QByteArrayList{"x :99"};
        QTest::newRow("X silent, window") << SEnvironment{none, ":99", none, none} << false << QByteArray() << all
            << none << QByteArray("DISPLAY=:99") << QByteArrayList{} << QByteArrayList{"x :99"};
        // With WAYLAND_DISPLAY set, Wayland is asked before X even in an x11 session, and both
        // silent displays are reported, joined by "and".
        QTest::newRow("both silent") << SEnvironment{none, ":99", "w", "x11"} << true << QByteArray() << all
            << QByteArray("offscreen") << QByteArray("WAYLAND_DISPLAY=w and DISPLAY=:99") << QByteArrayList{}
            << QByteArrayList{"wayland w", "x :99"};
        // When X answers after a silent Wayland, xcb is set explicitly even for a window.
        QTest::newRow("X past silent Wayland") << SEnvironment{none, ":1", "w", none} << false << QByteArray("x")
            << all << QByteArray("xcb") << QByteArray() << QByteArrayList{}
            << QByteArrayList{"wayland w", "x :1", "installed xcb"};
        // Wayland answers but only xcb is installed, so wayland is reported as not loaded and the
        // batch goes offscreen; X is not asked because DISPLAY is unset.
        QTest::newRow("Wayland without plug-in") << SEnvironment{none, none, "w", none} << true
            << QByteArray("wayland") << QByteArrayList{"xcb"} << QByteArray("offscreen") << QByteArray()
            << QByteArrayList{"wayland"} << QByteArrayList{"wayland w", "installed wayland"};
        // clang-format on
    }

    // The platforms of a QT_QPA_PLATFORM list.
    static void AddListRows()
    {
        // clang-format off
        QTest::newRow("xcb without X") << SEnvironment{"xcb", none, none, none} << true << QByteArray("wayland")
            << all << QByteArray("offscreen") << QByteArray("DISPLAY (not set)") << QByteArrayList{}
            << QByteArrayList{"x (null)"};
        // A window keeps the platform the user named even though its display is silent; the
        // silence is still reported.
        QTest::newRow("xcb, window") << SEnvironment{"xcb", ":99", none, none} << false << QByteArray() << all
            << QByteArray("xcb") << QByteArray("DISPLAY=:99") << QByteArrayList{} << QByteArrayList{"x :99"};
        QTest::newRow("xcb answers") << SEnvironment{"xcb", ":1", none, none} << true << QByteArray("x") << all
            << QByteArray("xcb") << QByteArray() << QByteArrayList{} << QByteArrayList{"x :1", "installed xcb"};
        // Entries split at ';' and lose their options after ':'; wayland-egl probes wayland-0
        // because WAYLAND_DISPLAY is unset, then xcb probes :1, and neither answers.
        QTest::newRow("fallback list") << SEnvironment{"wayland-egl:x=1;xcb", ":1", none, none} << true
            << QByteArray() << all << QByteArray("offscreen")
            << QByteArray("WAYLAND_DISPLAY (not set) and DISPLAY=:1") << QByteArrayList{}
            << QByteArrayList{"wayland wayland-0", "x :1"};
        // Offscreen listed after a silent X is taken for a batch.
        QTest::newRow("offscreen past silent X, batch") << SEnvironment{"xcb;offscreen", ":99", none, none} << true
            << QByteArray() << all << QByteArray("offscreen") << QByteArray("DISPLAY=:99") << QByteArrayList{}
            << QByteArrayList{"x :99"};
        // For a window, the same list is left exactly as written.
        QTest::newRow("offscreen past silent X, window") << SEnvironment{"xcb;offscreen", ":99", none, none}
            << false << QByteArray() << all << QByteArray("xcb;offscreen") << QByteArray("DISPLAY=:99")
            << QByteArrayList{} << QByteArrayList{"x :99"};
        // An unknown platform is looked up but needs no server probe; the X at :1 is never asked,
        // so the batch falls to offscreen.
        QTest::newRow("not loaded, batch") << SEnvironment{"bogus", ":1", none, none} << true << QByteArray("x")
            << all << QByteArray("offscreen") << QByteArray() << QByteArrayList{"bogus"}
            << QByteArrayList{"installed bogus"};
        // Empty entries are skipped and ":a=1" is stripped before the lookup; the window leaves
        // the variable unchanged.
        QTest::newRow("not loaded, window") << SEnvironment{";bogus:a=1;;", none, none, none} << false
            << QByteArray() << all << QByteArray(";bogus:a=1;;") << QByteArray() << QByteArrayList{"bogus"}
            << QByteArrayList{"installed bogus"};
        // Repeated entries are probed again each time, as the asked log shows, yet bogus appears
        // only once in the not-loaded list.
        QTest::newRow("silent and not loaded") << SEnvironment{"xcb;bogus;xcb;bogus", ":99", none, none} << true
            << QByteArray() << all << QByteArray("offscreen") << QByteArray("DISPLAY=:99")
            << QByteArrayList{"bogus"} << QByteArrayList{"x :99", "installed bogus", "x :99", "installed bogus"};
        // Platform names compare without regard to case: XCB probes X and is set as written, past
        // bogus.
        QTest::newRow("X past one not loaded") << SEnvironment{"bogus;XCB", ":1", none, none} << false
            << QByteArray("x") << all << QByteArray("XCB") << QByteArray() << QByteArrayList{}
            << QByteArrayList{"installed bogus", "x :1", "installed XCB"};
        // vnc is installed and has no server to ask, so it is left alone even though DISPLAY is
        // silent.
        QTest::newRow("no server to ask") << SEnvironment{"vnc:size=800x600", ":99", none, none} << true
            << QByteArray() << all << QByteArray("vnc:size=800x600") << QByteArray() << QByteArrayList{}
            << QByteArrayList{"installed vnc"};
        // An offscreen named by the user asks nothing at all, not even whether it is installed.
        QTest::newRow("user's offscreen") << SEnvironment{"offscreen", none, none, none} << false << QByteArray()
            << all << QByteArray("offscreen") << QByteArray() << QByteArrayList{} << QByteArrayList{};
        // clang-format on
    }

private slots:
    void choice_data()
    {
        // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY and XDG_SESSION_TYPE.
        QTest::addColumn<SEnvironment>("environment");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QByteArray>("answering");      // "x", "wayland", "x wayland" or ""
        QTest::addColumn<QByteArrayList>("installed");  // the platforms Qt has a plug-in for
        QTest::addColumn<QByteArray>("after");          // QT_QPA_PLATFORM afterwards
        // The displays reported as not answering, named as in the message text; notLoaded lists
        // each missing plug-in once.
        QTest::addColumn<QByteArray>("silent");
        QTest::addColumn<QByteArrayList>("notLoaded");
        QTest::addColumn<QByteArrayList>("asked");
        AddOwnChoiceRows();
        AddListRows();
    }

    void choice()
    {
        QFETCH(SEnvironment, environment);
        QFETCH(bool, batch);
        QFETCH(QByteArray, answering);
        QFETCH(QByteArrayList, installed);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, silent);
        QFETCH(QByteArrayList, notLoaded);
        QFETCH(QByteArrayList, asked);
        environment.Apply();
        // "x wayland" sets both flags; "wayland" alone contains no "x", so the two flags stay
        // independent.
        xAnswers = answering.contains("x");
        waylandAnswers = answering.contains("wayland");
        ::installed = installed;
        ::asked.clear();
        // The fakes take the place of the X probe, the Wayland probe and the plug-in lookup, in
        // that order.
        const SPlatformChoice choice = ChooseHeadlessPlatform(batch, {FakeX, FakeWayland, FakeInstalled});
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), after);
        // m_platform holds only a platform the call set, so it is empty whenever QT_QPA_PLATFORM
        // ends as it began.
        QCOMPARE(QByteArray::fromStdString(choice.m_platform), after == environment.platform ? QByteArray() : after);
        QCOMPARE(QByteArray::fromStdString(choice.m_silent), silent);
        QByteArrayList notLoadedNames;
        // Converted to QByteArray so the list compares with the row's column and prints readably
        // on failure.
        for (const std::string& name : choice.m_notLoaded)
            notLoadedNames << QByteArray::fromStdString(name);
        QCOMPARE(notLoadedNames, notLoaded);
        QCOMPARE(::asked, asked);
    }

    // The real probes, at servers that are not there and at platforms that
    // are not installed or need no server; and what the program says before
    // a window that cannot open, or a batch that runs offscreen.
    void realProbes_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("said");
        // The path cannot exist, so the real X probe finds no server there.
        const QString silentX = QStringLiteral("No display answers at DISPLAY=/nonexistent/korvalis-test:0");
        const QString window = QStringLiteral(". Korvalis needs a display for its window. Without one, run a batch "
                                              "by naming its configuration files:\n  korvalis file.kvc ...\n");
        const QString batch = QStringLiteral("; the batch runs offscreen, without a window.\n");
        QTest::newRow("X, window") << QByteArray("xcb") << false << QByteArray("xcb") << silentX + window;
        QTest::newRow("X, batch") << QByteArray("xcb") << true << QByteArray("offscreen") << silentX + batch;
        // The control byte in the platform name comes out escaped as \x1b, not written raw to the
        // stream.
        QTest::newRow("not installed, window")
            << QByteArray("bogus\x1b[2J") << false << QByteArray("bogus\x1b[2J")
            << QStringLiteral("The Qt platform plug-in \"bogus\\x1b[2J\" cannot be loaded") + window;
        QTest::newRow("X and two not installed, batch")
            << QByteArray("bogus;xcb;vnc2:a=1") << true << QByteArray("offscreen")
            << silentX + QStringLiteral("; the Qt platform plug-ins \"bogus\" and \"vnc2\" cannot be loaded")
                   + batch;
        // xcb is silent but minimal loads: minimal is set and nothing is said, not even about the
        // silent X.
        QTest::newRow("a platform that loads")
            << QByteArray("xcb;minimal") << true << QByteArray("minimal") << QString();
    }

    void realProbes()
    {
        QFETCH(QByteArray, platform);
        QFETCH(bool, batch);
        QFETCH(QByteArray, after);
        QFETCH(QString, said);
        // The real probes answer no for a null or empty name and for a socket path that does not
        // exist.
        QVERIFY(!XDisplayAnswers(nullptr));
        QVERIFY(!XDisplayAnswers(""));
        QVERIFY(!WaylandDisplayAnswers(""));
        QVERIFY(!WaylandDisplayAnswers("/nonexistent/korvalis-test-wayland"));
        // The nulls unset WAYLAND_DISPLAY and XDG_SESSION_TYPE, so only DISPLAY and the row's
        // platform steer the choice.
        SEnvironment{platform, "/nonexistent/korvalis-test:0", QByteArray(), QByteArray()}.Apply();
        std::ostringstream errors;
        // The result says whether the program may go on: always in a batch, and for a window only
        // when nothing had to be said.
        QCOMPARE(PrepareHeadlessPlatform(batch, errors), batch || said.isEmpty());
        QCOMPARE(QString::fromStdString(errors.str()), said);
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), after);
    }
};

// No QApplication is constructed, so no platform plug-in is loaded while the tests change the
// environment.
QTEST_APPLESS_MAIN(HeadlessPlatformTest)
#include "tst_HeadlessPlatform.moc"
