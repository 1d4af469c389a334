#include "CMessageRecorder.h"
#include "DialogTesting.h"
#include "ModalDriver.h"
#include "SpecimenFixtures.h"

#include "dialogs/CLocaleNumber.h"
#include "dialogs/TFOptionAdvanced.h"
#include "dialogs/TFOptionPhysicsModel.h"
#include "dialogs/TFOptionSimulation.h"
#include "dialogs/TFOptionSpecimen.h"
#include "dialogs/TFOptionXRay.h"
#include "dialogs/TFResultDistribution.h"
#include "options/COptionSpecimenHandle.h"
#include "options/ConfigurationFile.h"
#include "options/OptionFileLimits.h"
#include "options/XRayLayoutBounds.h"

#include <QCheckBox>
#include <QComboBox>

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>
#include <limits>

// Every field a dialog edits walked through what a configuration file may
// hold: its minimum and maximum, a value just outside each, and each limit
// with six significant digits. Ok takes what is within and the
// configuration file written from it reads back; Ok refuses what is outside,
// naming the field, and stores nothing.
class FieldLimitsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    SOptionSimulation m_simulation;

    // One edit of a dialog: its key and the factor from the file's unit to
    // the dialog's (the minimum energy is eV in the file, keV in the dialog).
    struct SEdit {
        const char* key;
        const char* edit;
        double scale = 1.0;
    };

    static double SixDigits(double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.6g", value);
        return std::strtod(text, nullptr);
    }

    static double Outside(double limit, double direction, bool whole)
    {
        if (whole)
            return limit + direction;
        if (std::abs(limit) == std::numeric_limits<double>::max())
            return direction * INFINITY;
        // Five decimals: the detector rounds its values to them.
        const double step = limit == 0.0 ? 1e-5 : std::pow(10.0, std::floor(std::log10(std::abs(limit))) - 5);
        return limit + direction * std::max(step, std::abs(limit) < 1e5 ? 1e-5 : 0.0);
    }

    // Types each value into the edit of each field, presses Ok, and checks
    // the outcome against the field's file range; within it, the record
    // goes through a configuration file.
    template <class Dialog, class Handle, class Record>
    void Walk(std::vector<Record> SOption::*list, const std::vector<SEdit>& edits,
              const std::function<std::unique_ptr<Dialog>(Record&)>& open)
    {
        for (const SEdit& e : edits) {
            const auto& fields = Handle::Table().Fields();
            const auto f = std::find_if(fields.begin(), fields.end(),
                                        [&](const auto& x) { return x.key == std::string(e.key); });
            QVERIFY2(f != fields.end(), e.key);
            const double lo = f->unit.toFile(f->fileMinimum);
            const double hi = f->unit.toFile(f->fileMaximum);
            for (const double value : Values(*f))
                Try<Dialog, Handle>(list, e, *f, value, lo <= value && value <= hi && WithinRunBounds(e.key, value),
                                    open);
        }
    }

    template <class Dialog, class Handle, class Record, class Field>
    void Try(std::vector<Record> SOption::*list, const SEdit& e, const Field& f, double value, bool within,
             const std::function<std::unique_ptr<Dialog>(Record&)>& open)
    {
        const QString trace = QString("%1 = %2").arg(e.key).arg(value, 0, 'g', 17);
        SOption options = MakeOptions(1);
        ResetConfiguration(options, 0, SApplicationDataAndOption{});
        Record& record = (options.*list)[0];
        const Record before = record;
        CMessageRecorder messages;
        auto dialog = open(record);
        const double typed = value / e.scale;
        Type(*dialog, e.edit,
             f.form == EOptionForm::Number ? CLocaleNumber::FromReal(typed)
                                           : CLocaleNumber::FromInt(static_cast<std::int64_t>(typed)));
        Press(*dialog, "bttnOk");
        if (!within) {
            QVERIFY2(dialog->isVisible(), qPrintable(trace));
            QVERIFY2(messages.m_messages.size() == 1, qPrintable(trace));
            QCOMPARE(messages.m_messages[0].caption, QString("Conversion Error"));
            QVERIFY2(messages.m_messages[0].text.startsWith("Error in the field "), qPrintable(trace));
            QCOMPARE(f.get(record), f.get(before));
            return;
        }
        QVERIFY2(!dialog->isVisible(),
                 qPrintable(trace + " " + (messages.m_messages.empty() ? QString() : messages.m_messages[0].text)));
        const std::string path = m_folder.filePath("walk.kvc").toStdString();
        QVERIFY(!WriteConfigurationFile(path, options, 0).m_error);
        SOption read = MakeOptions(1);
        const SConfigurationFileStatus status = ReadConfigurationFile(path, read, 0, SApplicationDataAndOption{});
        QVERIFY2(!status.m_error, qPrintable(trace + " " + QString::fromStdString(status.m_message)));
        const double stored = f.get(record);
        const double back = f.get((read.*list)[0]);
        QVERIFY2(back == stored || std::abs(back - stored) <= 1e-14 * std::abs(stored), qPrintable(trace));
    }

    // A start energy (keV) that the default spectrum lays out, depth bins
    // that a run point lays out: beyond, Ok refuses them with the fields
    // they go with.
    static bool WithinRunBounds(const char* key, double value)
    {
        SOptionSimulation series;
        series.StartEnergy = value * 1e3;
        series.NbStepEnergy = 1;
        if (std::string(key) == "NbFilm")
            return value <= MaxDepthBins;
        return std::string(key) != "StartEnergy" || !FindEnergySeriesOutsideRunBounds(series, SOptionXRayDetector());
    }

    // One dialog's Ok against the fields taken together: the text typed into
    // the edit is refused naming the bound, or taken.
    template <class Dialog>
    void TryRunBound(Dialog& dialog, const char* edit, const QString& text, const char* bound)
    {
        CMessageRecorder messages;
        Type(dialog, edit, text);
        Press(dialog, "bttnOk");
        if (*bound == '\0') {
            QVERIFY2(
                !dialog.isVisible(),
                qPrintable(text + (messages.m_messages.empty() ? QString() : " " + messages.m_messages[0].text)));
            return;
        }
        QVERIFY2(dialog.isVisible(), qPrintable(text));
        QCOMPARE(messages.m_messages.size(), std::size_t{1});
        QVERIFY2(messages.m_messages[0].text.startsWith("Error in the field "),
                 qPrintable(messages.m_messages[0].text));
        QVERIFY2(messages.m_messages[0].text.contains(bound), qPrintable(messages.m_messages[0].text));
    }

    // The values of a row walked: its limits, their six digits and, where
    // the member can hold it, a value just outside each (file units).
    template <class Field>
    static std::vector<double> Values(const Field& f)
    {
        const bool whole = f.form != EOptionForm::Number;
        const double lo = f.unit.toFile(f.fileMinimum);
        const double hi = f.unit.toFile(f.fileMaximum);
        std::vector<double> values = {lo, hi, SixDigits(lo), SixDigits(hi)};
        for (const double outside : {Outside(lo, -1.0, whole), Outside(hi, 1.0, whole)})
            if (!whole || std::abs(outside) <= 2147483647.0)
                values.push_back(outside);
        return values;
    }

    // One value of a specimen dialog's field (a value of the specimen, its
    // first region or element, or of the electric field): typed by type,
    // then Ok. Counts the dialog takes at the nearest limit (as it takes a
    // count below 1 as 1) are stored as that limit; every other value outside
    // the range is refused, naming the field, and nothing is stored (an
    // element's value is refused by the element dialog's Ok, and the
    // specimen dialog's Ok then stores the record as it was). What is stored
    // goes through a configuration file.
    enum class EClamp { None, Below, Both };

    // A z bound within its file range that turns the default box over: the
    // Ok refuses it as the start of a run does, naming the field. The top of
    // the specimen and of its region is 0, the region's bottom -2e10 nm.
    static bool TurnsTheBoxOver(std::string_view key, double value)
    {
        if (key == "hZMinSpecimen" || key == "hZMinRegion")
            return value >= 0.0;
        return key == "hZMaxRegion" && value <= -2e10;
    }

    template <class Record>
    void TrySpecimen(const SOptionField<Record>& f, const std::function<Record&(SOption&)>& record, double value,
                     const std::function<void(TFOptionSpecimen&, const QString&)>& type, EClamp clamp,
                     bool inElementDialog)
    {
        const QString trace = QString("%1 = %2").arg(f.key).arg(value, 0, 'g', 17);
        const double lo = f.fileMinimum, hi = f.fileMaximum;
        const bool within = lo <= value && value <= hi && !TurnsTheBoxOver(f.key, value);
        const bool clamped = (clamp != EClamp::None && value < lo) || (clamp == EClamp::Both && value > hi);
        SOption options = MakeOptions(1);
        ResetConfiguration(options, 0, SApplicationDataAndOption{});
        const SOption before = options;
        CMessageRecorder messages;
        TFOptionSpecimen dialog(&options.m_specimen[0], &options.m_electricField[0], &options.m_simulation[0],
                                m_folder.path().toStdString(), false, nullptr);
        ShowActive(dialog);
        type(dialog, f.form == EOptionForm::Number ? CLocaleNumber::FromReal(value)
                                                   : CLocaleNumber::FromInt(static_cast<std::int64_t>(value)));
        Press(dialog, "bttnOk");
        if (!within && !clamped) {
            QVERIFY2(dialog.isVisible() != inElementDialog, qPrintable(trace));
            QVERIFY2(messages.m_messages.size() == 1, qPrintable(trace));
            QCOMPARE(messages.m_messages[0].caption, QString("Conversion Error"));
            QVERIFY2(messages.m_messages[0].text.startsWith("Error in the field "), qPrintable(trace));
            QVERIFY2(RecordText(record(options)) == RecordText(record(const_cast<SOption&>(before))),
                     qPrintable(trace));
            return;
        }
        QVERIFY2(!dialog.isVisible(),
                 qPrintable(trace + " " + (messages.m_messages.empty() ? QString() : messages.m_messages[0].text)));
        const double stored = f.get(record(options));
        if (clamped)
            QCOMPARE(stored, value < lo ? lo : hi);
        const SOption read = ThroughConfigurationFile(options, trace);
        const double back = f.get(record(const_cast<SOption&>(read)));
        QVERIFY2(back == stored || std::abs(back - stored) <= 1e-14 * std::abs(stored), qPrintable(trace));
    }

    template <class Record>
    void WalkSpecimen(const COptionTable<Record>& table, const char* key,
                      const std::function<Record&(SOption&)>& record,
                      const std::function<void(TFOptionSpecimen&, const QString&)>& type,
                      EClamp clamp = EClamp::None, bool inElementDialog = false)
    {
        const auto* f = table.Find(key);
        QVERIFY2(f != nullptr, key);
        for (const double value : Values(*f))
            TrySpecimen(*f, record, value, type, clamp, inElementDialog);
    }

    SOption ThroughConfigurationFile(const SOption& options, const QString& trace)
    {
        const std::string path = m_folder.filePath("walk.kvc").toStdString();
        [&] { QVERIFY(!WriteConfigurationFile(path, options, 0).m_error); }();
        SOption read = MakeOptions(1);
        const SConfigurationFileStatus status = ReadConfigurationFile(path, read, 0, SApplicationDataAndOption{});
        [&] { QVERIFY2(!status.m_error, qPrintable(trace + " " + QString::fromStdString(status.m_message))); }();
        return read;
    }

    static std::function<void(TFOptionSpecimen&, const QString&)> Edit(const char* name)
    {
        return [name](TFOptionSpecimen& dialog, const QString& text) { Type(dialog, name, text); };
    }
    static std::function<void(TFOptionSpecimen&, const QString&)> Cell(int row)
    {
        return [row](TFOptionSpecimen& dialog, const QString& text) {
            Control<QTableWidget>(dialog, "strgrdRegion")->item(row, 1)->setText(text);
        };
    }
    // Typed into the element dialog of the first region, with the density
    // the user's when density is set; Ok there, and Cancel when Ok refused.
    static std::function<void(TFOptionSpecimen&, const QString&)> ElementCell(int row, bool density = false)
    {
        return [row, density](TFOptionSpecimen& dialog, const QString& text) {
            Control<QCheckBox>(dialog, "chckbxUserDefinedDensity")->setChecked(density);
            CModalDriver driver({{"Option element for the region 1", [row, text](QDialog& elements) {
                                      TypeIntoCell(Control<QTableWidget>(elements, "strgrdElement"), row, 2, text);
                                      Press(elements, "bttnOk");
                                      if (elements.isVisible())
                                          Press(elements, "bttnCancel");
                                  }}});
            dialog.EditRegionElements(0);
        };
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void simulation()
    {
        // theta follows TOA (walked here); a theta typed past its range
        // is refused through TOA (tst_OptionSimulation).
        // clang-format off
        Walk<TFOptionSimulation, COptionSimulationHandle, SOptionSimulation>(
            &SOption::m_simulation,
            {{"StartEnergy", "edStartEnergy"}, {"StartPosXInit", "edStartPosXInit"},
             {"StartPosYInit", "edStartPosYInit"}, {"NbElectron", "edNbElectron"},
             {"BeamCurrent", "edBeamCurrent"}, {"BeamDiameter", "edBeamDiameter"},
             {"BeamTheta", "edBeamTheta"}, {"BeamPhi", "edBeamPhi"}, {"TOA", "edAngleTOADetector"},
             {"AnglePhiDetector", "edAnglePhiDetector"}},
            [this](SOptionSimulation& r) {
                auto d = std::make_unique<TFOptionSimulation>(&r, m_folder.path().toStdString(), false, nullptr);
                ShowActive(*d);
                return d;
            });
        // clang-format on
    }

    void xray()
    {
        // clang-format off
        Walk<TFOptionXRay, COptionXRayDetectorHandle, SOptionXRayDetector>(
            &SOption::m_xrayDetector,
            {{"DistanceDetector", "edDistanceDetector"}, {"Time", "edTime"},
             {"WindowThickness", "edWindowThickness"}, {"CrystalThickness", "edCrystalThickness"},
             {"CrystalRadius", "edCrystalRadius"}, {"CarbonThickness", "edCarbonThickness"},
             {"DeadLayerThickness", "edDeadLayerThickness"}, {"GoldThickness", "edGoldThickness"}},
            [this](SOptionXRayDetector& r) {
                auto d = std::make_unique<TFOptionXRay>(&r, &m_simulation, m_folder.path().toStdString(), false,
                                                        nullptr);
                ShowActive(*d);
                return d;
            });
        // clang-format on
    }

    // Values inside their own ranges that no run point lays out: the
    // energies past the spectrum of the detector's channel width, a
    // distribution past its channel bound.
    void runBounds()
    {
        const std::string folder = m_folder.path().toStdString();
        SOption options = MakeOptions(1);
        ResetConfiguration(options, 0, SApplicationDataAndOption{});
        options.m_xrayDetector[0].TypeeVChannel = 1;  // 5 eV: up to 250000 keV
        {
            SOptionSimulation record = options.m_simulation[0];
            TFOptionSimulation refused(&record, folder, false, nullptr, nullptr, &options.m_xrayDetector[0]);
            ShowActive(refused);
            TryRunBound(refused, "edStartEnergy", "2147483647", "at most 5e+07, up to 250000 keV");
            TryRunBound(refused, "edStartEnergy", "250000.01", "up to 250000 keV");
            TryRunBound(refused, "edStartEnergy", "250000", "");
            QCOMPARE(record.StartEnergy, 250000e3);
        }
        {
            SOptionSimulation simulation = options.m_simulation[0];
            simulation.StartEnergy = 300000e3;
            SOptionXRayDetector record = options.m_xrayDetector[0];
            record.TypeeVChannel = 2;
            TFOptionXRay dialog(&record, &simulation, folder, false, nullptr);
            ShowActive(dialog);
            Control<QComboBox>(dialog, "cmbbxeVChannel")->setCurrentIndex(0);  // 5 eV
            TryRunBound(dialog, "edTime", "100", "300000 keV");
            QCOMPARE(record.TypeeVChannel, std::int8_t{2});
            Control<QComboBox>(dialog, "cmbbxeVChannel")->setCurrentIndex(1);  // 10 eV
            TryRunBound(dialog, "edTime", "100", "");
            QCOMPARE(record.TypeeVChannel, std::int8_t{2});
        }
        {
            SOptionResultDistribution record = options.m_resultDistribution[0];
            TFResultDistribution dialog(&record, folder, false, nullptr);
            ShowActive(dialog);
            TryRunBound(dialog, "edNbBEDepth", "50000001", "at most 50000000");
            QCOMPARE(record.NbBSEDepth, options.m_resultDistribution[0].NbBSEDepth);
            TryRunBound(dialog, "edNbBEDepth", "50000000", "");
            QCOMPARE(record.NbBSEDepth, 50000000);
        }
    }

    void advancedAndPhysics()
    {
        // clang-format off
        Walk<TFOptionAdvanced, COptionAdvancedHandle, SOptionAdvanced>(
            &SOption::m_advanced,
            {{"NbFilm", "edNbFilm"}, {"NbWindow", "edNbWindow"}, {"FactorB", "edFB"}, {"FactorK", "edFK"},
             {"FactorL", "edFL"}, {"FactorM", "edFM"}},
            [this](SOptionAdvanced& r) {
                auto d = std::make_unique<TFOptionAdvanced>(&r, m_folder.path().toStdString(), false, nullptr);
                ShowActive(*d);
                return d;
            });
        Walk<TFOptionPhysicsModel, COptionPhysicsModelHandle, SOptionPhysicsModel>(
            &SOption::m_physicsModel, {{"MinimumElectronEnergy", "edElectronEnergyMinimum", 1000.0}, {"Idum", "edIdum"}},
            [this](SOptionPhysicsModel& r) {
                auto d = std::make_unique<TFOptionPhysicsModel>(&r, m_folder.path().toStdString(), false, nullptr);
                ShowActive(*d);
                return d;
            });
        // clang-format on
    }

    // The specimen dialog's edits and region cells, and the element dialog's
    // cells, each at the limits of its row. The region count cannot be typed
    // outside its range: the dialog takes 0 as 1 and 1001 as 1000, as it
    // takes an element count below 1 as 1.
    void specimen()
    {
        using H = COptionSpecimenHandle;
        const std::function<SOptionSpecimen&(SOption&)> specimen = [](SOption& o) -> SOptionSpecimen& {
            return o.m_specimen[0];
        };
        const std::function<SRegion&(SOption&)> region = [](SOption& o) -> SRegion& {
            return o.m_specimen[0].Region.at(0);
        };
        const std::function<SOptionElectricField&(SOption&)> field = [](SOption& o) -> SOptionElectricField& {
            return o.m_electricField[0];
        };
        WalkSpecimen(H::Table(), "hZMinSpecimen", specimen, Edit("edhZMinSpecimen"));
        WalkSpecimen(H::Table(), "NbRegion", specimen, Edit("edNbRegion"), EClamp::Both);
        WalkSpecimen(H::RegionTable(), "hZMinRegion", region, Cell(TFOptionSpecimen::RowZMin));
        WalkSpecimen(H::RegionTable(), "hZMaxRegion", region, Cell(TFOptionSpecimen::RowZMax));
        WalkSpecimen(H::RegionTable(), "NbElement", region, Cell(TFOptionSpecimen::RowNbElement), EClamp::Below);
        WalkSpecimen(H::RegionTable(), "MeanDensity", region, Cell(TFOptionSpecimen::RowMeanDensity));
        WalkSpecimen(H::RegionTable(), "MeanZ", region, Cell(TFOptionSpecimen::RowMeanZ));
        WalkSpecimen(H::RegionTable(), "TotalWeightFraction", region,
                     Cell(TFOptionSpecimen::RowTotalWeightFraction));
        WalkSpecimen(COptionElectricFieldHandle::Table(), "EFieldEMax", field, Edit("edElectricFieldEMax"));
        WalkSpecimen(COptionElectricFieldHandle::Table(), "EFieldZMax", field, Edit("edElectricFieldZMax"));
    }

    // The element dialog's atomic number at every limit, its density at the
    // lower one. The fractions must total 1 and the densities of a region
    // near the largest number make the atomic densities computed from them
    // overflow: the upper ends of those rows are out of a user's reach.
    void element()
    {
        const auto& table = COptionSpecimenHandle::ElementTable();
        const std::function<SElement&(SOption&)> element = [](SOption& o) -> SElement& {
            return o.m_specimen[0].Region.at(0).Element.at(0);
        };
        WalkSpecimen(table, "Z_", element, ElementCell(1), EClamp::None, true);
        const auto* density = table.Find("Density_");
        TrySpecimen(*density, element, Outside(density->fileMinimum, -1.0, false), ElementCell(6, true),
                    EClamp::None, true);

        // The lowest element density a file holds leaves the only element
        // without a density, and the region the user's density of 0: the Ok
        // refuses the region, as the start of a run does, naming the key.
        SOption options = MakeOptions(1);
        ResetConfiguration(options, 0, SApplicationDataAndOption{});
        CMessageRecorder messages;
        TFOptionSpecimen dialog(&options.m_specimen[0], &options.m_electricField[0], &options.m_simulation[0],
                                m_folder.path().toStdString(), false, nullptr);
        ShowActive(dialog);
        ElementCell(6, true)(dialog, CLocaleNumber::FromReal(density->fileMinimum));
        Press(dialog, "bttnOk");
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.m_messages.size(), std::size_t{1});
        QVERIFY2(messages.m_messages[0].text.startsWith("Region 1, MeanDensity: "),
                 qPrintable(messages.m_messages[0].text));
        QCOMPARE(options.m_specimen[0].Region[0].Element[0].Density, 1.429);
    }
};

QTEST_MAIN(FieldLimitsTest)
#include "tst_FieldLimits.moc"
