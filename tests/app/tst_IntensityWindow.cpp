#include "XRayCopperRun.h"

#include "app/results/IntensityRows.h"
#include "app/results/TFMDIXRayIntensity.h"
#include "forms/NumberForm.h"
#include "xray/XRayLines.h"

#include <QtTest>

namespace {

SXRayElement Element(int Z, const char* symbol)
{
    SXRayElement e;
    e.Z = Z;
    e.Symbol = symbol;
    return e;
}

}  // namespace

class IntensityWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Copper at 20 keV: its four K lines and the L lines the run computed.
    void copperRows()
    {
        const SXRayCharacteristic& c = CopperRun().results.m_resultXRay[0].Region[0].Characteristic;
        const std::vector<IntensityRow> rows = ComputeIntensityRows(c, QLocale::c());
        QVERIFY(rows.size() >= 4);
        QCOMPARE(rows[0].line, QString("Ka1"));
        QCOMPARE(rows[0].z, QString("29"));
        QCOMPARE(rows[0].energy, GeneralForm(LineEnergyOf(29, XRayLines[0]), QLocale::c()));
        QCOMPARE(rows[0].detected, ExponentForm(c.Element[0].Line[1].Detected, 4, QLocale::c()));
        QVERIFY(c.Element[0].Line[1].Detected > 0.0);
        QVERIFY(QRegularExpression("^\\d\\.\\d{3}E[+-]\\d+$").match(rows[0].detected).hasMatch());
    }

    // A two-element record with Kb2 missing on one; the flags decide, the
    // shell flag included.
    void flagsDecide()
    {
        SXRayCharacteristic c;
        SXRayElement al = Element(13, "Al");
        al.HasK = al.HasKa1 = al.HasKa2 = al.HasKb1 = true;
        al.Line[1].Detected = 12345.678;
        SXRayElement au = Element(79, "Au");
        au.HasL = au.HasLa = au.HasLb1 = au.HasLb2 = au.HasLg = true;
        au.HasM = au.HasMa = true;
        au.HasKa1 = true;  // shell not computed: no row
        c.Element = {al, au};
        c.NbElement = 2;
        QStringList lines;
        for (const IntensityRow& r : ComputeIntensityRows(c, QLocale::c()))
            lines << r.line + " " + r.z;
        QCOMPARE(lines, (QStringList{"Ka1 13", "Ka2 13", "Kb1 13", "La 79", "Lb1 79", "Lb2 79", "Lg 79", "Ma 79"}));
        QCOMPARE(ComputeIntensityRows(c, QLocale::c())[0].detected, QString("1.235E+4"));

        // A count above the records held reads no further; nothing flagged, no row.
        c.NbElement = 5;
        QCOMPARE(ComputeIntensityRows(c, QLocale::c()).size(), std::size_t(8));
        QVERIFY(ComputeIntensityRows(SXRayCharacteristic{}, QLocale::c()).empty());
    }

    // The window: header, a row per line, one empty row when nothing is computed.
    void window()
    {
        const SXRayCharacteristic& c = CopperRun().results.m_resultXRay[0].Region[0].Characteristic;
        TFMDIXRayIntensity w(nullptr, &c);
        QCOMPARE(w.windowTitle(), QString("X-Ray Intensity"));
        QVERIFY(!w.GetNode().has_value());
        QCOMPARE(w.size(), QSize(624, 526));
        const std::vector<QStringList> cells = w.Cells();
        QCOMPARE(cells[0], (QStringList{"Line", "Z", "Energy", "I Detect"}));
        const std::vector<IntensityRow> rows = ComputeIntensityRows(c);
        QCOMPARE(cells.size(), rows.size() + 1);
        QCOMPARE(cells[1], (QStringList{rows[0].line, rows[0].z, rows[0].energy, rows[0].detected}));

        const SXRayCharacteristic nothing;
        TFMDIXRayIntensity empty(nullptr, &nothing);
        QCOMPARE(empty.Cells().size(), std::size_t(2));
        QCOMPARE(empty.Cells()[1], (QStringList{"", "", "", ""}));
    }
};

QTEST_MAIN(IntensityWindowTest)
#include "tst_IntensityWindow.moc"
