#include "DialogTesting.h"
#include "ModalDriver.h"
#include "SpecimenFixtures.h"

#include "dialogs/TFOptionSimulation.h"
#include "dialogs/TFOptionSpecimen.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/ConfigurationFile.h"
#include "options/OptionConsistency.h"
#include "options/SOption.h"
#include "platform/CWarningSink.h"
#include "run/DocumentedRangeCheck.h"

#include <QCheckBox>
#include <QTemporaryDir>

#include <sstream>

// What the option dialogs store agrees with what it is derived from, after
// the configuration file and the simulation file: the run-start checks
// never warn about options the program made itself.
class DialogOptionsAgreeTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    static SOption Defaults()
    {
        SOption options = MakeOptions(1);
        ResetConfiguration(options, 0, SApplicationDataAndOption{});
        return options;
    }

    // The options written into a configuration file and read back, and
    // through the option half of a simulation file.
    std::vector<SOption> ThroughBothFiles(const SOption& options)
    {
        const std::string path = m_folder.filePath("made.kvc").toStdString();
        SOption configuration = MakeOptions(1);
        if (WriteConfigurationFile(path, options, 0).m_error
            || ReadConfigurationFile(path, configuration, 0, SApplicationDataAndOption{}).m_error)
            qFatal("the configuration file did not go through");
        std::stringstream file;
        file << options;
        SOption simulation = MakeOptions(1);
        file >> simulation;
        if (!file)
            qFatal("the simulation file did not go through");
        return {configuration, simulation};
    }

    static QString Joined(const CWarningSink& warnings)
    {
        QStringList lines;
        for (const std::string& line : warnings.Messages())
            lines << QString::fromStdString(line);
        return lines.join('\n');
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Two regions typed into the element dialog: iron-nickel by weight,
    // gold hydride by atoms (the editor's rounding at its coarsest).
    void specimenFromTheDialogs()
    {
        SOption options = Defaults();
        SOptionSpecimen& record = options.m_specimen[0];
        record = MakeSpecimen(1, {{MakeElement(8, 1.0)}, {MakeElement(8, 1.0)}});
        COptionDialog::Status status = COptionDialog::StatusNext;
        TFOptionSpecimen dialog(&record, &options.m_electricField[0], &options.m_simulation[0],
                                m_folder.path().toStdString(), false, &status);
        ShowActive(dialog);
        auto* regions = Control<QTableWidget>(dialog, "strgrdRegion");
        regions->item(TFOptionSpecimen::RowNbElement, 1)->setText("2");
        regions->item(TFOptionSpecimen::RowNbElement, 2)->setText("2");
        const auto type = [](const QStringList& cells) {
            return [cells](QDialog& element) {
                auto* grid = Control<QTableWidget>(element, "strgrdElement");
                for (const QString& cell : cells) {
                    const QStringList at = cell.split(' ');
                    TypeIntoCell(grid, at[0].toInt(), at[1].toInt(), at[2]);
                }
                CommitCell(grid);
                Press(element, "bttnOk");
            };
        };
        CModalDriver driver({{"Option element for the region 1", type({"1 2 26", "2 3 Ni", "4 2 0.7", "4 3 0.3"})},
                             {"Option element for the region 2", type({"1 2 79", "1 3 1", "5 2 0.5", "5 3 0.5"})}});
        dialog.EditRegionElements(0);
        dialog.EditRegionElements(1);
        Press(dialog, "bttnOk");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(record.Region[0].Label, std::string("FeNi"));
        QCOMPARE(record.Region[0].Element[1].WeightFraction, 0.3);
        QCOMPARE(record.Region[1].Label, std::string("AuH"));
        QCOMPARE(record.Region[1].Element[1].AtomicFraction, 0.5);

        for (const SOption& read : ThroughBothFiles(options)) {
            CWarningSink warnings;
            CheckStoredComposition(read.m_specimen[0], "made", warnings);
            QVERIFY2(warnings.Empty(), qPrintable(Joined(warnings)));
        }
    }

    // A change of energy in the Simulation dialog, X-rays on and the field
    // depth from a range: the channel count and the depth stored for the
    // old energy are the run's to derive, and the start of the run says
    // nothing about them.
    void aChangeOfEnergyLeavesNothingToWarnAbout()
    {
        SOption options = MakeOptions(1);
        const std::string example = KORVALIS_EXAMPLES_DIR "/feni_15keV.kvc";
        QVERIFY(!ReadConfigurationFile(example, options, 0, SApplicationDataAndOption{}).m_error);
        options.m_simulation[0].XRayCompute = true;
        SOptionElectricField& field = options.m_electricField[0];
        field.ComputeElectricField.m_value = true;
        field.EFieldZMaxType = 2;
        field.EFieldZMax.m_value = COptionElectricFieldHandle::FieldDepth_nm(2, 0.0, options.m_specimen[0].Region[0],
                                                                             options.m_simulation[0].StartEnergy);
        COptionDialog::Status status = COptionDialog::StatusNext;
        TFOptionSimulation dialog(&options.m_simulation[0], m_folder.path().toStdString(), false, &status);
        ShowActive(dialog);
        Type(dialog, "edStartEnergy", "25");
        Press(dialog, "bttnOk");
        QCOMPARE(options.m_simulation[0].StartEnergy, 25000.0);
        CWarningSink warnings;
        CheckConfigurationForRun(options, 0, warnings);
        QVERIFY2(warnings.Empty(), qPrintable(Joined(warnings)));
    }

    // Series typed into the simulation dialog, with steps that do not divide
    // exactly in binary and a start above its end.
    void seriesFromTheDialog()
    {
        SOption options = Defaults();
        SOptionSimulation& record = options.m_simulation[0];
        COptionDialog::Status status = COptionDialog::StatusNext;
        TFOptionSimulation dialog(&record, m_folder.path().toStdString(), false, &status);
        ShowActive(dialog);
        const struct {
            const char* check;
            const char* start;
            const char* end;
            const char* step;
            const char* values[3];
        } series[] = {
            {"chckbxMultipleEnergy", "edStartEnergy", "edEndEnergy", "edStepEnergy", {"1", "1.3", "0.1"}},
            {"chckbxMultiplePosXInit", "edStartPosXInit", "edEndPosXInit", "edStepPosXInit", {"0", "0.3", "0.1"}},
            {"chckbxMultiplePosYInit", "edStartPosYInit", "edEndPosYInit", "edStepPosYInit", {"5", "-5", "2.5"}},
        };
        for (const auto& s : series) {
            Control<QCheckBox>(dialog, s.check)->setChecked(true);
            Type(dialog, s.start, s.values[0]);
            Type(dialog, s.end, s.values[1]);
            Type(dialog, s.step, s.values[2]);
        }
        Press(dialog, "bttnOk");
        QVERIFY(!dialog.isVisible());
        QVERIFY(record.NbStepEnergy > 1 && record.NbStepPosXInit > 1 && record.NbStepPosYInit > 1);

        for (const SOption& read : ThroughBothFiles(options)) {
            CWarningSink warnings;
            CheckSeries(read.m_simulation[0], "made", warnings);
            QVERIFY2(warnings.Empty(), qPrintable(Joined(warnings)));
        }
    }
};

QTEST_MAIN(DialogOptionsAgreeTest)
#include "tst_DialogOptionsAgree.moc"
