/*
 * Tests the number-text helpers in the C and German locales. ExponentForm writes a mantissa with
 * the given significant digits and a signed exponent. GeneralForm gives up to fifteen significant
 * digits and turns to exponent form below 1e-5 or beyond fifteen integer digits. FixedForm drops
 * trailing zeros. ReadNumber reads their output back, and on refusing any other text it leaves the
 * target unchanged.
 */
#include "forms/NumberForm.h"

#include <QtTest>

#include <cmath>
#include <limits>

class NumberFormTest : public QObject
{
    Q_OBJECT

private slots:
    void exponentForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("significant");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // clang-format off
        QTest::newRow("five digits") << 12345.678 << 5 << "1.2346E+4" << "1,2346E+4";
        QTest::newRow("below one") << 0.25 << 5 << "2.5000E-1" << "2,5000E-1";
        QTest::newRow("four digits") << 12345.678 << 4 << "1.235E+4" << "1,235E+4";
        // With five digits, 99999.7 rounds to 100000, so the mantissa becomes 1.0000 and the
        // exponent rises to 5.
        QTest::newRow("rounds up a decade") << 99999.7 << 5 << "1.0000E+5" << "1,0000E+5";
        QTest::newRow("zero") << 0.0 << 5 << "0.0000E+0" << "0,0000E+0";
        // Negative zero writes without a minus sign.
        QTest::newRow("negative zero") << -0.0 << 4 << "0.000E+0" << "0,000E+0";
        QTest::newRow("negative") << -0.000123456 << 4 << "-1.235E-4" << "-1,235E-4";
        QTest::newRow("large exponent") << 6.02e23 << 5 << "6.0200E+23" << "6,0200E+23";
        QTest::newRow("one digit") << 7.0 << 1 << "7E+0" << "7E+0";
        QTest::newRow("not a number") << std::nan("") << 5 << "NAN" << "NAN";
        QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << 5 << "-INF" << "-INF";
        // clang-format on
    }
    void exponentForm()
    {
        QFETCH(double, value);
        QFETCH(int, significant);
        QFETCH(QString, english);
        QFETCH(QString, german);
        QCOMPARE(ExponentForm(value, significant, QLocale::c()), english);
        QCOMPARE(ExponentForm(value, significant, QLocale(QLocale::German)), german);
    }

    void generalForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("english");
        QTest::newRow("line energy") << 8047.83 << "8047.83";
        QTest::newRow("integer") << 930.0 << "930";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("small decimal") << 0.00123 << "0.00123";
        // Below 1e-5 the exponent has no plus sign and no padding.
        QTest::newRow("below 1e-5") << 1e-7 << "1E-7";
        QTest::newRow("at 1e-5") << 1e-5 << "0.00001";
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("sixteen digits") << 1.5e20 << "1.5E20";
        QTest::newRow("negative") << -512.3 << "-512.3";
        // In doubles 0.1 + 0.2 is slightly above 0.3; fifteen significant digits round it back to
        // 0.3.
        QTest::newRow("rounded to fifteen digits") << 0.1 + 0.2 << "0.3";
        QTest::newRow("third of a nanometre") << -0.333 << "-0.333";
    }
    void generalForm()
    {
        QFETCH(double, value);
        QFETCH(QString, english);
        QCOMPARE(GeneralForm(value, QLocale::c()), english);
        QString german = english;
        // The German text is expected to differ only in its decimal separator, since none of these
        // values is grouped.
        german.replace('.', ',');
        QCOMPARE(GeneralForm(value, QLocale(QLocale::German)), german);
    }

    void fixedForm()
    {
        const QLocale c = QLocale::c();
        QCOMPARE(FixedForm(1234.56789, 3, c), QString("1234.568"));
        QCOMPARE(FixedForm(2.5, 3, c), QString("2.5"));
        QCOMPARE(FixedForm(12000.0, 3, c), QString("12000"));
        // At three decimals -0.0001 rounds to zero and writes as "0" without a sign.
        QCOMPARE(FixedForm(-0.0001, 3, c), QString("0"));
        QCOMPARE(FixedForm(0.000123456, 8, QLocale(QLocale::German)), QString("0,00012346"));
    }

    // What the forms write reads back; grouping, words and non-finite texts do not.
    void readNumber()
    {
        const QLocale german(QLocale::German);
        double v = -1.0;
        QVERIFY(ReadNumber(ExponentForm(12345.678, 5, german), v, german));
        // The five-digit German form of 12345.678 reads back as 12346, so the lost digits stay
        // lost.
        QCOMPARE(v, 12346.0);
        QVERIFY(ReadNumber(" 800 ", v, QLocale::c()));
        QCOMPARE(v, 800.0);
        QVERIFY(ReadNumber("1e3", v, QLocale::c()));
        QCOMPARE(v, 1000.0);
        // Grouping, words, non-finite texts, an overflowing 1e400 and a second point are all
        // refused, and v must keep -1.
        for (const char* bad : {"abc", "", "1,000.5", "nan", "inf", "1e400", "1.2.3"}) {
            v = -1.0;
            QVERIFY2(!ReadNumber(bad, v, QLocale::c()), bad);
            QCOMPARE(v, -1.0);
        }
    }
};

QTEST_GUILESS_MAIN(NumberFormTest)
#include "tst_NumberForm.moc"
