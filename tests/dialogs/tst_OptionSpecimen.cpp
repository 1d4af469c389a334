#include "CMessageRecorder.h"
#include "DialogTesting.h"
#include "ModalDriver.h"
#include "SpecimenFixtures.h"

#include "dialogs/CLocaleNumber.h"
#include "dialogs/TFOptionSpecimen.h"
#include "options/COptionElectricFieldHandle.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>
#include <utility>

namespace {

using R = TFOptionSpecimen;

SOptionElectricField FieldDefaults()
{
    SOptionElectricField record;
    COptionElectricFieldHandle handle;
    handle.ResetToDefault();
    handle.GetOption(record);
    return record;
}

}  // namespace

class OptionSpecimenTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    SOptionSimulation m_simulation;
    SOptionElectricField m_field;

    std::unique_ptr<TFOptionSpecimen> Open(SOptionSpecimen& record)
    {
        static COptionDialog::Status status = COptionDialog::StatusNext;
        auto dialog = std::make_unique<TFOptionSpecimen>(&record, &m_field, &m_simulation,
                                                         m_folder.path().toStdString(), false, &status);
        ShowActive(*dialog);
        return dialog;
    }

    static QTableWidget* Grid(QWidget& dialog) { return Control<QTableWidget>(dialog, "strgrdRegion"); }
    static QString Cell(QWidget& dialog, int row, int column) { return Grid(dialog)->item(row, column)->text(); }

    // Types into a box edit as the user does, key by key over its text.
    static void TypeIntoBox(QWidget& dialog, const char* name, const QString& text)
    {
        auto* edit = Control<QLineEdit>(dialog, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    static SOptionSpecimen CopperFilm(double regionBottom_nm)
    {
        SOptionSpecimen record = MakeSpecimen(0, {{MakeElement(29, 1.0)}});
        record.hZMinSpecimen = -100.0;
        record.Region[0].hZMinRegion = regionBottom_nm;
        return record;
    }

    static SOptionSpecimen ThreeLayers()
    {
        return MakeSpecimen(
            1, {{MakeElement(6, 1.0)}, {MakeElement(26, 0.5), MakeElement(28, 0.5)}, {MakeElement(14, 1.0)}});
    }

    // Three layers, the last one's bottom on the box's bottom at -300 nm.
    static SOptionSpecimen ThreeLayersOnTheBottom()
    {
        SOptionSpecimen record = ThreeLayers();
        record.hZMinSpecimen = record.Region[2].hZMinRegion = -300.0;
        return record;
    }

    // A box turned over: what the file brings or the user types, and what
    // Ok's message starts with and names.
    struct STurnedOver {
        const char* name;
        std::function<void(SOptionSpecimen&)> file;
        std::function<void(QWidget&)> typed;
        QString message;
        const char* focus;  // the edit named, or nullptr for the grid
        int row, column;    // the grid's cell named
    };

    static std::vector<STurnedOver> TurnedOverCases()
    {
        const QString depth = "\nThe specimen's bottom, hZMinSpecimen = 100 nm, is not below its top, "
                              "hZMaxSpecimen = 0 nm: every electron would leave through the bottom at its first "
                              "step and count as transmitted. z points out of the specimen and the beam enters it "
                              "at z = 0, so the bottom lies below 0: a 100 nm film has hZMinSpecimen = -100.";
        return {
            {"a bottom typed above the top",
             {},
             [](QWidget& d) { TypeIntoBox(d, "edhZMinSpecimen", "100"); },
             "Error in the field Specimen Z Min" + depth,
             "edhZMinSpecimen",
             0,
             0},
            {"a top below 0 from a file",
             [](SOptionSpecimen& r) { r.hZMaxSpecimen = -200.0; },
             {},
             "Error in the field Specimen Z Max\nThe specimen's top, hZMaxSpecimen = -200 nm, lies below z = 0",
             "edhZMaxSpecimen",
             0,
             0},
            {"the specimen's x turned over in a file",
             [](SOptionSpecimen& r) { std::swap(r.hXMinSpecimen, r.hXMaxSpecimen); },
             {},
             "Error in the field Specimen X Min\nThe specimen's X Min, 10000000000 nm, is not below its X Max, "
             "-10000000000 nm: a box's minimum lies below its maximum on each axis. Set X Min below X Max.",
             "edhXMinSpecimen",
             0,
             0},
            {"a layer's bottom typed above its top",
             {},
             [](QWidget& d) {
                 TypeIntoCell(Grid(d), R::RowZMin, 2, "50");
                 CommitCell(Grid(d));
             },
             "Error in the field Z Min (nm) of the region 2\nRegion 2's Z Min, 50 nm, is not below its Z Max, "
             "-100 nm",
             nullptr,
             R::RowZMin,
             2},
            {"a region of no width in a file",
             [](SOptionSpecimen& r) { r.Region[2].hXMinRegion = r.Region[2].hXMaxRegion; },
             {},
             "Error in the field X Min (nm) of the region 3\nRegion 3's X Min",
             nullptr,
             R::RowXMin,
             3},
        };
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init()
    {
        m_simulation.IncidentEnergy = 20000.0;
        m_field = FieldDefaults();
    }

    // The box edits show the default box, -1E10 nm written out, whole.
    void boxEditsShowWholeNumbers()
    {
        SOptionSpecimen record = ThreeLayers();
        auto dialog = Open(record);
        for (const char* name : {"edhXMinSpecimen", "edhXMaxSpecimen", "edhYMinSpecimen", "edhYMaxSpecimen",
                                 "edhZMinSpecimen", "edhZMaxSpecimen"}) {
            auto* edit = Control<QLineEdit>(*dialog, name);
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
            const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 4;
            QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= room, name);
        }
    }

    // Opened and confirmed, a specimen of several regions comes back as it was.
    void roundTrip_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("three layers") << 1;
        QTest::newRow("three homogeneous regions") << 0;
        QTest::newRow("three vertical layers") << 2;
    }

    void roundTrip()
    {
        QFETCH(int, type);
        SOptionSpecimen record = MakeSpecimen(
            type, {{MakeElement(6, 1.0)}, {MakeElement(26, 0.5), MakeElement(28, 0.5)}, {MakeElement(14, 1.0)}});
        m_field.ComputeElectricField.m_value = true;
        m_field.EFieldZMaxType = 1;
        m_field.EFieldZMax.m_value = 1234.5;
        const QString before = RecordText(record);
        const QString fieldBefore = RecordText(m_field);
        auto dialog = Open(record);
        QCOMPARE(Grid(*dialog)->columnCount(), 4);
        QCOMPARE(Control(*dialog, "edNbRegion")->isEnabled(), type != 0);
        Press(*dialog, "bttnOk");
        QVERIFY(!dialog->isVisible());
        QCOMPARE(RecordText(record), before);
        QCOMPARE(RecordText(m_field), fieldBefore);
    }

    // The film the grid shows is the one that runs: the region of a film of
    // one region follows the bottom as it is typed, also where the file gave
    // it another; a text that is no number yet moves nothing.
    void regionFollowsTheFilmsBottom()
    {
        for (const double regionBottom : {-100.0, -200.0}) {
            SOptionSpecimen record = CopperFilm(regionBottom);
            auto dialog = Open(record);
            QCOMPARE(Cell(*dialog, R::RowZMin, 1), CLocaleNumber::FromReal(regionBottom));
            TypeIntoBox(*dialog, "edhZMinSpecimen", "-5");
            QCOMPARE(Cell(*dialog, R::RowZMin, 1), QString("-5"));
            QTest::keyClicks(Control<QLineEdit>(*dialog, "edhZMinSpecimen"), "0");
            QCOMPARE(Cell(*dialog, R::RowZMin, 1), QString("-50"));
            QCOMPARE(Cell(*dialog, R::RowZMax, 1), QString("0"));
            Press(*dialog, "bttnOk");
            QVERIFY(!dialog->isVisible());
            QCOMPARE(record.hZMinSpecimen, -50.0);
            QCOMPARE(record.Region[0].hZMinRegion, -50.0);
        }
        CMessageRecorder messages;
        SOptionSpecimen record = CopperFilm(-100.0);
        const QString before = RecordText(record);
        auto dialog = Open(record);
        TypeIntoBox(*dialog, "edhZMinSpecimen", "-50E");
        QCOMPARE(Cell(*dialog, R::RowZMin, 1), QString("-50"));
        Press(*dialog, "bttnOk");
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QCOMPARE(messages.m_messages[0].text, QString("Error in the field Specimen Z Min\nTry a numerical value."));
        QCOMPARE(RecordText(record), before);
    }

    // Of several layers only the boundary on the box's bottom follows it;
    // an inner boundary that a number typed on the way equals stays.
    void layerOnTheBottomFollowsIt()
    {
        SOptionSpecimen record = ThreeLayersOnTheBottom();
        auto dialog = Open(record);
        TypeIntoBox(*dialog, "edhZMinSpecimen", "-1000");
        QCOMPARE(Cell(*dialog, R::RowZMin, 3), QString("-1000"));
        QCOMPARE(Cell(*dialog, R::RowZMin, 1), QString("-100"));
        QCOMPARE(Cell(*dialog, R::RowZMax, 2), QString("-100"));
        Press(*dialog, "bttnOk");
        QCOMPARE(record.hZMinSpecimen, -1000.0);
        QCOMPARE(record.Region[2].hZMinRegion, -1000.0);
        QCOMPARE(record.Region[0].hZMinRegion, -100.0);
        QCOMPARE(record.Region[1].hZMaxRegion, -100.0);
    }

    // Ok refuses a specimen the walk cannot take, in the words of the run,
    // and any box turned over on an axis, naming the field; the dialog stays
    // open with the record as it was, and a refused value that a file
    // brought into a control the user does not set is opened for mending.
    void boxesTurnedOverAreRefused()
    {
        for (const STurnedOver& c : TurnedOverCases()) {
            CMessageRecorder messages;
            SOptionSpecimen record = ThreeLayers();
            if (c.file)
                c.file(record);
            const QString before = RecordText(record);
            auto dialog = Open(record);
            if (c.typed)
                c.typed(*dialog);
            Press(*dialog, "bttnOk");
            QVERIFY2(dialog->isVisible(), c.name);
            QCOMPARE(RecordText(record), before);
            QCOMPARE(messages.m_messages.size(), std::size_t(1));
            QVERIFY2(messages.m_messages[0].text.startsWith(c.message), qPrintable(messages.m_messages[0].text));
            if (c.focus != nullptr) {
                QVERIFY2(Control(*dialog, c.focus)->isEnabled(), c.name);
                QCOMPARE(QApplication::focusWidget()->objectName(), QString(c.focus));
                continue;
            }
            QCOMPARE(Grid(*dialog)->currentRow(), c.row);
            QCOMPARE(Grid(*dialog)->currentColumn(), c.column);
            QVERIFY2(Grid(*dialog)->item(c.row, c.column)->flags() & Qt::ItemIsEditable, c.name);
        }
    }

    // A top that a file brought within the rounding below 0, which the run
    // takes as 0, passes Ok as it stands; one past the rounding is refused
    // in the words of the run, which give the rounding.
    void topsWithinTheRoundingPassOk()
    {
        const struct {
            const char* text;
            double top;
            bool taken;
        } cases[] = {{"-2.5E-11", -2.5e-11, true},
                     {"-3.6E-6", -3.6e-6, true},
                     {"-0.001", -1e-3, true},
                     {"-0.0010000001", -1.0000001e-3, false},
                     {"-1", -1.0, false}};
        for (const auto& c : cases) {
            CMessageRecorder messages;
            SOptionSpecimen record = ThreeLayers();
            record.hZMaxSpecimen = record.Region[0].hZMaxRegion = c.top;
            auto dialog = Open(record);
            Press(*dialog, "bttnOk");
            QCOMPARE(dialog->isVisible(), !c.taken);
            if (c.taken) {
                QCOMPARE(messages.m_messages.size(), std::size_t(0));
                QCOMPARE(record.hZMaxSpecimen, c.top);
                continue;
            }
            QCOMPARE(messages.m_messages.size(), std::size_t(1));
            const QString refused =
                "Error in the field Specimen Z Max\nThe specimen's top, hZMaxSpecimen = " + QString(c.text)
                + " nm, lies below z = 0, where the beam enters, deeper than the 0.001 nm within "
                  "which a top is taken as 0";
            QVERIFY2(messages.m_messages[0].text.startsWith(refused), qPrintable(messages.m_messages[0].text));
        }
    }

    // The boundaries that follow the box never turn a region over: a
    // number on the wrong side of the region's other bound leaves the
    // boundary where it last was; it follows again from the first number on
    // the right side.
    void followingNeverTurnsARegionOver()
    {
        SOptionSpecimen record = ThreeLayersOnTheBottom();
        auto dialog = Open(record);
        TypeIntoBox(*dialog, "edhZMinSpecimen", "-50");
        QCOMPARE(Cell(*dialog, R::RowZMin, 3), QString("-300"));
        QTest::keyClicks(Control<QLineEdit>(*dialog, "edhZMinSpecimen"), "0");
        QCOMPARE(Cell(*dialog, R::RowZMin, 3), QString("-500"));
        QTest::keyClick(Control<QLineEdit>(*dialog, "edhZMinSpecimen"), Qt::Key_Backspace);
        QCOMPARE(Cell(*dialog, R::RowZMin, 3), QString("-500"));

        // The one region of a film: the bottom typed above the top moves it
        // not, and Ok names the box.
        CMessageRecorder messages;
        SOptionSpecimen film = CopperFilm(-100.0);
        auto filmDialog = Open(film);
        TypeIntoBox(*filmDialog, "edhZMinSpecimen", "100");
        QCOMPARE(Cell(*filmDialog, R::RowZMin, 1), QString("-100"));
        Press(*filmDialog, "bttnOk");
        QCOMPARE(messages.m_messages.size(), std::size_t(1));
        QVERIFY(messages.m_messages[0].text.startsWith("Error in the field Specimen Z Min\n"));
    }

    // A boundary typed into the grid is the user's: the box edit no longer
    // moves it, in a film of one region as among layers.
    void aTypedBoundaryIsNeverOverwritten()
    {
        SOptionSpecimen film = CopperFilm(-100.0);
        auto dialog = Open(film);
        TypeIntoCell(Grid(*dialog), R::RowZMin, 1, "-60");
        CommitCell(Grid(*dialog));
        TypeIntoBox(*dialog, "edhZMinSpecimen", "-80");
        QCOMPARE(Cell(*dialog, R::RowZMin, 1), QString("-60"));
        Press(*dialog, "bttnOk");
        QVERIFY(!dialog->isVisible());
        QCOMPARE(film.hZMinSpecimen, -80.0);
        QCOMPARE(film.Region[0].hZMinRegion, -60.0);

        SOptionSpecimen layers = ThreeLayers();
        layers.hZMinSpecimen = -300.0;
        auto layered = Open(layers);
        TypeIntoCell(Grid(*layered), R::RowZMin, 3, "-300");
        CommitCell(Grid(*layered));
        TypeIntoBox(*layered, "edhZMinSpecimen", "-1000");
        QCOMPARE(Cell(*layered, R::RowZMin, 3), QString("-300"));
    }

    // Cancel after confirmed element edits: the record is untouched.
    void cancelAfterElementEdits()
    {
        SOptionSpecimen record = ThreeLayers();
        const QString before = RecordText(record);
        auto dialog = Open(record);
        CModalDriver driver({{"Option element for the region 2", [](QDialog& element) {
                                  auto* grid = Control<QTableWidget>(element, "strgrdElement");
                                  TypeIntoCell(grid, 1, 2, "29");
                                  Press(element, "bttnOk");
                              }}});
        dialog->EditRegionElements(1);
        QCOMPARE(Cell(*dialog, R::RowLabel, 2), QString("CuNi"));
        Press(*dialog, "bttnCancel");
        QCOMPARE(RecordText(record), before);
    }

    void layerBoundaries()
    {
        SOptionSpecimen record = MakeSpecimen(1, {{MakeElement(6, 1.0)}});
        auto dialog = Open(record);
        QTableWidget* grid = Grid(*dialog);
        auto* count = Control<QLineEdit>(*dialog, "edNbRegion");
        count->setFocus();
        count->setText("3");
        grid->setFocus();
        QCOMPARE(grid->columnCount(), 4);
        QCOMPARE(Cell(*dialog, R::RowZMin, 1), CLocaleNumber::FromReal(record.hZMinSpecimen));
        QCOMPARE(Cell(*dialog, R::RowZMax, 3), QString("0"));
        QCOMPARE(Cell(*dialog, R::RowZMin, 3), QString());
        TypeIntoCell(grid, R::RowZMax, 1, "500");
        QCOMPARE(Cell(*dialog, R::RowZMin, 2), QString("500"));
        TypeIntoCell(grid, R::RowZMin, 3, "-700");
        QCOMPARE(Cell(*dialog, R::RowZMax, 2), QString("-700"));
        TypeIntoCell(grid, R::RowZMax, 3, "-5");
        CommitCell(grid);
        QCOMPARE(Cell(*dialog, R::RowZMin, 3), QString("-700"));
        // Typed boundaries survive a new count and a density click.
        count->setFocus();
        count->setText("4");
        grid->setFocus();
        Control<QCheckBox>(*dialog, "chckbxUserDefinedDensity")->setChecked(true);
        QCOMPARE(grid->columnCount(), 5);
        QCOMPARE(Cell(*dialog, R::RowZMax, 1), QString("500"));
        QCOMPARE(Cell(*dialog, R::RowZMin, 2), QString("500"));
        QCOMPARE(Cell(*dialog, R::RowZMax, 3), QString("-5"));
        QVERIFY(grid->item(R::RowMeanDensity, 1)->flags() & Qt::ItemIsEditable);
        // A count below 1 keeps one region.
        count->setFocus();
        count->setText("0");
        grid->setFocus();
        QCOMPARE(count->text(), QString("1"));
        QCOMPARE(grid->columnCount(), 2);
    }

    // Three bad fields: three messages naming them, the focus on the last.
    void messages()
    {
        CMessageRecorder messages;
        SOptionSpecimen record = ThreeLayers();
        const QString before = RecordText(record);
        m_field.ComputeElectricField.m_value = true;
        auto dialog = Open(record);
        Type(*dialog, "edhZMinSpecimen", "E");
        Grid(*dialog)->item(R::RowZMax, 2)->setText("abc");
        Type(*dialog, "edElectricFieldEMax", "1,2");
        Press(*dialog, "bttnOk");
        QCOMPARE(messages.m_messages.size(), size_t(3));
        QCOMPARE(messages.m_messages[0].text, QString("Error in the field Specimen Z Min\nTry a numerical value."));
        QCOMPARE(messages.m_messages[1].text,
                 QString("Error in the field Z Max (nm) of the region 2\nTry a numerical value."));
        QCOMPARE(messages.m_messages[2].text, QString("Error in the field EMax\nTry a numerical value."));
        for (const auto& message : messages.m_messages)
            QCOMPARE(message.caption, QString("Conversion Error"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edElectricFieldEMax"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(RecordText(record), before);
    }

    // A region without matter: refused by Ok in region 1, through which the
    // walk goes, naming the key; taken in a region the run does not use.
    void regionsWithoutMatter()
    {
        for (const int region : {0, 1}) {
            CMessageRecorder messages;
            SOptionSpecimen record = MakeSpecimen(1, {{MakeElement(29, 1.0)}, {MakeElement(26, 1.0)}});
            record.Region[static_cast<std::size_t>(region)].Element[0].Density = 0.0;
            auto dialog = Open(record);
            Press(*dialog, "bttnOk");
            QCOMPARE(dialog->isVisible(), region == 0);
            QCOMPARE(messages.m_messages.size(), std::size_t(region == 0 ? 1 : 0));
            if (region == 0)
                QVERIFY2(messages.m_messages[0].text.startsWith("Region 1, Density_1: "),
                         qPrintable(messages.m_messages[0].text));
        }
    }

    void fieldDepth()
    {
        SOptionSpecimen record = MakeSpecimen(0, {{MakeElement(14, 1.0)}});
        record.Region[0].MeanDensity = 2.33;
        record.Region[0].MeanZ = 14;
        record.Region[0].MeanAtomicMass = 28.0855;
        m_field.ComputeElectricField.m_value = true;
        auto dialog = Open(record);
        auto* zMax = Control<QLineEdit>(*dialog, "edElectricFieldZMax");
        QVERIFY(zMax->isEnabled());
        Control<QRadioButton>(*dialog, "rdgrpElectricFieldZMaxItem2")->setChecked(true);
        QCOMPARE(zMax->text(), QString("4728.26"));
        QVERIFY(!zMax->isEnabled());
        Control<QRadioButton>(*dialog, "rdgrpElectricFieldZMaxItem1")->setChecked(true);
        const double bethe = COptionElectricFieldHandle::ComputeElectronRange(1, 20000.0, record.Region[0].Element);
        QCOMPARE(zMax->text().toDouble(), bethe);
        Control<QRadioButton>(*dialog, "rdgrpElectricFieldZMaxItem0")->setChecked(true);
        QVERIFY(zMax->isEnabled());
        QCOMPARE(zMax->text().toDouble(), bethe);
        Control<QRadioButton>(*dialog, "rdgrpElectricFieldZMaxItem2")->setChecked(true);
        // The third calculation keeps the stored code.
        Control<QRadioButton>(*dialog, "rdgrpElectricFieldTrajectoryItem2")->setChecked(true);
        Press(*dialog, "bttnOk");
        QCOMPARE(m_field.EFieldZMax.m_value, 4728.26);
        QCOMPARE(m_field.EFieldZMaxType, std::int8_t(2));
        QCOMPARE(m_field.EFieldTrajectoryCalculationType, std::int8_t(0));
        // Unchecked, the field's controls are off and still read.
        auto again = Open(record);
        Control<QCheckBox>(*again, "chckbxElectricFieldCompute")->setChecked(false);
        QVERIFY(!Control(*again, "edElectricFieldEMax")->isEnabled());
        QVERIFY(!Control(*again, "rdgrpElectricFieldZMax")->isEnabled());
        Press(*again, "bttnOk");
        QVERIFY(!m_field.ComputeElectricField.m_value);
        QCOMPARE(m_field.EFieldZMax.m_value, 4728.26);
    }

    // The range the dialog computes is one its Ok takes, however small.
    void fieldDepthAtLowEnergy()
    {
        CMessageRecorder messages;
        SOptionSpecimen record = MakeSpecimen(0, {{MakeElement(79, 1.0)}});
        m_simulation.IncidentEnergy = 100.0;
        m_field.ComputeElectricField.m_value = true;
        auto dialog = Open(record);
        Control<QRadioButton>(*dialog, "rdgrpElectricFieldZMaxItem2")->setChecked(true);
        const double depth = COptionElectricFieldHandle::FieldDepth_nm(2, 0.0, record.Region[0], 100.0);
        QVERIFY(depth > 0.0 && depth < 1.0);
        Press(*dialog, "bttnOk");
        QVERIFY(messages.m_messages.empty());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(m_field.EFieldZMax.m_value, depth);
        QCOMPARE(m_field.EFieldZMaxType, std::int8_t(2));
    }

    // A Bethe range that cannot be computed says why and stores nothing:
    // the depth stays as typed, set by hand.
    void failedBetheRangeStoresNothing()
    {
        CMessageRecorder messages;
        SOptionSpecimen record = MakeSpecimen(0, {{MakeElement(14, 1.0)}});
        m_simulation.IncidentEnergy = 1.7e308;
        m_field.ComputeElectricField.m_value = true;
        m_field.EFieldZMax.m_value = 1000.0;
        auto dialog = Open(record);
        Control<QRadioButton>(*dialog, "rdgrpElectricFieldZMaxItem1")->setChecked(true);
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QVERIFY(messages.m_messages[0].text.contains("can not be computed"));
        QVERIFY(messages.m_messages[0].text.contains("did not converge"));
        QVERIFY(Control<QRadioButton>(*dialog, "rdgrpElectricFieldZMaxItem0")->isChecked());
        QVERIFY(Control(*dialog, "edElectricFieldZMax")->isEnabled());
        Press(*dialog, "bttnOk");
        QCOMPARE(m_field.EFieldZMaxType, std::int8_t(0));
        QCOMPARE(m_field.EFieldZMax.m_value, 1000.0);
    }

    // No default button: Enter moves on, and opens no element dialog.
    void enterMovesOn()
    {
        SOptionSpecimen record = ThreeLayers();
        m_field.ComputeElectricField.m_value = true;
        auto dialog = Open(record);
        auto* eMax = Control<QLineEdit>(*dialog, "edElectricFieldEMax");
        eMax->setFocus();
        QTest::keyClick(eMax, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edElectricFieldZMax"));
        auto* count = Control<QLineEdit>(*dialog, "edNbRegion");
        count->setFocus();
        CModalDriver driver({});
        QTest::keyClick(count, Qt::Key_Return);
        QVERIFY(driver.m_seen.isEmpty());
        QVERIFY(dialog->isVisible());
    }

    // The grid's own cursor: a hand over the row that opens the elements, the
    // text cursor over cells that take typing.
    void gridCursor()
    {
        SOptionSpecimen record = ThreeLayers();
        auto dialog = Open(record);
        QTableWidget* grid = Grid(*dialog);
        const struct {
            int row;
            int column;
            Qt::CursorShape shape;
            // clang-format off
        } cells[] = {{R::RowSetElement, 1, Qt::PointingHandCursor}, {R::RowNbElement, 2, Qt::IBeamCursor},
                     {R::RowXMin, 2, Qt::ArrowCursor}, {R::RowZMax, 3, Qt::IBeamCursor},
                     {R::RowSetElement, 0, Qt::ArrowCursor}};
        // clang-format on
        for (const auto& cell : cells) {
            QTest::mouseMove(grid->viewport(), grid->visualItemRect(grid->item(cell.row, cell.column)).center());
            QCOMPARE(grid->viewport()->cursor().shape(), cell.shape);
        }
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void setElementForAllRegions()
    {
        SOptionSpecimen record = MakeSpecimen(1, {{MakeElement(6, 1.0)}, {MakeElement(14, 1.0)}});
        auto dialog = Open(record);
        auto ok = [](QDialog& element) { Press(element, "bttnOk"); };
        CModalDriver driver({{"Option element for the region 1", ok}, {"Option element for the region 2", ok}});
        Press(*dialog, "bttnSetAllRegion");
        QCOMPARE(driver.m_seen, (QStringList{"Option element for the region 1", "Option element for the region 2"}));
    }

    // A count typed into the element row without the element dialog pads the
    // region with the default element.
    void typedElementCountPads()
    {
        SOptionSpecimen record = MakeSpecimen(0, {{MakeElement(14, 1.0)}});
        auto dialog = Open(record);
        TypeIntoCell(Grid(*dialog), R::RowNbElement, 1, "3");
        Press(*dialog, "bttnOk");
        QCOMPARE(record.Region[0].NbElement, 3);
        QCOMPARE(record.Region[0].Element.size(), size_t(3));
        QCOMPARE(record.Region[0].Element[0].Z, 14);
        QCOMPARE(record.Region[0].Element[2].Z, 8);
    }

    // A press on row 1 opens the element dialog with the count of row 8,
    // never reading beyond the region's list.
    void pressOpensTheRegionsElements()
    {
        SOptionSpecimen record = MakeSpecimen(1, {{MakeElement(6, 1.0)}, {MakeElement(14, 1.0)}});
        auto dialog = Open(record);
        Grid(*dialog)->item(R::RowNbElement, 2)->setText("2");
        int columns = 0;
        QString symbol;
        CModalDriver driver({{"Option element for the region 2", [&](QDialog& element) {
                                  auto* grid = Control<QTableWidget>(element, "strgrdElement");
                                  columns = grid->columnCount();
                                  symbol = grid->item(2, 3)->text();
                                  Press(element, "bttnCancel");
                              }}});
        QTest::mousePress(Grid(*dialog)->viewport(), Qt::LeftButton, {},
                          Grid(*dialog)->visualItemRect(Grid(*dialog)->item(R::RowSetElement, 2)).center());
        QCOMPARE(columns, 4);
        QCOMPARE(symbol, QString("O"));
        QCOMPARE(Cell(*dialog, R::RowNbElement, 2), QString("1"));
    }
};

QTEST_MAIN(OptionSpecimenTest)
#include "tst_OptionSpecimen.moc"
