/*
 * Drives the element dialog for one region of a specimen handle through its grid. Column 1 holds
 * totals and each later column one element; the rows hold Z, symbol, name, weight and atomic
 * fraction and, from row 6, the per-element constants. Each test rebuilds the handle in init,
 * opens the dialog through Open and types into cells. It then presses Ok or Cancel and reads back
 * what the handle stored. CMessageRecorder captures the message boxes, so a refusal is checked by
 * its text, caption and icon, and the dialog must stay open after it.
 */
#include "CMessageRecorder.h"
#include "DialogTesting.h"
#include "SpecimenFixtures.h"

#include "dialogs/CLocaleNumber.h"
#include "dialogs/CUpDown.h"
#include "dialogs/TFOptionElement.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

class OptionElementTest : public QObject
{
    Q_OBJECT

    COptionSpecimenHandle m_specimen;

    // Count comes first here, with region and the density flag defaulted, while the constructor
    // takes region before count.
    std::unique_ptr<TFOptionElement> Open(int count, int region = 0, bool density = false)
    {
        auto dialog = std::make_unique<TFOptionElement>(m_specimen, region, count, density);
        ShowActive(*dialog);
        return dialog;
    }

    static QTableWidget* Grid(QWidget& dialog) { return Control<QTableWidget>(dialog, "strgrdElement"); }
    static QString Cell(QWidget& dialog, int row, int column) { return Grid(dialog)->item(row, column)->text(); }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init()
    {
        // Each test gets a fresh handle, so what one test's Ok stores never reaches the next.
        m_specimen = COptionSpecimenHandle();
        m_specimen.ResetToDefault();
        m_specimen.AddRegion();
        // Two regions, so index 1 exists for opensOnTheRegion; every other test works on region 0.
        m_specimen.SetNbRegion(2);
    }

    void opensOnTheRegion()
    {
        auto dialog = Open(1, 1);
        // The region index counts from 0 while the title counts from 1: index 1 reads "region 2".
        QCOMPARE(dialog->windowTitle(), QString("Option element for the region 2"));
        QCOMPARE(Control<QLabel>(*dialog, "labNbElement")->text(), QString("Number of elements in the region 2 :"));
        // One element gives three columns, with Total in column 1 and the element in column 2.
        QCOMPARE(Grid(*dialog)->columnCount(), 3);
        QCOMPARE(Cell(*dialog, 0, 1), QString("Total"));
        // The default region holds oxygen alone: Total shows Z 8, and both the weight and atomic
        // totals read 1.
        QCOMPARE(Cell(*dialog, 1, 1), QString("8"));
        QCOMPARE(Cell(*dialog, 2, 1), QString("O"));
        QCOMPARE(Cell(*dialog, 4, 1), QString("1"));
        QCOMPARE(Cell(*dialog, 5, 1), QString("1"));
        QCOMPARE(dialog->size(), QSize(631, 366));
    }

