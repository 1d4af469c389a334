/*
 * Tests the form helpers. The character filters of CGenFunctionForm are checked against every
 * 8-bit code. CKeyFilter, installed on a line edit, must swallow refused keys, run a reaction on
 * Enter, and pass editing keys and shortcuts. RoundDecimal rounds halves away from zero. Error and
 * question boxes go through a replaceable CMessageBox.
 */
#include "forms/CGenFunctionForm.h"
#include "forms/CKeyFilter.h"

#include <QLineEdit>
#include <QtTest>

#include <set>

namespace {

// Both ends are included, so Range(48, 57) is the ten codes of '0' to '9'.
std::set<int> Range(int from, int to)
{
    std::set<int> codes;
    for (int c = from; c <= to; ++c)
        codes.insert(c);
    return codes;
}

// Gives the union of the parts; a code given twice counts once.
std::set<int> Join(std::initializer_list<std::set<int>> parts)
{
    std::set<int> all;
    for (const auto& part : parts)
        all.insert(part.begin(), part.end());
    return all;
}

}  // namespace

class FormHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    // Every 8-bit code against the sets each filter lets through.
    void keyFilters()
    {
        const std::set<int> real = Join({{8, 17, 43, 44, 45, 46, 69, 101}, Range(48, 57)});
        const std::set<int> letter = Join({{8, 17}, Range(65, 90), Range(97, 122)});
        const struct {
            const char* name;
            CKeyFilter::Filter filter;
            // The reference binds the sets declared above, which outlive this array.
            const std::set<int>& kept;
        } filters[] = {{"real", CGenFunctionForm::KeyPressReal, real},
                       {"letter", CGenFunctionForm::KeyPressLetter, letter}};
        for (const auto& f : filters) {
            // Running from -128 to 127 covers every char value whether char is signed or not. A
            // filter rewrites the key in place: a kept key stays as it is, and a refused key
            // becomes 0.
            for (int code = -128; code < 128; ++code) {
                char key = static_cast<char>(code);
                f.filter(key);
                const bool kept = f.kept.count(code) != 0;
                QVERIFY2(kept ? key == static_cast<char>(code) : key == 0,
                         qPrintable(QString("%1 filter, code %2").arg(f.name).arg(code)));
            }
        }
    }

    // Typed into an edit: the filter holds back what it swallows, Enter runs
    // the edit's reaction first, keys that type nothing pass.
    void editKeys()
    {
        QLineEdit edit;
        int enters = 0;
        CKeyFilter::Install(&edit, CGenFunctionForm::KeyPressReal, [&] { ++enters; });
        // The 'a' and 'x' are swallowed, and so is the accented key sent next, leaving "12,5E-3".
        QTest::keyClicks(&edit, "1a2,5E-3x");
        QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xe9)));
        QApplication::sendEvent(&edit, &accented);
        QCOMPARE(edit.text(), QString("12,5E-3"));
        // Return and Enter both run the reaction instead of typing anything.
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClick(&edit, Qt::Key_Enter);
        QCOMPARE(enters, 2);
        // Backspace removes the trailing '3', giving "12,5E-". Home then Delete removes the
        // leading '1', giving "2,5E-".
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), QString("2,5E-"));

        // The editing shortcuts work as the pop-up menu's items do.
        edit.selectAll();
        // The whole text is copied, then pasted at the end, which doubles it.
        QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_End);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit.text(), QString("2,5E-2,5E-"));
    }

    void enterWithoutReactionPassesOn()
    {
        QLineEdit edit;
        int returns = 0;
        connect(&edit, &QLineEdit::returnPressed, [&] { ++returns; });
        // With no reaction installed, Enter reaches the edit, so returnPressed fires once.
        CKeyFilter::Install(&edit, CGenFunctionForm::KeyPressReal);
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(returns, 1);
    }

    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        // Halves round away from zero in both signs. Negative decimals round to tens, so 123.456
        // becomes 120.
        QTest::newRow("2.5") << 2.5 << 0 << 3.0;
        QTest::newRow("-2.5") << -2.5 << 0 << -3.0;
        QTest::newRow("1.25") << 1.25 << 1 << 1.3;
        QTest::newRow("-1.25") << -1.25 << 1 << -1.3;
        QTest::newRow("0.005") << 0.005 << 2 << 0.01;
        QTest::newRow("0.004") << 0.004 << 2 << 0.0;
        QTest::newRow("tens") << 123.456 << -1 << 120.0;
    }

    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        QCOMPARE(CGenFunctionForm::RoundDecimal(value, decimals), expected);
    }

    void errorsGoThroughTheInstalledBox()
    {
        struct Recorder : CMessageBox {
            QStringList shown;
            void Show(const QString& text, const QString& caption, Icon icon) override
            {
                shown << text + "|" + caption + "|" + QString::number(int(icon));
            }
        } recorder;
        // The previous box is restored before the comparison below, so a failing check cannot
        // leave the local recorder installed.
        CMessageBox* previous = GenFunctionForm().SetMessageBox(&recorder);
        GenFunctionForm().ShowError("Disk full", "Error");
        // A name's control characters are shown escaped; the message keeps its lines.
        GenFunctionForm().ShowError(QString::fromUtf8("Can not open \x1b[2J\xce\xb7.kvs\n(\a)"), "Error");
        QVERIFY(GenFunctionForm().Ask("Run \x1b]0;x\a.kvc?", "Warning", "Run"));
        GenFunctionForm().SetMessageBox(previous);
        // Control characters appear as backslash escapes, while the newline stays. Errors carry
        // icon 1 and the question icon 2.
        QCOMPARE(recorder.shown, (QStringList{"Disk full|Error|1",
                                              QString::fromUtf8("Can not open \\x1b[2J\xce\xb7.kvs\n(\\a)|Error|1"),
                                              "Run \\x1b]0;x\\a.kvc?|Warning|2"}));
    }
};

QTEST_MAIN(FormHelpersTest)
#include "tst_FormHelpers.moc"
