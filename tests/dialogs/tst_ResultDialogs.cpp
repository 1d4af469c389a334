/*
 * Checks three result option dialogs, for distribution, trajectory and general results, by opening
 * each on a record, driving its widgets by object name and reading what Ok writes back. The
 * distribution and trajectory records start from their handles' defaults, while the general record
 * is a default-constructed struct. A single template Open builds any of the dialogs with a
 * temporary folder and a null status pointer and shows it active. CMessageRecorder catches error
 * boxes so tests can count them and check their text, caption and icon.
 */
#include "CMessageRecorder.h"
#include "DialogTesting.h"

#include "dialogs/TFResultDistribution.h"
#include "dialogs/TFResultGeneral.h"
#include "dialogs/TFResultTrajectory.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>

namespace {

// Record from the distribution handle after ResetToDefault.
SOptionResultDistribution DistributionDefaults()
{
    SOptionResultDistribution record;
    COptionResultDistributionHandle handle;
    handle.ResetToDefault();
    handle.GetOption(record);
    return record;
}

// Record from the trajectory handle after ResetToDefault.
SOptionResultTrajectory TrajectoryDefaults()
{
    SOptionResultTrajectory record;
    COptionResultTrajectoryHandle handle;
    handle.ResetToDefault();
    handle.GetOption(record);
    return record;
}

}  // namespace

class ResultDialogsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // One Open for all three dialogs, which take the record, folder, a flag and a status pointer,
    // passed here as null.
    template <class TDialog, class TRecord>
    std::unique_ptr<TDialog> Open(TRecord& record)
    {
        auto dialog = std::make_unique<TDialog>(&record, m_folder.path().toStdString(), false, nullptr);
        ShowActive(*dialog);
        return dialog;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void distributionCounts()
    {
        SOptionResultDistribution record = DistributionDefaults();
        // The lateral count of 80 does not survive: Ok stores each spatial count as the matching
        // lateral count, 50 for backscattered electrons and 100 for electrons.
        record.NbBSELateral = 80;
        record.ComputeBSEEnergy = false;
        record.ComputeSEDistribution = true;
        auto dialog = Open<TFResultDistribution>(record);
        QCOMPARE(Text(*dialog, "edNbBESpatial"), QString("50"));
        Type(*dialog, "edNbElectronSpatial", "100");
        Press(*dialog, "bttnOk");
        QCOMPARE(record.NbBSESpatial, 50);
        QCOMPARE(record.NbBSELateral, 50);
        QCOMPARE(record.NbElectronSpatial, 100);
        QCOMPARE(record.NbElectronLateral, 100);
        // The compute flags set before opening come back unchanged.
        QVERIFY(!record.ComputeBSEEnergy);
        QVERIFY(record.ComputeSEDistribution);
    }

    // Three bad boxes, one disabled: three plain boxes, the dialog open.
    void distributionBadCounts()
    {
        CMessageRecorder messages;
        SOptionResultDistribution record = DistributionDefaults();
        const SOptionResultDistribution before = record;
        auto dialog = Open<TFResultDistribution>(record);
        // Empty, fractional and non-numeric counts; the angular edit is then disabled by
        // unchecking its checkbox, yet it is still reported.
        Type(*dialog, "edNbElectronDepth", "");
        Type(*dialog, "edNbEnergyLossRadial", "1.5");
        Type(*dialog, "edNbBEAngular", "x");
        Control<QCheckBox>(*dialog, "chckbxBEStat")->setChecked(false);
        QVERIFY(!Control(*dialog, "edNbBEAngular")->isEnabled());
        Press(*dialog, "bttnOk");
        // One plain "Error" box with no icon per bad count, three in all.
        QCOMPARE(messages.m_messages.size(), size_t(3));
        for (const auto& message : messages.m_messages) {
            QCOMPARE(message.text, QString("Error"));
            QCOMPARE(message.caption, QString("Input error"));
            QVERIFY(message.icon == CMessageBox::Icon::None);
        }
        QVERIFY(dialog->isVisible());
        // The dialog stays open and the record keeps its flags.
        QCOMPARE(record.ComputeBSEDistribution, before.ComputeBSEDistribution);
    }

    // A run clears the flag of a distribution with fewer than 2 channels;
    // raising the count to 2 or more sets it again (the lateral row with its
    // spatial count). Other flags pass through.
    void distributionFlagSetAgain()
    {
        SOptionResultDistribution record = DistributionDefaults();
        // BSE depth rises from 1 to 200 and electron spatial from 0 to 2, setting those flags and
        // the electron lateral flag; energy loss depth stays at 1 and BSE radial is untouched, so
        // their flags stay clear.
        record.NbBSEDepth = 1;
        record.ComputeBSEDepth = false;
        record.NbElectronSpatial = 0;
        record.ComputeElectronSpatial = false;
        record.ComputeElectronLateral = false;
        record.NbEnergyLossDepth = 1;
        record.ComputeEnergyLossDepth = false;
        record.ComputeBSERadial = false;
        auto dialog = Open<TFResultDistribution>(record);
        Type(*dialog, "edNbBEDepth", "200");
        Type(*dialog, "edNbElectronSpatial", "2");
        Press(*dialog, "bttnOk");
        QVERIFY(record.ComputeBSEDepth);
        QVERIFY(record.ComputeElectronSpatial);
        QVERIFY(record.ComputeElectronLateral);
        QVERIFY(!record.ComputeEnergyLossDepth);
        QVERIFY(!record.ComputeBSERadial);
    }

    void trajectoryCounts_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("stored");
        // Zero and negative counts are stored as 1, other counts as typed.
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("negative") << "-5" << 1;
        QTest::newRow("plain") << "321" << 321;
    }

    void trajectoryCounts()
    {
        QFETCH(QString, count);
        SOptionResultTrajectory record = TrajectoryDefaults();
        auto dialog = Open<TFResultTrajectory>(record);
        Type(*dialog, "edNbTrajectory", count);
        Press(*dialog, "bttnOk");
        QTEST(record.NbTrajectory, "stored");
    }

    void trajectoryBadCountSaysWhy()
    {
        CMessageRecorder messages;
        SOptionResultTrajectory record = TrajectoryDefaults();
        auto dialog = Open<TFResultTrajectory>(record);
        // "12a" is not numeric.
        Type(*dialog, "edNbTrajectory", "12a");
        Press(*dialog, "bttnOk");
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QCOMPARE(messages.m_messages[0].text,
                 QString("Error in the field Number of Trajectory\nTry a numerical value."));
        QVERIFY(dialog->isVisible());
        // The message names the field and asks for a number, and the focus is put back in the
        // count edit.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edNbTrajectory"));
    }

    void trajectoryCodes()
    {
        SOptionResultTrajectory record = TrajectoryDefaults();
        // Out-of-range codes: save 2 shows item 1 and where 7 shows Start, so Ok stores 1 and 0;
        // the percentage appears in the button's label.
        record.TrajectorySaveInFile = 2;
        record.TrajectoryWhere = 7;
        record.Percentage = 30;
        auto dialog = Open<TFResultTrajectory>(record);
        QVERIFY(Control<QRadioButton>(*dialog, "rdgrpSaveInFileItem1")->isChecked());
        QVERIFY(Control<QRadioButton>(*dialog, "rdbttnWhereStart")->isChecked());
        QCOMPARE(Control<QRadioButton>(*dialog, "rdbttnWherePercentage")->text(), QString("At 30%"));
        Press(*dialog, "bttnOk");
        QCOMPARE(record.TrajectorySaveInFile, std::int8_t(1));
        QCOMPARE(record.TrajectoryWhere, std::int8_t(0));
    }

    void trajectoryEnabling()
    {
        SOptionResultTrajectory record = TrajectoryDefaults();
        record.DisplayTrajectory = false;
        auto dialog = Open<TFResultTrajectory>(record);
        auto* slider = Control<QSlider>(*dialog, "trckbrPercentage");
        // With display off, both the count edit and the slider are disabled.
        QVERIFY(!Control(*dialog, "edNbTrajectory")->isEnabled());
        QVERIFY(!slider->isEnabled());
        Control<QCheckBox>(*dialog, "cmbbxDisplayTrajectory")->setChecked(true);
        QVERIFY(Control(*dialog, "edNbTrajectory")->isEnabled());
        QVERIFY(slider->isEnabled());
        // The slider is enabled only while display is on and the percentage choice is selected;
        // moving it rewrites that button's label.
        Control<QRadioButton>(*dialog, "rdbttnWhereEnd")->setChecked(true);
        QVERIFY(!slider->isEnabled());
        Control<QRadioButton>(*dialog, "rdbttnWherePercentage")->setChecked(true);
        QVERIFY(slider->isEnabled());
        slider->setValue(64);
        QCOMPARE(Control<QRadioButton>(*dialog, "rdbttnWherePercentage")->text(), QString("At 64%"));
        Press(*dialog, "bttnOk");
        // The percentage choice is stored as where code 2 together with the slider value.
        QCOMPARE(record.TrajectoryWhere, std::int8_t(2));
        QCOMPARE(record.Percentage, 64);
    }

    void generalPassesDisplayThrough()
    {
        SOptionResultGeneral record;
        record.DisplayGeneral = false;
        record.SaveFile = false;
        auto dialog = Open<TFResultGeneral>(record);
        // SaveFile false selects item 1; choosing item 0 stores true, while DisplayGeneral passes
        // through as false.
        QVERIFY(Control<QRadioButton>(*dialog, "rdgrpSaveResultItem1")->isChecked());
        Control<QRadioButton>(*dialog, "rdgrpSaveResultItem0")->setChecked(true);
        Press(*dialog, "bttnOk");
        QVERIFY(!record.DisplayGeneral);
        QVERIFY(record.SaveFile);
    }
};

QTEST_MAIN(ResultDialogsTest)
#include "tst_ResultDialogs.moc"
