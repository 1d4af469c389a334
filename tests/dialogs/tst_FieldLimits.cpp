#include "CMessageRecorder.h"
#include "DialogTesting.h"

#include "dialogs/CLocaleNumber.h"
#include "dialogs/TFOptionAdvanced.h"
#include "dialogs/TFOptionPhysicsModel.h"
#include "dialogs/TFOptionSimulation.h"
#include "dialogs/TFOptionXRay.h"
#include "options/ConfigurationFile.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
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
    struct SEdit
    {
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
            const auto f = std::find_if(fields.begin(), fields.end(), [&](const auto& x) { return x.key == std::string(e.key); });
            QVERIFY2(f != fields.end(), e.key);
            const bool whole = f->form != EOptionForm::Number;
            const double lo = f->unit.toFile(f->fileMinimum);
            const double hi = f->unit.toFile(f->fileMaximum);
            std::vector<double> values = {lo, hi, SixDigits(lo), SixDigits(hi)};
            for (const double outside : {Outside(lo, -1.0, whole), Outside(hi, 1.0, whole)})
                if (!whole || std::abs(outside) <= 2147483647.0)
                    values.push_back(outside);
            for (const double value : values)
                Try<Dialog, Handle>(list, e, *f, value, lo <= value && value <= hi, open);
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
        Type(*dialog, e.edit, f.form == EOptionForm::Number ? CLocaleNumber::FromReal(typed)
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
        QVERIFY2(!dialog->isVisible(), qPrintable(trace + " " + (messages.m_messages.empty() ? QString() : messages.m_messages[0].text)));
        const std::string path = m_folder.filePath("walk.kvc").toStdString();
        QVERIFY(!WriteConfigurationFile(path, options, 0).m_error);
        SOption read = MakeOptions(1);
        const SConfigurationFileStatus status = ReadConfigurationFile(path, read, 0, SApplicationDataAndOption{});
        QVERIFY2(!status.m_error, qPrintable(trace + " " + QString::fromStdString(status.m_message)));
        const double stored = f.get(record);
        const double back = f.get((read.*list)[0]);
        QVERIFY2(back == stored || std::abs(back - stored) <= 1e-14 * std::abs(stored), qPrintable(trace));
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void simulation()
    {
        // clang-format off
        Walk<TFOptionSimulation, COptionSimulationHandle, SOptionSimulation>(
            &SOption::m_simulation,
            {{"StartEnergy", "edStartEnergy"}, {"StartPosXInit", "edStartPosXInit"},
             {"StartPosYInit", "edStartPosYInit"}, {"NbElectron", "edNbElectron"},
             {"BeamCurrent", "edBeamCurrent"}, {"BeamDiameter", "edBeamDiameter"},
             {"BeamTheta", "edBeamTheta"}, {"BeamPhi", "edBeamPhi"}, {"TOA", "edAngleTOADetector"},
             {"AngleThetaDetector", "edAngleThetaDetector"}, {"AnglePhiDetector", "edAnglePhiDetector"}},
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
};

QTEST_MAIN(FieldLimitsTest)
#include "tst_FieldLimits.moc"
