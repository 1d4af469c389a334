#include "app/DisplayProbe.h"
#include "app/HeadlessPlatform.h"

#include <QtTest>

#include <cstdlib>
#include <sstream>

namespace {

// The fake servers: which answer, and the display names they were asked at.
bool xAnswers = false;
bool waylandAnswers = false;
QByteArrayList asked;

bool FakeX(const char* display)
{
    asked << "x " + QByteArray(display != nullptr ? display : "(null)");
    return xAnswers;
}

bool FakeWayland(const char* display)
{
    asked << "wayland " + QByteArray(display);
    return waylandAnswers;
}

void Set(const char* name, const QByteArray& value)
{
    if (value.isNull())
        unsetenv(name);
    else
        setenv(name, value.constData(), 1);
}

}  // namespace

// The offscreen platform is chosen for a batch when no display the platform
// would use answers, silently when none was named; the window is never sent
// offscreen past a display that does not answer.
class HeadlessPlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QByteArray>("answering");  // "x", "wayland", "x wayland" or ""
        QTest::addColumn<QByteArray>("after");      // QT_QPA_PLATFORM afterwards
        QTest::addColumn<QByteArray>("silent");
        QTest::addColumn<QByteArrayList>("asked");
        // clang-format off
        const QByteArray none;
        QTest::newRow("no display") << none << none << none << true << QByteArray("x wayland")
            << QByteArray("offscreen") << QByteArray() << QByteArrayList{};
        QTest::newRow("empty display") << none << QByteArray("") << QByteArray("") << false << QByteArray("x")
            << QByteArray("offscreen") << QByteArray() << QByteArrayList{};
        QTest::newRow("X answers") << none << QByteArray(":0") << none << true << QByteArray("x")
            << none << QByteArray() << QByteArrayList{"x :0"};
        QTest::newRow("Wayland answers") << none << none << QByteArray("wayland-1") << false << QByteArray("wayland")
            << none << QByteArray() << QByteArrayList{"wayland wayland-1"};
        QTest::newRow("X silent, batch") << none << QByteArray(":99") << none << true << QByteArray()
            << QByteArray("offscreen") << QByteArray("DISPLAY=:99") << QByteArrayList{"x :99"};
        QTest::newRow("X silent, window") << none << QByteArray(":99") << none << false << QByteArray()
            << none << QByteArray("DISPLAY=:99") << QByteArrayList{"x :99"};
        QTest::newRow("both silent") << none << QByteArray(":99") << QByteArray("w") << true << QByteArray()
            << QByteArray("offscreen") << QByteArray("DISPLAY=:99 and WAYLAND_DISPLAY=w")
            << QByteArrayList{"x :99", "wayland w"};
        QTest::newRow("one of two answers") << none << QByteArray(":99") << QByteArray("w") << true
            << QByteArray("wayland") << none << QByteArray() << QByteArrayList{"x :99", "wayland w"};
        QTest::newRow("xcb without X") << QByteArray("xcb") << none << none << true << QByteArray("wayland")
            << QByteArray("offscreen") << QByteArray("DISPLAY (not set)") << QByteArrayList{"x (null)"};
        QTest::newRow("xcb, window") << QByteArray("xcb") << QByteArray(":99") << none << false << QByteArray()
            << QByteArray("xcb") << QByteArray("DISPLAY=:99") << QByteArrayList{"x :99"};
        QTest::newRow("xcb answers") << QByteArray("xcb") << QByteArray(":1") << none << true << QByteArray("x")
            << QByteArray("xcb") << QByteArray() << QByteArrayList{"x :1"};
        QTest::newRow("fallback list") << QByteArray("wayland-egl:x=1;xcb") << QByteArray(":1") << none << true
            << QByteArray() << QByteArray("offscreen") << QByteArray("WAYLAND_DISPLAY (not set) and DISPLAY=:1")
            << QByteArrayList{"wayland wayland-0", "x :1"};
        QTest::newRow("no server to ask") << QByteArray("vnc:size=800x600") << QByteArray(":99") << none << true
            << QByteArray() << QByteArray("vnc:size=800x600") << QByteArray() << QByteArrayList{};
        QTest::newRow("user's offscreen") << QByteArray("offscreen") << none << none << false << QByteArray()
            << QByteArray("offscreen") << QByteArray() << QByteArrayList{};
        // clang-format on
    }

    void choice()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(bool, batch);
        QFETCH(QByteArray, answering);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, silent);
        QFETCH(QByteArrayList, asked);
        Set("QT_QPA_PLATFORM", platform);
        Set("DISPLAY", display);
        Set("WAYLAND_DISPLAY", wayland);
        xAnswers = answering.contains("x");
        waylandAnswers = answering.contains("wayland");
        ::asked.clear();
        const SPlatformChoice choice = ChooseHeadlessPlatform(batch, {FakeX, FakeWayland});
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), after);
        QCOMPARE(QByteArray::fromStdString(choice.m_platform), after == platform ? QByteArray() : after);
        QCOMPARE(QByteArray::fromStdString(choice.m_silent), silent);
        QCOMPARE(::asked, asked);
    }

    // The real probes, at servers that are not there; and what the program
    // says before a window that cannot open, or a batch that runs offscreen.
    void silentServers()
    {
        QVERIFY(!XDisplayAnswers(nullptr));
        QVERIFY(!XDisplayAnswers(""));
        QVERIFY(!XDisplayAnswers("/nonexistent/korvalis-test:0"));
        QVERIFY(!WaylandDisplayAnswers(""));
        QVERIFY(!WaylandDisplayAnswers("/nonexistent/korvalis-test-wayland"));
        Set("QT_QPA_PLATFORM", "xcb");
        Set("DISPLAY", "/nonexistent/korvalis-test:0");
        std::ostringstream window;
        QVERIFY(!PrepareHeadlessPlatform(false, window));
        QVERIFY2(window.str().starts_with("No display answers at DISPLAY=/nonexistent/korvalis-test:0. Korvalis "
                                          "needs a display for its window."),
                 window.str().c_str());
        std::ostringstream batch;
        QVERIFY(PrepareHeadlessPlatform(true, batch));
        QCOMPARE(batch.str(), std::string("No display answers at DISPLAY=/nonexistent/korvalis-test:0; the batch "
                                          "runs offscreen, without a window.\n"));
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }
};

QTEST_GUILESS_MAIN(HeadlessPlatformTest)
#include "tst_HeadlessPlatform.moc"
