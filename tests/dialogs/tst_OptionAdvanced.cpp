#include "CMessageRecorder.h"
#include "DialogTesting.h"

#include "dialogs/CUpDown.h"
#include "dialogs/TFOptionAdvanced.h"

#include <QTemporaryDir>

class OptionAdvancedTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    std::unique_ptr<TFOptionAdvanced> Open(SOptionAdvanced& record)
    {
        auto dialog = std::make_unique<TFOptionAdvanced>(&record, m_folder.path().toStdString(), false, nullptr);
        ShowActive(*dialog);
        return dialog;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A bad field, typed as the user does: the focus on it, the dialog open
    // and a message saying why: a text that does not convert whole, a value
    // that a configuration file may not hold (a negative count, a factor that
    // is negative or not a finite number).
    void refusedFields_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("letters in a factor") << "edFK" << "abc" << "Error in the field Factor K\nTry a numerical value.";
        QTest::newRow("letter O in a count") << "edNbFilm" << "1O0" << "Error in the field Nb Film\nTry a numerical value.";
        QTest::newRow("empty window count") << "edNbWindow" << "" << "Error in the field Nb Window\nTry a numerical value.";
        QTest::newRow("negative windows") << "edNbWindow" << "-1"
                                          << "Error in the field Nb Window\nTry a value of at least 0.";
        QTest::newRow("negative films") << "edNbFilm" << "-3" << "Error in the field Nb Film\nTry a value of at least 0.";
        // clang-format on
        for (const char* factor : {"-1", "nan", "inf"})
            QTest::newRow(factor) << "edFK" << factor << "Error in the field Factor K\nTry a value of at least 0.";
    }

    void refusedFields()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, message);
        CMessageRecorder messages;
        SOptionAdvanced record;
        const std::int32_t windows = record.NbWindow.m_value;
        auto dialog = Open(record);
        auto* target = Control<QLineEdit>(*dialog, edit.toLatin1().constData());
        target->setFocus();
        target->selectAll();
        QTest::keyClick(target, Qt::Key_Delete);
        QTest::keyClicks(target, text);
        QCOMPARE(target->text(), text);
        Press(*dialog, "bttnOk");
        QVERIFY(dialog->isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), edit);
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QCOMPARE(messages.m_messages[0].text, message);
        QCOMPARE(record.NbWindow.m_value, windows);
    }

    // Enter in an edit presses Ok, the default button; the hidden warning
    // switch passes through and factors are stored as typed.
    void enterPressesOk()
    {
        SOptionAdvanced record;
        record.ThrowWarning.m_value = false;
        auto dialog = Open(record);
        Control<CUpDown>(*dialog, "updwnNbWindow")->StepBy(1);
        QCOMPARE(Text(*dialog, "edNbWindow"), QString::number(record.NbWindow.m_value + 10));
        Type(*dialog, "edFM", "2.5");
        auto* edit = Control<QLineEdit>(*dialog, "edFM");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!record.ThrowWarning.m_value);
        QCOMPARE(record.FactorM, 2.5);
    }
};

QTEST_MAIN(OptionAdvancedTest)
#include "tst_OptionAdvanced.moc"
