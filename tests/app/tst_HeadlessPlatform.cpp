#include "app/HeadlessPlatform.h"

#include <QtTest>

#include <cstdlib>

// The offscreen platform is chosen only when nothing else could show a window
// and the user chose no platform.
class HeadlessPlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("after");
        // clang-format off
        QTest::newRow("no display") << QByteArray() << QByteArray() << QByteArray()
                                    << QByteArray("offscreen") << QByteArray("offscreen");
        QTest::newRow("X display") << QByteArray() << QByteArray(":0") << QByteArray()
                                   << QByteArray() << QByteArray();
        QTest::newRow("Wayland") << QByteArray() << QByteArray() << QByteArray("wayland-0")
                                 << QByteArray() << QByteArray();
        QTest::newRow("user's platform") << QByteArray("xcb") << QByteArray() << QByteArray()
                                         << QByteArray() << QByteArray("xcb");
        QTest::newRow("empty display") << QByteArray() << QByteArray("") << QByteArray("")
                                       << QByteArray("offscreen") << QByteArray("offscreen");
        // clang-format on
    }

    void choice()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, after);
        const auto set = [](const char* name, const QByteArray& value) {
            if (value.isNull())
                unsetenv(name);
            else
                setenv(name, value.constData(), 1);
        };
        set("QT_QPA_PLATFORM", platform);
        set("DISPLAY", display);
        set("WAYLAND_DISPLAY", wayland);
        QCOMPARE(QByteArray::fromStdString(ChooseHeadlessPlatform()), expected);
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), after);
    }
};

QTEST_GUILESS_MAIN(HeadlessPlatformTest)
#include "tst_HeadlessPlatform.moc"
