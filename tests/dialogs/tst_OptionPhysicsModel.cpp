/*
 * Checks how the physics-model dialog maps record codes to radio items and back, and how it
 * converts the minimum electron energy between the record and its edit. It also checks that codes
 * without a control pass through unchanged, and that bad edits are reported on Ok while the dialog
 * stays open and the record is untouched. Each test starts from the handle's defaults through
 * Defaults and opens the dialog through Open.
 */
#include "CMessageRecorder.h"
#include "DialogTesting.h"

#include "dialogs/TFOptionPhysicsModel.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// The record is filled from a handle reset to its defaults.
SOptionPhysicsModel Defaults()
{
    SOptionPhysicsModel record;
    COptionPhysicsModelHandle handle;
    handle.ResetToDefault();
    handle.GetOption(record);
    return record;
}

void Choose(QWidget& dialog, const QString& group, int item)
{
    // Builds the button name from the group, "Item" and the index: rdgrpTotalCrossSection and 1
    // give rdgrpTotalCrossSectionItem1.
    Control<QRadioButton>(dialog, (group + "Item" + QString::number(item)).toLatin1().constData())->setChecked(true);
}

}  // namespace

class OptionPhysicsModelTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    std::unique_ptr<TFOptionPhysicsModel> Open(SOptionPhysicsModel& record)
    {
        auto dialog = std::make_unique<TFOptionPhysicsModel>(&record, m_folder.path().toStdString(), false, nullptr);
        ShowActive(*dialog);
        return dialog;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void defaultsRoundTrip()
    {
        SOptionPhysicsModel record = Defaults();
        auto dialog = Open(record);
        QVERIFY(Control<QRadioButton>(*dialog, "rdgrpTypeRandomGeneratorItem2")->isChecked());
        // Idum is not fixed by default, so its edit starts disabled.
        QVERIFY(!Control(*dialog, "edIdum")->isEnabled());
        QCOMPARE(Text(*dialog, "edElectronEnergyMinimum"), QString("0.05"));
        Press(*dialog, "bttnOk");
        // Item 2 stands for code 5; the energy shown as 0.05 comes back as 50, since the edit
        // shows the record's value divided by 1000.
        QCOMPARE(record.TypeRandomGenerator, std::int8_t(5));
        QCOMPARE(record.TypeTotalCrossSection, std::int8_t(8));
        QCOMPARE(record.TypePartialCrossSection, std::int8_t(8));
        QCOMPARE(record.TypeMAC, std::int8_t(2));
        QCOMPARE(record.MinimumElectronEnergy, 50.0);
    }

    void choicesAndPassThrough()
    {
        SOptionPhysicsModel record = Defaults();
        record.TypeRandomGenerator = 3;
        record.TypeAtomicPotentialMott = 1;
        record.TypeXRayCrossSectionBremsstrahlung = 4;
        record.TypeDirectionCosines = 2;  // no item stands for it
        record.TypeMAC = 9;
        auto dialog = Open(record);
        // Code 3 selects item 0, and item 3 stores code 6, just as item 2 stored code 5 above.
        QVERIFY(Control<QRadioButton>(*dialog, "rdgrpTypeRandomGeneratorItem0")->isChecked());
        QVERIFY(!Control<QRadioButton>(*dialog, "rdgrpDirectionCosinesItem0")->isChecked());
        Choose(*dialog, "rdgrpTypeRandomGenerator", 3);
        // Total cross section item 1 stores 8; partial cross section item 0 stores 0.
        Choose(*dialog, "rdgrpTotalCrossSection", 1);
        Choose(*dialog, "rdgrpPartialCrossSection", 0);
        Type(*dialog, "edElectronEnergyMinimum", "0.1");
        Control<QCheckBox>(*dialog, "cbIdumFixed")->setChecked(true);
        // Ticking the box enables the Idum edit.
        QVERIFY(Control(*dialog, "edIdum")->isEnabled());
        Type(*dialog, "edIdum", "-12345");
        Press(*dialog, "bttnOk");
        QCOMPARE(record.TypeRandomGenerator, std::int8_t(6));
        QCOMPARE(record.TypeTotalCrossSection, std::int8_t(8));
        QCOMPARE(record.TypePartialCrossSection, std::int8_t(0));
        // Typing 0.1 gives 100 in the record.
        QCOMPARE(record.MinimumElectronEnergy, 100.0);
        QVERIFY(record.IdumFixed);
        QCOMPARE(record.Idum, -12345);
        // Fields the dialog has no control for, and the code with no item, come back unchanged.
        QCOMPARE(record.TypeAtomicPotentialMott, std::int8_t(1));
        QCOMPARE(record.TypeXRayCrossSectionBremsstrahlung, std::int8_t(4));
        QCOMPARE(record.TypeDirectionCosines, std::int8_t(2));
        QCOMPARE(record.TypeMAC, std::int8_t(9));
    }

    void messages_data()
    {
        QTest::addColumn<QString>("energy");
        QTest::addColumn<QString>("idum");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("caption");
        // Editbox errors carry this caption; the frame's own range check uses "Conversion Error".
        const QString convert = "Convert Error";
        // clang-format off
        QTest::newRow("energy") << "abc" << "-1" << QStringList{"Error in the editbox Electron Energy Minimum!"}
                                << convert;
        // A value a configuration file may not hold: the frame's check.
        QTest::newRow("negative energy")
            << "-0.01" << "-1" << QStringList{"Error in the field Electron Energy Minimum\nTry a value of at least 0."}
            << "Conversion Error";
        // 3000000000 is above the largest 32-bit int, 2147483647; the Idum edit is disabled under
        // the defaults, yet its text is still checked.
        QTest::newRow("idum") << "0" << "3000000000" << QStringList{"Error in the editbox Idum!"} << convert;
        // Both edits empty give two messages, energy before Idum, each with the same caption.
        QTest::newRow("both") << "" << "" << QStringList{"Error in the editbox Electron Energy Minimum!",
                                                         "Error in the editbox Idum!"} << convert;
        // clang-format on
    }

    void messages()
    {
        QFETCH(QString, energy);
        QFETCH(QString, idum);
        QFETCH(QStringList, texts);
        QFETCH(QString, caption);
        CMessageRecorder messages;
        SOptionPhysicsModel record = Defaults();
        auto dialog = Open(record);
        Type(*dialog, "edElectronEnergyMinimum", energy);
        Type(*dialog, "edIdum", idum);
        Press(*dialog, "bttnOk");
        // One message is recorded per expected text, in the same order.
        QCOMPARE(messages.m_messages.size(), size_t(texts.size()));
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(messages.m_messages[i].text, texts[i]);
            QCOMPARE(messages.m_messages[i].caption, caption);
        }
        QVERIFY(dialog->isVisible());
        // The record keeps the default 50 after any refusal.
        QCOMPARE(record.MinimumElectronEnergy, 50.0);
    }
};

QTEST_MAIN(OptionPhysicsModelTest)
#include "tst_OptionPhysicsModel.moc"
