/*
 * Checks that CLocaleNumber::FromReal writes each value as the expected text and that ToReal reads
 * that text back to exactly the same double. The rows mark where plain decimals give way to
 * exponent form.
 */
#include "dialogs/CLocaleNumber.h"

#include <QtTest>

// The texts the dialogs show for numbers: the general form, plain decimals
// down to 1e-5, every text read back as the value it shows.
class LocaleNumberTest : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts use '.' as the separator, so every test runs under US English.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void fromReal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("default solid angle") << 0.00004 << "0.00004";
        QTest::newRow("negative") << -0.00002 << "-0.00002";
        QTest::newRow("lowest plain") << 1e-5 << "0.00001";
        QTest::newRow("computed solid angle") << 4.4178e-5 << "0.000044178";
        QTest::newRow("fifteen digits") << 1.23456789012345e-5 << "0.0000123456789012345";
        // Just under 1e-5 the text switches to a mantissa and a signed two-digit exponent.
        QTest::newRow("below 1e-5") << 9.99e-6 << "9.99E-06";
        QTest::newRow("beam current") << 1e-7 << "1E-07";
        QTest::newRow("1e-4") << 1e-4 << "0.0001";
        QTest::newRow("TOA of a simulation file") << 34.9999825903 << "34.9999825903";
        QTest::newRow("large") << 1e10 << "10000000000";
        QTest::newRow("zero") << 0.0 << "0";
    }

    void fromReal()
    {
        QFETCH(double, value);
        const QString text = CLocaleNumber::FromReal(value);
        QTEST(text, "text");
        double back = 0.0;
        QVERIFY(CLocaleNumber::ToReal(text, back));
        // Exact equality: the text must carry enough digits to restore every bit of the value.
        QCOMPARE(back, value);
    }
};

QTEST_MAIN(LocaleNumberTest)
#include "tst_LocaleNumber.moc"
