#include "XRayCopperRun.h"

#include "app/results/SpectrumSeries.h"

#include <QtTest>

class SpectrumWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Negative channels are drawn at 0 and left out of the sums; every curve
    // holds one point per channel at the same energies.
    void negativeValues()
    {
        const SpectrumSeries s = ComputeSpectrumSeries({100, 200, 300}, {1.0, -2.0, 3.0}, {0.5, 0.25, -1.0},
                                                       {0.5, -2.25, 4.0});
        QCOMPARE(s.sums[0], 4.0);
        QCOMPARE(s.sums[1], 0.75);
        QCOMPARE(s.sums[2], 4.5);
        QCOMPARE(s.curves[0][1], QPointF(200, 0));
        QCOMPARE(s.curves[1][2], QPointF(300, 0));
        const SpectrumRange r = InitialRange(s);
        QCOMPARE(r.minX, 100.0);
        QCOMPARE(r.maxX, 300.0);
        QCOMPARE(r.minY, 0.0);
        QCOMPARE(r.maxY, 4.0);
        // Arrays of unequal length: the shortest decides.
        QCOMPARE(ComputeSpectrumSeries({1, 2}, {1}, {1, 2}, {1, 2}).curves[2].size(), std::size_t(1));
    }

    void copperSpectrum()
    {
        const SXRaySpectrum& spectrum = CopperRun().results.m_resultXRay[0].Spectrum;
        const SXRaySpectrumTypeDetector& detected = spectrum.Emitted.State[3];
        const SpectrumSeries s = ComputeSpectrumSeries(spectrum.Axis.Centre, detected.Total, detected.Background,
                                                       detected.Characteristic);
        QCOMPARE(int(s.curves[0].size()), spectrum.Axis.NbBin);
        for (const auto& curve : s.curves)
            QCOMPARE(curve.size(), s.curves[0].size());
        QVERIFY(s.sums[0] > 0.0 && s.sums[1] > 0.0 && s.sums[2] > 0.0);
        QVERIFY(InitialRange(s).minY >= 0.0);
    }

    void referenceCurve()
    {
        QCOMPARE(ReferenceCurve(true, true), 0);
        QCOMPARE(ReferenceCurve(false, true), 2);
        QCOMPARE(ReferenceCurve(false, false), 1);
    }

    void rangeText_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("xLog");
        QTest::addColumn<bool>("yLog");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("value");
        // range 100 .. 300 eV, 0 .. 4
        QTest::newRow("not a number") << 3 << "abc" << false << false << "This is not a number" << 4.0;
        QTest::newRow("X Min above X Max") << 0 << "301" << false << false << "X Min can not be greater than X Max." << 100.0;
        QTest::newRow("X Min equal to X Max") << 0 << "300" << false << false << "" << 300.0;
        QTest::newRow("X Min 0 with log") << 0 << "0" << true << false << "X Min can not be less or egal a zero." << 100.0;
        QTest::newRow("X Max below X Min") << 1 << "99" << false << false << "X Max can not be less than X Min." << 300.0;
        QTest::newRow("X Max negative with log") << 1 << "-1e3" << true << false << "X Max can not be less than X Min." << 300.0;
        QTest::newRow("Y Min 0 with log") << 2 << "0" << false << true << "Y Min can not be less or egal a zero." << 0.0;
        QTest::newRow("Y Min 0 without log") << 2 << "0" << false << false << "" << 0.0;
        QTest::newRow("Y Min above Y Max") << 2 << "4.5" << false << false << "Y Min can not be greater than Y Max." << 0.0;
        QTest::newRow("Y Max exponent form") << 3 << "1.2346E+4" << false << true << "" << 12346.0;
        QTest::newRow("Y Max below Y Min") << 3 << "-1" << false << false << "Y Max can not be less than Y Min." << 4.0;
        QTest::newRow("Y Max 0 with log") << 3 << "0" << false << true << "Y Max can not be less or egal a zero." << 4.0;
    }
    void rangeText()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(bool, xLog);
        QFETCH(bool, yLog);
        SpectrumRange r{100.0, 300.0, 0.0, 4.0};
        QTEST(ApplyRangeText(r, row, text, xLog, yLog, QLocale::c()), "message");
        const double values[] = {r.minX, r.maxX, r.minY, r.maxY};
        QTEST(values[row], "value");
    }
};

QTEST_MAIN(SpectrumWindowTest)
#include "tst_SpectrumWindow.moc"
