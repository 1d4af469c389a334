/*
 * A Qt test checking that each dialog's Save Default writes only its own sections to the defaults
 * file, and that all of them together form a file the configuration reader accepts. DialogCases
 * pairs each dialog's expected section names with a factory and an edit. SaveDefault opens the
 * dialog, shows it active, makes the edit and presses the button. Sections reads back the section
 * headers in file order. The test first saves each dialog into an emptied file, then saves all of
 * them into one file and checks the edited values after reading it.
 */
#include "DialogTesting.h"
#include "SpecimenFixtures.h"

#include "dialogs/TFOptionAdvanced.h"
#include "dialogs/TFOptionPhysicsModel.h"
#include "dialogs/TFOptionSimulation.h"
#include "dialogs/TFOptionSpecimen.h"
#include "dialogs/TFOptionXRay.h"
#include "dialogs/TFResultDistribution.h"
#include "dialogs/TFResultGeneral.h"
#include "dialogs/TFResultSpecial.h"
#include "dialogs/TFResultTrajectory.h"
#include "options/ConfigurationFile.h"
#include "run/CSimulationSession.h"

#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Returns the names of "[name]" headers in file order, or an empty list when the file cannot be
// opened. That empty list is what a dialog writing nothing must produce.
QStringList Sections(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList sections;
    // The trailing \s* also accepts a '\r' left at the end of a line by splitting on '\n' alone.
    const QRegularExpression header("^\\[(.*)\\]\\s*$");
    for (const QByteArray& line : file.readAll().split('\n')) {
        const auto match = header.match(QString::fromLatin1(line));
        if (match.hasMatch())
            sections << match.captured(1);
    }
    return sections;
}

// A dialog with the sections its Save Default writes, and an edit to make
// before saving.
struct SCase {
    // Section names in the order the dialog writes them; empty when Save Default writes nothing.
    QStringList sections;
    // Creates a fresh dialog each time, since SaveDefault destroys the dialog when it is done.
    std::function<QDialog*()> open;
    std::function<void(QDialog&)> edit;
};

// Every dialog with a Save Default, on the first configuration of o.
std::vector<SCase> DialogCases(SOption& o, const std::string& path, COptionDialog::Status* status)
{
    // Each factory captures o by reference and path by value, so o must outlive the returned
    // cases. All dialogs except TFResultSpecial share the one status variable.
    return {
        {{"OptionSimulation"},
         [&o, path, status] { return new TFOptionSimulation(&o.m_simulation[0], path, false, status); },
         [](QDialog& d) { Type(d, "edNbElectron", "77"); }},
        {{"OptionSpecimen", "Region_1", "Region_2", "ElectricField"},
         [&o, path, status] {
             return new TFOptionSpecimen(&o.m_specimen[0], &o.m_electricField[0], &o.m_simulation[0], path, false,
                                         status);
         },
         [](QDialog& d) { Type(d, "edElectricFieldEMax", "0.5"); }},
        {{"XRayDetector"},
         [&o, path, status] {
             return new TFOptionXRay(&o.m_xrayDetector[0], &o.m_simulation[0], path, false, status);
         },
         [](QDialog& d) { Type(d, "edTime", "60"); }},
        {{"OptionAdvanced"},
         [&o, path, status] { return new TFOptionAdvanced(&o.m_advanced[0], path, false, status); },
         [](QDialog& d) { Type(d, "edNbWindow", "33"); }},
        {{"PhysicsModel"},
         [&o, path, status] { return new TFOptionPhysicsModel(&o.m_physicsModel[0], path, false, status); },
         [](QDialog& d) { Type(d, "edElectronEnergyMinimum", "0.2"); }},
        {{"ResultDistribution"},
         [&o, path, status] { return new TFResultDistribution(&o.m_resultDistribution[0], path, false, status); },
         [](QDialog& d) { Type(d, "edNbBEEnergy", "64"); }},
        {{"OptionResultGeneral"},
         [&o, path, status] { return new TFResultGeneral(&o.m_resultGeneral[0], path, false, status); },
         [](QDialog& d) { Control<QRadioButton>(d, "rdgrpSaveResultItem1")->setChecked(true); }},
        {{"OptionResultTrajectory"},
         [&o, path, status] { return new TFResultTrajectory(&o.m_resultTrajectory[0], path, false, status); },
         [](QDialog& d) { Type(d, "edNbTrajectory", "12"); }},
        {{}, [&o, path] { return new TFResultSpecial(&o.m_resultSpecial[0], path); }, [](QDialog&) {}},
    };
}