    // Each keystroke: Z, symbol or English name, in any letter case, fills the
    // element; the text typed stays.
    void fillsWhileTyping_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("z");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("Z 26") << 1 << "26" << "26" << "Fe" << "Iron";
        QTest::newRow("symbol Ni") << 2 << "Ni" << "28" << "Ni" << "Nickel";
        QTest::newRow("name Copper") << 3 << "Copper" << "29" << "Cu" << "Copper";
        QTest::newRow("lower case fe") << 2 << "fe" << "26" << "fe" << "Iron";
        QTest::newRow("name in capitals") << 3 << "NICKEL" << "28" << "Ni" << "NICKEL";
        // Qz names no element, so the oxygen the region held stays in Z and name, while the typed
        // text remains as the symbol.
        QTest::newRow("a label") << 2 << "Qz" << "8" << "Qz" << "Oxygen";
        // Each keystroke looks up what is typed so far: 1, 12, then 120 finds nothing.
        QTest::newRow("Z beyond the tables") << 1 << "120" << "120" << "Mg" << "Magnesium";
        // clang-format on
    }

    void fillsWhileTyping()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        auto dialog = Open(1);
        TypeIntoCell(Grid(*dialog), row, 2, typed);
        CommitCell(Grid(*dialog));
        QTEST(Cell(*dialog, 1, 2), "z");
        QTEST(Cell(*dialog, 2, 2), "symbol");
        QTEST(Cell(*dialog, 3, 2), "name");
        QFETCH(QString, z);
        // Rows whose typed text resolves to no element end here; only texts that do resolve can be
        // compared with a file reading.
        if (z == "8" || z == "120")
            return;
        // What the dialog fills is what the reading of a file that holds the
        // typed text alone fills.
        QTemporaryDir folder;
        const QString path = folder.filePath("typed.kvc");
        // Indexed by the grid row, so row 1 writes Z_1, row 2 Symbol_1 and row 3 Name_1; index 0
        // is never used.
        const char* keys[] = {"", "Z_1", "Symbol_1", "Name_1"};
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // For the row "symbol Ni" the file reads [Region_1] followed by Symbol_1=Ni.
        file.write(QString("[Region_1]\n%1=%2\n").arg(keys[row], typed).toUtf8());
        file.close();
        COptionSpecimenHandle read;
        read.ReadOptionFile(path.toStdString());
        SElement e;
        // Region_1 of the file is region index 0, and its first element is index 0.
        read.GetElement(0, 0, e);
        const double values[] = {e.Density, e.AtomicMass, e.FermiEnergy, e.kFermi, e.PlasmonEnergy, e.J, e.K};
        QCOMPARE(Cell(*dialog, 1, 2), CLocaleNumber::FromInt(e.Z));
        QCOMPARE(Cell(*dialog, 2, 2), QString::fromStdString(e.Symbol));
        QCOMPARE(Cell(*dialog, 3, 2), QString::fromStdString(e.Name));
        // Rows 6 to 12 hold the seven constants in the order of values, density first and K last.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(Cell(*dialog, 6 + i, 2), CLocaleNumber::FromReal(values[i]));
    }

    void fractionsConvertAsTyped()
    {
        auto dialog = Open(2);
        QTableWidget* grid = Grid(*dialog);
        // Z of the first element goes in row 1; the symbol of the second goes in row 2 of column
        // 3.
        TypeIntoCell(grid, 1, 2, "26");
        TypeIntoCell(grid, 2, 3, "Ni");
        // Row 4 takes weight fractions; row 5 shows the atomic fractions derived from them.
        TypeIntoCell(grid, 4, 2, "0.5");
        TypeIntoCell(grid, 4, 3, "0.5");
        // The sum of w / A divides unrounded: 0.51245 + 0.48755.
        QCOMPARE(Cell(*dialog, 5, 2), QString("0.51245"));
        QCOMPARE(Cell(*dialog, 5, 3), QString("0.48755"));
        // The Total column sums each row, and both sums are 1.
        QCOMPARE(Cell(*dialog, 4, 1), QString("1"));
        QCOMPARE(Cell(*dialog, 5, 1), QString("1"));
        Press(*dialog, "bttnOk");
        QVERIFY(!dialog->isVisible());
        QCOMPARE(m_specimen.GetNbElement(0), 2);
        // The stored label joins the symbols in column order, Fe then Ni.
        QCOMPARE(m_specimen.GetLabel(0), std::string("FeNi"));
        SElement nickel;
        m_specimen.GetElement(0, 1, nickel);
        QCOMPARE(nickel.Z, 28);
        // Ok stores the same double that the shown text 0.48755 reads as.
        QCOMPARE(nickel.AtomicFraction, 0.48755);
    }

    // Every refusal of Ok says why and what to change, typed as a user does.
    void refusalsSayWhy_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        // clang-format off
        QTest::newRow("weights add up to 0.9") << english << "0.5" << "0.4"
            << "The weight fractions add up to 0.9, not 1.\nChange them so that they add up to 1." << "Error";
        // The C locale takes only '.', so "0,5" fails and the message names the separator.
        QTest::newRow("decimal comma under the C locale") << QLocale::c() << "0,5" << "0.5"
            << "Error in the field Weight Fraction at the element 1\n"
               "Try a numerical value with '.' as the decimal separator." << "Conversion Error";
        // A letter O inside the number fails the conversion for element 2.
        QTest::newRow("letter O for a zero") << english << "0.5" << "0.5O"
            << "Error in the field Weight Fraction at the element 2\nTry a numerical value." << "Conversion Error";
        // clang-format on
    }

    void refusalsSayWhy()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // This locale stays in force from Open through Ok, where the typed weights are parsed.
        QLocale::setDefault(locale);
        CMessageRecorder messages;
        auto dialog = Open(2);
        TypeIntoCell(Grid(*dialog), 1, 2, "26");
        TypeIntoCell(Grid(*dialog), 2, 3, "Ni");
        TypeIntoCell(Grid(*dialog), 4, 2, first);
        TypeIntoCell(Grid(*dialog), 4, 3, second);
        Press(*dialog, "bttnOk");
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // the C locale in force for later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QTEST(messages.m_messages[0].text, "message");
        QTEST(messages.m_messages[0].caption, "caption");
        QVERIFY(messages.m_messages[0].icon == CMessageBox::Icon::Error);
        QVERIFY(dialog->isVisible());
        // A refused Ok stores nothing: the region still counts one element.
        QCOMPARE(m_specimen.GetNbElement(0), 1);
    }

    // One element by weight fraction 1 is the whole specimen, also for the
    // heaviest elements, and the Total column shows what Ok stores.
    void pureElementByWeight_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::newRow("gold") << "Au";
        QTest::newRow("lead") << "Pb";
        QTest::newRow("uranium") << "U";
    }

    void pureElementByWeight()
    {
        QFETCH(QString, symbol);
        CMessageRecorder messages;
        auto dialog = Open(1);
        TypeIntoCell(Grid(*dialog), 2, 2, symbol);
        TypeIntoCell(Grid(*dialog), 4, 2, "1");
        CommitCell(Grid(*dialog));
        // With a single element the atomic fraction in row 5 is 1, whatever its atomic mass.
        QCOMPARE(Cell(*dialog, 5, 2), QString("1"));
        QCOMPARE(Cell(*dialog, 5, 1), QString("1"));
        Press(*dialog, "bttnOk");
        // No message at all: a lone weight of 1 must sum exactly to 1.
        QCOMPARE(messages.m_messages.size(), size_t(0));
        QVERIFY(!dialog->isVisible());
        SElement element;
        m_specimen.GetElement(0, 0, element);
        QCOMPARE(QString::fromStdString(element.Symbol), symbol);
        QCOMPARE(element.AtomicFraction, 1.0);
        QCOMPARE(m_specimen.GetTotalAtomicFraction(0), 1.0);
        QCOMPARE(m_specimen.GetTotalWeightFraction(0), 1.0);
    }

    void refusedOnOk_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        // clang-format off
        QTest::newRow("empty weight fraction")
            << 4 << "" << "Missing Value in the field Weight Fraction at the element 2" << "Error";
        // What a configuration file may not hold, as every dialog's Ok says it.
        QTest::newRow("Z 0") << 1 << "0" << "Error in the field Z at the element 2\nTry a value from 1 to 96."
                             << "Conversion Error";
        // Z is checked against the range 1 to 96; the message names element 2 because the cell is
        // in column 3.
        QTest::newRow("Z 120") << 1 << "120" << "Error in the field Z at the element 2\nTry a value from 1 to 96."
                               << "Conversion Error";
        // clang-format on
    }

    void refusedOnOk()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        CMessageRecorder messages;
        auto dialog = Open(2);
        // Two halves of oxygen: the totals make 1.
        TypeIntoCell(Grid(*dialog), 4, 2, "0.5");
        TypeIntoCell(Grid(*dialog), 4, 3, "0.5");
        CommitCell(Grid(*dialog));
        // Replaces the second element's cell in the data's row: row 4 is its weight, row 1 its Z.
        Grid(*dialog)->item(row, 3)->setText(typed);
        Press(*dialog, "bttnOk");
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QTEST(messages.m_messages[0].text, "message");
        QTEST(messages.m_messages[0].caption, "caption");
        // A missing value keeps the exclamation icon under its caption Error;
        // a value that does not convert comes with the error icon.
        QVERIFY(messages.m_messages[0].icon
                == (row == 4 ? CMessageBox::Icon::Exclamation : CMessageBox::Icon::Error));
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_specimen.GetNbElement(0), 1);
    }

    // Carbon and nitrogen, half each: the mean Z keeps its decimals.
    void meanZKeepsDecimals()
    {
        SetRegionElements(m_specimen, 0, {MakeElement(6, 0.5), MakeElement(7, 0.5)});
        auto dialog = Open(2);
        // Equal halves of Z 6 and 7 give 6.5 in the Total column, not a rounded 6 or 7.
        QCOMPARE(Cell(*dialog, 1, 1), QString("6.5"));
        Press(*dialog, "bttnOk");
        QVERIFY(!dialog->isVisible());
        QCOMPARE(m_specimen.GetMeanZ(0), 6.5);
    }

    void countChanges()
    {
        SetRegionElements(m_specimen, 0, {MakeElement(6, 0.5), MakeElement(7, 0.5)});
        auto dialog = Open(2);
        auto* upDown = Control<CUpDown>(*dialog, "updwnNbElement");
        // One more element adds a column that shows oxygen, with C and N kept ahead of it.
        upDown->StepBy(1);
        QCOMPARE(Grid(*dialog)->columnCount(), 5);
        QCOMPARE(Cell(*dialog, 2, 4), QString("O"));
        QCOMPARE(Cell(*dialog, 2, 3), QString("N"));
        // A step back drops the last column; the first two elements are untouched.
        upDown->StepBy(-1);
        QCOMPARE(Grid(*dialog)->columnCount(), 4);
        QCOMPARE(Cell(*dialog, 2, 2), QString("C"));
        QCOMPARE(Cell(*dialog, 2, 3), QString("N"));
        // More than five elements: the grid grows for its scroll bar.
        for (int i = 0; i < 4; ++i)
            upDown->StepBy(1);
        // Six elements: the grid is 229 high and the dialog 18 taller than the 366 it opened at.
        QCOMPARE(Grid(*dialog)->height(), 229);
        QCOMPARE(dialog->height(), 366 + 18);
    }

    void cancelWritesNothing()
    {
        auto dialog = Open(1);
        // The typed Z 26 is left in the grid; Cancel must not store it, so the element stays
        // oxygen, Z 8.
        TypeIntoCell(Grid(*dialog), 1, 2, "26");
        Press(*dialog, "bttnCancel");
        SElement element;
        m_specimen.GetElement(0, 0, element);
        QCOMPARE(element.Z, 8);
    }

    // The density row is editable only with user-defined densities.
    void densityRow()
    {
        auto closed = Open(1);
        // Row 6 is density: read-only by default, and editable when Open passes the density flag.
        QVERIFY(!(Grid(*closed)->item(6, 2)->flags() & Qt::ItemIsEditable));
        auto open = Open(1, 0, true);
        QVERIFY(Grid(*open)->item(6, 2)->flags() & Qt::ItemIsEditable);
    }
};

QTEST_MAIN(OptionElementTest)
#include "tst_OptionElement.moc"