// Opens the dialog of c, makes its edit and presses Save Default.
void SaveDefault(const SCase& c)
{
    // The dialog is deleted when SaveDefault returns, after Save Default has written the file.
    std::unique_ptr<QDialog> dialog(c.open());
    ShowActive(*dialog);
    c.edit(*dialog);
    Press(*dialog, "bttnSaveDefault");
}

}  // namespace

class DefaultSectionsTest : public QObject
{
    Q_OBJECT

private slots:
    // A US English default locale makes typed texts such as "0.5" parse with a decimal point.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Each dialog's Save Default writes its own sections and nothing else,
    // with what the dialog shows, and the core's reader takes the file.
    void eachDialogWritesItsSections()
    {
        QTemporaryDir folder;
        const std::string path = folder.path().toStdString();
        const QString file = folder.filePath("default.kvc");
        CSimulationSession session;
        session.ResizeOption(1);
        SOption& o = session.Options();
        ResetConfiguration(o, 0, session.Application().m_applicationDataAndOption);
        // Two regions, so the specimen dialog writes both Region_1 and Region_2 sections.
        o.m_specimen[0] = MakeSpecimen(0, {{MakeElement(14, 1.0)}, {MakeElement(26, 1.0)}});
        COptionDialog::Status status = COptionDialog::StatusNext;
        const std::vector<SCase> cases = DialogCases(o, path, &status);
        QStringList all;
        for (const SCase& c : cases) {
            // The file is emptied before each dialog, so the comparison sees only that dialog's
            // sections.
            QFile::remove(file);
            SaveDefault(c);
            QCOMPARE(Sections(file), c.sections);
            all << c.sections;
        }
        // All of them into one file, read back by the configuration reader.
        QFile::remove(file);
        // No removal between saves here: the comparison with all, in order, requires each Save
        // Default to add its sections to the existing file.
        for (const SCase& c : cases)
            SaveDefault(c);
        QCOMPARE(Sections(file), all);
        // Reading into a copy of o means any field the file does not set keeps the value the
        // dialogs started from.
        SOption read = o;
        const SConfigurationFileStatus result =
            ReadConfigurationFile(file.toStdString(), read, 0, session.Application().m_applicationDataAndOption);
        QVERIFY2(!result.m_error, result.m_message.c_str());
        QCOMPARE(read.m_simulation[0].NbElectron, 77);
        QCOMPARE(read.m_xrayDetector[0].Time, 60.0);
        QCOMPARE(read.m_specimen[0].NbRegion, 2);
        QCOMPARE(read.m_electricField[0].EFieldEMax.m_value, 0.5);
        QCOMPARE(read.m_advanced[0].NbWindow.m_value, 33);
        // The value typed as 0.2 reads back as 200.0, a factor of 1000 between the dialog's unit
        // and the stored one.
        QCOMPARE(read.m_physicsModel[0].MinimumElectronEnergy, 200.0);
        // The dialog's edNbBEEnergy field is stored as NbBSEEnergy.
        QCOMPARE(read.m_resultDistribution[0].NbBSEEnergy, 64);
        // Checking rdgrpSaveResultItem1 in the result dialog is stored as SaveFile turned off.
        QVERIFY(!read.m_resultGeneral[0].SaveFile);
        QCOMPARE(read.m_resultTrajectory[0].NbTrajectory, 12);
    }
};

// QTEST_MAIN provides main, creating the application object that the dialogs and active-window
// checks need.
QTEST_MAIN(DefaultSectionsTest)
#include "tst_DefaultSections.moc"
