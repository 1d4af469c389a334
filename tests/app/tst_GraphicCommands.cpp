/*
 * Qt Test suite for the graphic menu commands of the results windows. It covers saving pictures
 * and data, printing, which menu items are on, and the trajectory plane and scale commands.
 * Windows builds one result window of each kind on the shared copper run. Commands wires a
 * CGraphicCommands to FakeDialogs, which answers file and print dialogs from preset fields and
 * counts what was asked, and routes the form's message box to RecordingMessageBox. Each test sets
 * the fake answers, calls a command on a window, then checks the written bytes, the recorded
 * messages and the counters. Tests of the real dialogs schedule a WhenModal step before the call
 * that blocks in the dialog's modal loop, and external converters are used only when installed.
 */
#include "XRayCopperRun.h"
#include "MainWindowControls.h"

#include "app/TFMain.h"
#include "app/export/CExportDialogs.h"
#include "app/export/CGraphicCommands.h"
#include "app/export/CPrintPens.h"
#include "app/export/CStandardExportDialogs.h"
#include "app/export/GraphicMenuItems.h"
#include "app/results/CChartView.h"
#include "app/results/TFMDIDistribution.h"
#include "app/results/TFMDIDistributionXRay.h"
#include "app/results/TFMDISpectrumXRay.h"
#include "app/results/TFMDITrajectory.h"
#include "app/results/TFMDIXRayIntensity.h"
#include "app/results/TFTrajectoryManualScale.h"
#include "forms/CGenFunctionForm.h"

#include "support/FileSizeLimit.h"
#include "support/MetafileWalker.h"

#include <QAbstractAxis>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace metafile_walker;

namespace {

// The dialogs' answers, and what was asked of them.
class FakeDialogs : public CExportDialogs
{
public:
    // Returned by every picture dialog; a test sets it before SaveGraphic and then reads the file
    // back from this same path.
    QString pictureName;
    QString dataName;
    QString pdf;  // the print dialog chooses printing into this file; empty: cancel
    // One entry per picture dialog opened, so a test can both count the asks and check the title
    // of the last one.
    QStringList titles;
    QStringList types;  // offered at the last picture dialog
    // These counters let a test prove that a command returned before asking anything, for example
    // with no window or a trajectory.
    int dataAsked = 0;
    int printAsked = 0;

    // Records the title and keeps only the most recent list of offered types, which tests compare
    // against the expected order.
    QString SavePictureFileName(QWidget*, const QString& title, const QStringList& offered) override
    {
        titles << title;
        types = offered;
        return pictureName;
    }
    QString SaveDataFileName(QWidget*) override
    {
        ++dataAsked;
        return dataName;
    }
    // Switches the printer to PDF output into the preset file, so a print becomes a file that
    // tests can read; returning false when pdf is empty makes the command see a cancelled dialog.
    bool Print(QWidget*, QPrinter& printer) override
    {
        ++printAsked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return !pdf.isEmpty();
    }
    // Page setup is not under test and changes nothing on the printer.
    void PrintSetup(QWidget*, QPrinter&) override {}
};

// Collects texts instead of showing a box, so a test can count the errors and search each one for
// the path and the reason; caption and icon are dropped.
class RecordingMessageBox : public CMessageBox
{
public:
    QStringList texts;
    void Show(const QString& text, const QString&, Icon) override { texts << text; }
};

// An unopenable file gives an empty array, so byte comparisons fail cleanly instead of the test
// stopping.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Little-endian reads: the char from operator[] is cast to quint8 so bytes above 0x7F do not
// sign-extend; bytes 00 04 give 0x0400 = 1024, and U32At joins two such halves.
int U16At(const QByteArray& b, int at) { return quint8(b[at]) | quint8(b[at + 1]) << 8; }
int U32At(const QByteArray& b, int at) { return U16At(b, at) | U16At(b, at + 2) << 16; }

// Runs `step` once the next modal loop has started.
void WhenModal(std::function<void()> step)
{
    // A zero timer fires only once an event loop runs, which is inside the modal loop the tested
    // call starts; QTRY_VERIFY then waits for the modal widget, and on failure it returns before
    // step runs.
    QTimer::singleShot(0, [step] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        step();
    });
}

// A distribution of four channels shows three points, one of them 0.
SDistribution1D ThreePoints()
{
    // The position 0.000123456789 checks six significant digits (written 0.000123457) and 1.0e6
    // checks exponent form (written 1e+06); the value 0.0 is the point a log axis would hide.
    SDistribution1D d;
    d.m_count = 4;
    d.m_position = {0.0, 0.000123456789, 1.0e6, 7.0};
    d.m_value = {1.0, 0.0, 2.5, 9.0};
    d.m_error = d.m_cumulative = d.m_cumulativeError = {0.0, 0.0, 0.0, 0.0};
    return d;
}

// These return references into the shared run, so every window points straight at its results and
// nothing is copied here.
const SResultInteractionVolume& Kept() { return CopperRun().results.m_resultInteractionVolume[0]; }
const SXRayElement& Copper() { return CopperRun().results.m_resultXRay[0].Region[0].Characteristic.Element[0]; }
const SXRaySpectrumTypeDetector& Detected() { return CopperRun().results.m_resultXRay[0].Spectrum.Emitted.State[3]; }

// One result window of each kind on the copper run.
struct Windows {
    // Windows keep pointers to node and three, and the members are built in declaration order and
    // destroyed in reverse, so both outlive every window below.
    SNodeData node;
    SDistribution1D three = ThreePoints();
    std::unique_ptr<TFMDITrajectory> trajectory{new TFMDITrajectory(nullptr, &node, &Kept(), "(Energy: 20keV)")};
    // Made in the constructor body, because it takes its own node data with NodeType 9 instead of
    // node.
    std::unique_ptr<TFMDIDistribution> distribution;
    std::unique_ptr<TFMDIDistributionXRay> phiRhoZ{new TFMDIDistributionXRay(
        nullptr, &node, &CopperRun().results.m_resultXRay[0].Region[0].Characteristic.DepthAxis,
        &Copper().GeneratedK, &Copper().EmittedKa1, "(Energy: 20keV)", "Cu")};
    std::unique_ptr<TFMDISpectrumXRay> spectrum{new TFMDISpectrumXRay(
        nullptr, &node, &CopperRun().results.m_resultXRay[0].Spectrum.Axis.Centre, &Detected().Total,
        &Detected().Background, &Detected().Characteristic, "(Energy: 20keV)", "")};
    std::unique_ptr<TFMDIXRayIntensity> intensity{
        new TFMDIXRayIntensity(nullptr, &CopperRun().results.m_resultXRay[0].Region[0].Characteristic)};

    Windows()
    {
        SNodeData energy;
        energy.NodeType = 9;
        distribution.reset(new TFMDIDistribution(&energy, &three, "(Energy: 20keV)"));
        // Each window is shown so its charts are laid out and can be grabbed, which the picture
        // and print comparisons use.
        for (QWidget* w : std::initializer_list<QWidget*>{trajectory.get(), distribution.get(), phiRhoZ.get(),
                                                          spectrum.get(), intensity.get()})
            w->show();
    }
};

// A fresh command set with fake dialogs and a recorded message box.
struct Commands {
    // Declared before commands, so the commands object is built after its parent and destroyed
    // before it.
    QWidget parent;
    FakeDialogs dialogs;
    RecordingMessageBox messages;
    CGraphicCommands commands{&parent};
    QTemporaryDir dir;
    Commands()
    {
        commands.SetDialogs(&dialogs);
        // The message box is set on a shared form object, so the destructor clears it again and no
        // later test writes to a destroyed recorder.
        GenFunctionForm().SetMessageBox(&messages);
    }
    ~Commands() { GenFunctionForm().SetMessageBox(nullptr); }
    // Every file goes into the temporary directory, which is removed with the fixture, so tests
    // cannot see each other's files.
    QString Path(const QString& name) const { return dir.filePath(name); }
};

// The rectangle of the picture that holds every pixel not white.
QRect Marked(const QImage& picture)
{
    // Starts as a null rectangle and stays so for an all-white picture; the OR with 0xFF000000
    // forces full alpha, so only the colour decides.
    QRect marked;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) | 0xFF000000u) != qRgb(255, 255, 255))
                marked |= QRect(x, y, 1, 1);
    return marked;
}

bool Installed(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

// The SVG a separate metafile reader makes of the file, or "" when that
// reader is not installed; "failed" when it refuses the file.
QByteArray SvgOfSeparateReader(const QString& file)
{
    // The reader is picked by extension, and the two tools take their input and output arguments
    // in different forms.
    const bool wmf = file.endsWith(".wmf");
    const QString reader = wmf ? "wmf2svg" : "emf2svg-conv";
    if (!Installed(reader))
        return QByteArray();
    const QString svg = file + ".svg";
    const QStringList arguments = wmf ? QStringList{"-o", svg, file} : QStringList{"-i", file, "-o", svg};
    // A non-zero exit gives "failed", while an absent reader gives an empty array, which callers
    // accept as no check made.
    return QProcess::execute(reader, arguments) == 0 ? ReadAll(svg) : QByteArray("failed");
}

}  // namespace

class GraphicCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    // Without trajectories in the kept volume, the trajectory pictures and print checks below
    // would have nothing to draw.
    void initTestCase() { QVERIFY(Kept().m_nbTrajectory > 0); }

    void menuItemsByKind()
    {
        // clang-format off
        const struct { int tag; std::array<bool, 5> items; } cases[] = {
            {1, {1, 0, 1, 1, 1}}, {2, {1, 1, 1, 1, 1}}, {3, {1, 1, 1, 1, 1}},
            {4, {1, 1, 1, 1, 1}}, {5, {0, 1, 1, 1, 1}}};
        // clang-format on
        for (const auto& c : cases)
            QCOMPARE(GraphicMenuItems(c.tag).value(), c.items);
        // Tags outside 1 to 5 give an optional with no value.
        QVERIFY(!GraphicMenuItems(0) && !GraphicMenuItems(6));

        // In the main window, on the current window; with none nothing changes.
        TFMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QList<QAction*> items;
        for (const char* name : {"SaveGraphic1", "SaveAs1", "Print1", "PrintSetup1", "Close1"})
            items << Command(main, name);
        // All items are turned off first, so showing the menu with no result window must leave
        // them off.
        for (QAction* a : items)
            a->setEnabled(false);
        emit FindControl<QMenu>(main, "mmGraphic")->aboutToShow();
        for (QAction* a : items)
            QVERIFY(!a->isEnabled());
        // Without a window the commands ask nothing and do nothing, also
        // when they are on (as the last window closed left them).
        FakeDialogs dialogs;
        // Each answer is a usable name, so any command that did ask would go on and act, and the
        // empty title list and zero counters show that none asked.
        dialogs.pictureName = dialogs.dataName = dialogs.pdf = "/nonexistent/x.bmp";
        main.GraphicCommands().SetDialogs(&dialogs);
        for (QAction* a : items)
            a->setEnabled(true);
        Command(main, "SaveGraphic1")->trigger();
        Command(main, "SaveAs1")->trigger();
        Command(main, "Print1")->trigger();
        Command(main, "Close1")->trigger();
        QVERIFY(dialogs.titles.isEmpty());
        QCOMPARE(dialogs.dataAsked + dialogs.printAsked, 0);
        // Real dialogs come back here, but the steps below only show the menu and close a window,
        // so none of them opens.
        main.GraphicCommands().SetDialogs(nullptr);
        Windows w;
        // release hands ownership to the MDI area and leaves the unique_ptr null, so Windows does
        // not delete this window a second time.
        ResultFrame(main)->addSubWindow(w.intensity.release())->show();
        ResultFrame(main)->setActiveSubWindow(ResultFrame(main)->subWindowList().first());
        emit FindControl<QMenu>(main, "mmGraphic")->aboutToShow();
        QCOMPARE(Command(main, "SaveGraphic1")->isEnabled(), false);
        QCOMPARE(Command(main, "SaveAs1")->isEnabled(), true);
        ResultFrame(main)->addSubWindow(w.trajectory.release())->show();
        ResultFrame(main)->setActiveSubWindow(ResultFrame(main)->subWindowList().last());
        emit FindControl<QMenu>(main, "mmGraphic")->aboutToShow();
        QCOMPARE(Command(main, "SaveGraphic1")->isEnabled(), true);
        QCOMPARE(Command(main, "SaveAs1")->isEnabled(), false);
        // Close acts on the active trajectory window; QTRY waits because the sub-window may go
        // away only after events are processed.
        Command(main, "Close1")->trigger();
        QTRY_COMPARE(ResultFrame(main)->subWindowList().size(), 1);
    }

    // Byte for byte from the window's own points: a log axis that hides the
    // zero does not drop it.
    void saveDataOfADistribution()
    {
        Windows w;
        Commands c;
        w.distribution->YAxisLogItem()->setCheckState(Qt::Checked);
        QVERIFY(w.distribution->Chart()->IsLogScale(Qt::Vertical));
        c.dialogs.dataName = c.Path("distribution.txt");
        c.commands.SaveData(w.distribution.get());
        // Three lines for four channels, each ending in a tab; the zero value stays even though
        // the vertical axis is logarithmic.
        QCOMPARE(ReadAll(c.dialogs.dataName),
                 QByteArray("E (eV)\tn(E)\t\n0\t1\t\n0.000123457\t0\t\n1e+06\t2.5\t\n"));
    }

    // Every kind with data: its header, one line per point or row, each
    // ending in a tab; trajectories have none and ask nothing.
    void saveDataOfEveryKind()
    {
        Windows w;
        Commands c;
        // clang-format off
        const struct { QMdiSubWindow* window; QByteArray header; int lines; } cases[] = {
            {w.phiRhoZ.get(), "z (nm)\tPRZ(pz) Gen\tPRZ(pz) Emi\t", int(w.phiRhoZ->Chart()->Points(0).size()) + 1},
            {w.spectrum.get(), "E (eV)\tIntensity Total\tIntensity Background\tIntensity Characteristic\t",
             int(w.spectrum->Chart()->Points(0).size()) + 1},
            {w.intensity.get(), "Line\tZ\tEnergy\tI Detect\t", int(w.intensity->Cells().size())},
        };
        // clang-format on
        for (const auto& k : cases) {
            c.dialogs.dataName = c.Path(k.window->windowTitle() + ".txt");
            c.commands.SaveData(k.window);
            const QByteArray text = ReadAll(c.dialogs.dataName);
            // Splitting after the final newline leaves an empty last element, hence the minus one
            // below.
            const QList<QByteArray> lines = text.split('\n');
            QCOMPARE(lines.first(), k.header);
            QCOMPARE(lines.size() - 1, k.lines);  // after the last line end
            QVERIFY(text.endsWith("\t\n"));
            QVERIFY(!text.contains(',') && !text.contains('\r'));
        }
        // More than two points, so the line count above really checks one line per point.
        QVERIFY(w.phiRhoZ->Chart()->Points(0).size() > 2);
        const int asked = c.dialogs.dataAsked;
        c.commands.SaveData(w.trajectory.get());
        // Neither a trajectory nor a missing window may open the data dialog.
        c.commands.SaveData(nullptr);
        QCOMPARE(c.dialogs.dataAsked, asked);
        QVERIFY(c.messages.texts.isEmpty());
    }

    void saveDataToAFileThatCannotBeWritten()
    {
        Windows w;
        Commands c;
        // The folder does not exist in the temporary directory, so opening fails and the message
        // must name both the path and the system's reason.
        c.dialogs.dataName = c.Path("no-folder/data.txt");
        c.commands.SaveData(w.spectrum.get());
        QCOMPARE(c.messages.texts.size(), 1);
        QVERIFY(c.messages.texts[0].contains(c.dialogs.dataName));
        QVERIFY(c.messages.texts[0].contains("No such file"));
    }

    // The trajectory picture with its scale bar in every type.
    void saveTrajectoryPicture()
    {
        Windows w;
        Commands c;
        const QImage shown = w.trajectory->ShownPicture();
        // The bitmap without the bar is compared with the shown picture at a bar pixel, 20 pixels
        // in from the bottom left of the 1024 by 1024 picture.
        const QImage bitmap = w.trajectory->Bitmap().convertToFormat(QImage::Format_RGB32);
        // A pixel of the bar, 20 pixels in from the bottom left corner.
        const QPoint bar(40, 1024 - 20);
        QVERIFY(shown.pixel(bar) != bitmap.pixel(bar));

        c.dialogs.pictureName = c.Path("picture.bmp");
        c.commands.SaveGraphic(w.trajectory.get());
        QCOMPARE(c.dialogs.titles.last(), QString("Save Trajectory"));
        QCOMPARE(c.dialogs.types, QStringList({"jpg", "bmp", "emf", "wmf"}));
        const QByteArray bmp = ReadAll(c.dialogs.pictureName);
        QVERIFY(bmp.startsWith("BM"));
        // BMP info header fields: width at offset 18, height at 22, bits per pixel at 28, giving
        // an 8-bit paletted picture.
        QCOMPARE(U32At(bmp, 18), 1024);
        QCOMPARE(U32At(bmp, 22), 1024);
        QCOMPARE(U16At(bmp, 28), 8);
        const int colours = U32At(bmp, 46);
        // A colours-used field of 0 means a full palette, so the pixel data must then start after
        // 14 + 40 + 256 * 4 = 1078 bytes.
        QVERIFY(colours == 256 || (colours == 0 && U32At(bmp, 10) == 14 + 40 + 256 * 4));
        QCOMPARE(QImage(c.dialogs.pictureName).pixel(bar), shown.pixel(bar));

        c.dialogs.pictureName = c.Path("picture.jpg");
        c.commands.SaveGraphic(w.trajectory.get());
        const QByteArray jpeg = ReadAll(c.dialogs.pictureName);
        // A JPEG starts with the FF D8 marker; in the FF C0 frame header the component count sits
        // 9 bytes in, and 3 means colour.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        const int sof = jpeg.indexOf("\xFF\xC0");
        QVERIFY(sof > 0);
        QCOMPARE(int(quint8(jpeg[sof + 9])), 3);
        QCOMPARE(QImage(c.dialogs.pictureName).size(), QSize(1024, 1024));

        for (const char* type : {"wmf", "emf"}) {
            c.dialogs.pictureName = c.Path(QString("picture.") + type);
            c.commands.SaveGraphic(w.trajectory.get());
            // The metafile must hold exactly one embedded 8-bit bitmap, 1024 wide, whose pixels
            // all match the shown picture, ignoring alpha.
            const auto bytes = ReadFileBytes(c.dialogs.pictureName.toStdString());
            const SWalkedMetafile m = type == std::string("wmf") ? WalkWmf(bytes) : WalkEmf(bytes);
            QVERIFY2(m.error.empty(), m.error.c_str());
            QCOMPARE(m.width, 1024);
            QCOMPARE(m.bitmaps.size(), std::size_t(1));
            QCOMPARE(m.bitmaps[0].bitsPerPixel, 8);
            int differ = 0;
            for (int y = 0; y < 1024; ++y)
                for (int x = 0; x < 1024; ++x)
                    differ += (m.bitmaps[0].Pixel(x, y) | 0xFF000000u) != shown.pixel(x, y);
            QCOMPARE(differ, 0);
            // Passes when the reader is not installed, and fails only when an installed reader
            // refuses the file.
            QVERIFY(SvgOfSeparateReader(c.dialogs.pictureName) != "failed");
        }
        QVERIFY(c.messages.texts.isEmpty());
    }

    void saveChartPicture()
    {
        Windows w;
        Commands c;
        c.dialogs.pictureName = c.Path("chart.bmp");
        c.commands.SaveGraphic(w.spectrum.get());
        QCOMPARE(c.dialogs.titles.last(), QString("Save Graphic"));
        QCOMPARE(c.dialogs.types, QStringList({"bmp", "emf", "wmf"}));
        const QImage bmp(c.dialogs.pictureName);
        // The chart picture is as large as the chart view itself.
        QCOMPARE(bmp.size(), w.spectrum->Chart()->size());
        // On white: no window colour in the corners around the chart.
        QCOMPARE(bmp.pixel(1, 1), qRgb(255, 255, 255));
        QCOMPARE(bmp.pixel(bmp.width() - 2, bmp.height() - 2), qRgb(255, 255, 255));
        // Inside the chart, what the screen shows, curves smoothed alike.
        const QImage shown = w.spectrum->Chart()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Only the plot area is compared pixel by pixel; the frame outside it is checked against
        // white above instead.
        const QRect plot = w.spectrum->Chart()->chart()->plotArea().toAlignedRect();
        int differ = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x)
                differ += bmp.pixel(x, y) != shown.pixel(x, y);
        QCOMPARE(differ, 0);
        for (const char* type : {"wmf", "emf"}) {
            c.dialogs.pictureName = c.Path(QString("chart.") + type);
            c.commands.SaveGraphic(w.phiRhoZ.get());
            const auto bytes = ReadFileBytes(c.dialogs.pictureName.toStdString());
            const bool wmf = type == std::string("wmf");
            const SWalkedMetafile m = wmf ? WalkWmf(bytes) : WalkEmf(bytes);
            QVERIFY2(m.error.empty(), m.error.c_str());
            // The phi-rho-z chart has two curves, so at least two polyline records are expected,
            // and its axis title is written once as text.
            QVERIFY(m.Count(wmf ? std::uint32_t(WmfPolyline) : std::uint32_t(EmfPolyline)) >= 2);
            QVERIFY(std::count(m.texts.begin(), m.texts.end(), "z (nm)") == 1);
            const QByteArray svg = SvgOfSeparateReader(c.dialogs.pictureName);
            QVERIFY(svg.isEmpty() || svg.contains("z (nm)"));
        }
        QVERIFY(c.messages.texts.isEmpty());
    }

    // What cannot be saved is said and writes nothing.
    void picturesThatAreNotSaved()
    {
        Windows w;
        Commands c;
        // clang-format off
        const struct { QMdiSubWindow* window; const char* name; const char* reason; } cases[] = {
            {w.trajectory.get(), "picture.BMP", "small letters"},
            {w.trajectory.get(), "picture.jpeg", "small letters"},
            {w.trajectory.get(), "picture", "small letters"},
            {w.spectrum.get(), "chart.jpg", "jpg is for trajectories"},
            {w.trajectory.get(), "no-folder/picture.bmp", "Cannot write"},
            {w.trajectory.get(), "no-folder/picture.jpg", "No such file"},
            {w.distribution.get(), "no-folder/chart.emf", "No such file"},
        };
        // clang-format on
        for (const auto& k : cases) {
            c.messages.texts.clear();
            c.dialogs.pictureName = c.Path(k.name);
            c.commands.SaveGraphic(k.window);
            QCOMPARE(c.messages.texts.size(), 1);
            QVERIFY2(c.messages.texts[0].contains(c.dialogs.pictureName) && c.messages.texts[0].contains(k.reason),
                     qPrintable(c.messages.texts[0]));
            // A refused or failed save must not leave a file behind.
            QVERIFY(!QFile::exists(c.dialogs.pictureName));
        }
        // The table has no picture; no window, no command.
        c.dialogs.titles.clear();
        // The table window has no picture, so Save Graphic must not open the picture dialog.
        c.commands.SaveGraphic(w.intensity.get());
        c.commands.SaveGraphic(nullptr);
        c.commands.Print(nullptr);
        QVERIFY(c.dialogs.titles.isEmpty());
        QCOMPARE(c.dialogs.printAsked, 0);
    }

    // A save that fails half way (a full disk; here a file-size limit) says
    // why and leaves an old file of that name as it was, and no cut, empty
    // or temporary file.
    void failedSavesKeepTheOldFile()
    {
        Windows w;
        Commands c;
        // clang-format off
        const struct { QMdiSubWindow* window; const char* name; bool data; } cases[] = {
            {w.trajectory.get(), "trajectory.bmp", false}, {w.trajectory.get(), "trajectory.jpg", false},
            {w.trajectory.get(), "trajectory.wmf", false}, {w.trajectory.get(), "trajectory.emf", false},
            {w.spectrum.get(), "chart.bmp", false},        {w.phiRhoZ.get(), "chart.emf", false},
            {w.spectrum.get(), "spectrum.txt", true},      {w.intensity.get(), "table.txt", true},
        };
        // clang-format on
        for (const auto& k : cases) {
            // Each name is first given the three bytes "old", which every failed save below must
            // leave unchanged.
            QFile old(c.Path(k.name));
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
            old.close();
        }
        {
            // The limit holds only inside this block; each save in the table is expected to go
            // past 100 bytes and fail with "File too large".
            const CFileSizeLimit limit(100);
            QVERIFY(limit.IsSet());
            for (const auto& k : cases) {
                c.messages.texts.clear();
                (k.data ? c.dialogs.dataName : c.dialogs.pictureName) = c.Path(k.name);
                if (k.data)
                    c.commands.SaveData(k.window);
                else
                    c.commands.SaveGraphic(k.window);
                QCOMPARE(c.messages.texts.size(), 1);
                QVERIFY2(c.messages.texts[0].contains(c.Path(k.name))
                             && c.messages.texts[0].contains("File too large"),
                         qPrintable(c.messages.texts[0]));
                QCOMPARE(ReadAll(c.Path(k.name)), QByteArray("old"));
            }
        }
        // After all failures only the eight old files remain, with no partial or temporary file
        // beside them.
        QCOMPARE(QDir(c.dir.path()).entryList(QDir::Files).size(), int(std::size(cases)));
        // Without the limit the same saves replace the old files.
        c.messages.texts.clear();
        // Outside the block the limit is lifted, so this same save now succeeds and replaces the
        // old bytes.
        c.dialogs.pictureName = c.Path("trajectory.bmp");
        c.commands.SaveGraphic(w.trajectory.get());
        QVERIFY(ReadAll(c.dialogs.pictureName).startsWith("BM"));
        QVERIFY(c.messages.texts.isEmpty());
    }

    // The kept picture dialog under the title given, asking before it
    // overwrites. A chart is offered no Jpeg; the type picked, or else
    // shown, is the one a bare name gets: the last one when offered again,
    // else the first one offered.
    void pictureDialogOffersTheWindowsTypes()
    {
        QTemporaryDir dir;
        CStandardExportDialogs dialogs;
        QWidget parent;
        // The dialog is kept between calls, which is what lets the type picked in one case carry
        // over into the next.
        QFileDialog& dialog = dialogs.PictureDialog(&parent);
        dialog.setDirectory(dir.path());
        // clang-format off
        const struct { QStringList types; const char* pick; QStringList filters; const char* name; } cases[] = {
            {{"jpg", "bmp", "emf", "wmf"}, nullptr,
             {"Jpeg (*.jpg)", "Bitmaps (*.bmp)", "Enhanced Metafiles (*.emf)", "Metafiles (*.wmf)"}, "a.jpg"},
            {{"bmp", "emf", "wmf"}, nullptr,
             {"Bitmaps (*.bmp)", "Enhanced Metafiles (*.emf)", "Metafiles (*.wmf)"}, "b.bmp"},
            {{"bmp", "emf", "wmf"}, "Enhanced Metafiles (*.emf)", {}, "c.emf"},
            {{"jpg", "bmp", "emf", "wmf"}, nullptr, {}, "d.emf"},
            {{"jpg", "bmp", "emf", "wmf"}, "Metafiles (*.wmf)", {}, "p.wmf"},
            {{"jpg", "bmp", "emf", "wmf"}, "Jpeg (*.jpg)", {}, "e.jpg"},
            {{"bmp", "emf", "wmf"}, nullptr, {}, "f.bmp"},
        };
        // clang-format on
        for (const auto& c : cases) {
            // Only the first letter is typed, so the extension comes entirely from the chosen
            // type.
            const QString bare = QString(c.name).left(1);
            WhenModal([&] {
                if (!c.filters.isEmpty())
                    QCOMPARE(dialog.nameFilters(), c.filters);
                if (c.pick != nullptr) {
                    // The combo box and line edit are found by their object names inside Qt's own
                    // file dialog widget; both activated signals are emitted, as a real pick would
                    // do.
                    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
                    const int index = types->findText(c.pick);
                    types->setCurrentIndex(index);
                    emit types->activated(index);
                    emit types->textActivated(types->itemText(index));
                }
                QLineEdit* name = dialog.findChild<QLineEdit*>("fileNameEdit");
                name->setText(bare);
                QTest::keyClick(name, Qt::Key_Return);
            });
            // The title follows the same rule as the commands: trajectories, the only windows
            // offered jpg, get "Save Trajectory".
            const QString title = c.types.contains("jpg") ? "Save Trajectory" : "Save Graphic";
            QCOMPARE(dialogs.SavePictureFileName(&parent, title, c.types), dir.filePath(c.name));
            QCOMPARE(dialog.windowTitle(), title);
        }
        // Overwriting an existing file still needs the user's confirmation.
        QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
    }

    // Save Graphic and Save Data open in the folder of the last file either
    // of them saved, however its name was given: chosen in the dialog's
    // folder, typed with a folder of its own, or typed as a whole path.
    void exportDialogsReopenInTheLastExportFolder()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("pictures/old");
        QDir(dir.path()).mkpath("data");
        const QString previous = QDir::currentPath();
        // Relative names typed in the dialog resolve against this directory, and the previous one
        // is restored at the end.
        QDir::setCurrent(dir.path());
        CStandardExportDialogs dialogs;
        QWidget parent;
        const struct {
            bool picture;
            QString typed;
            QString opensIn;
            QString saved;
        } cases[] = {
            {true, dir.filePath("pictures/a.bmp"), dir.path(), dir.filePath("pictures/a.bmp")},
            {true, "b.bmp", dir.filePath("pictures"), dir.filePath("pictures/b.bmp")},
            {false, "../data/c.txt", dir.filePath("pictures"), dir.filePath("data/c.txt")},
            {true, "old/d.bmp", dir.filePath("data"), dir.filePath("data/old/d.bmp")},
            {false, "e.txt", dir.filePath("data/old"), dir.filePath("data/old/e.txt")},
        };
        QDir(dir.path()).mkpath("data/old");
        for (const auto& c : cases) {
            QString opened;
            WhenModal([&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog != nullptr);
                opened = dialog->directory().absolutePath();
                QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                name->setText(c.typed);
                QTest::keyClick(name, Qt::Key_Return);
            });
            // This call blocks in the dialog's modal loop while the WhenModal step records the
            // folder and types the name.
            const QString saved = c.picture ? dialogs.SavePictureFileName(&parent, "Save Graphic", {"bmp"})
                                            : dialogs.SaveDataFileName(&parent);
            QCOMPARE(opened, c.opensIn);
            QCOMPARE(QFileInfo(saved).absoluteFilePath(), c.saved);
        }
        QDir::setCurrent(previous);
    }

    // A spectrum on a PDF page: one page with something on it, and the
    // screen pens back afterwards, also after a print that cannot start.
    void printCharts()
    {
        Windows w;
        Commands c;
        CChartView* chart = w.spectrum->Chart();
        c.dialogs.pdf = c.Path("spectrum.pdf");
        c.commands.Print(w.spectrum.get());
        const QByteArray pdf = ReadAll(c.dialogs.pdf);
        QVERIFY(pdf.startsWith("%PDF-"));
        if (Installed("pdfinfo")) {
            QProcess info;
            info.start("pdfinfo", {c.dialogs.pdf});
            QVERIFY(info.waitForFinished());
            // pdfinfo pads the page count field, and exactly one page is expected.
            QVERIFY(info.readAllStandardOutput().contains("Pages:           1\n"));
        }
        if (Installed("pdftoppm")) {
            // pdftoppm at 20 dpi writes page-1.png; more than one pixel in a hundred must be
            // non-white.
            QCOMPARE(QProcess::execute("pdftoppm", {"-r", "20", "-png", c.dialogs.pdf, c.Path("page")}), 0);
            const QImage page(c.Path("page-1.png"));
            QVERIFY(!page.isNull());
            int marked = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    marked += page.pixel(x, y) != qRgb(255, 255, 255);
            QVERIFY(marked > page.width() * page.height() / 100);
        }
        // A PDF in a missing folder cannot start, which must give one message naming the file,
        // screen pens back and no cursor left overridden.
        c.dialogs.pdf = c.Path("no-folder/spectrum.pdf");
        c.commands.Print(w.spectrum.get());
        QCOMPARE(c.messages.texts.size(), 1);
        QVERIFY(c.messages.texts[0].contains(c.dialogs.pdf));
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(chart->Series(s)->pen().style(), Qt::SolidLine);
            QCOMPARE(chart->Series(s)->pen().width(), 1);
        }
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // Cancelled: nothing printed.
        c.dialogs.pdf.clear();
        c.commands.Print(w.spectrum.get());
        QCOMPARE(c.messages.texts.size(), 1);
    }

    // Printed: solid, dashed, dotted, two wide, colours kept; back after,
    // also when the printing in between fails.
    void printPens()
    {
        Windows w;
        CChartView* chart = w.spectrum->Chart();
        const QColor colours[] = {chart->Series(0)->pen().color(), chart->Series(1)->pen().color(),
                                  chart->Series(2)->pen().color()};
        try {
            // The print pens stay in place while this object lives; the exception leaves the
            // scope, and the screen pens must be back after it.
            const CPrintPens pens(*chart);
            const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
            for (int s = 0; s < 3; ++s) {
                QCOMPARE(chart->Series(s)->pen().style(), styles[s]);
                QCOMPARE(chart->Series(s)->pen().width(), 2);
                QCOMPARE(chart->Series(s)->pen().color(), colours[s]);
            }
            throw std::runtime_error("printer gone");
        } catch (const std::runtime_error&) {
        }
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(chart->Series(s)->pen().style(), Qt::SolidLine);
            QCOMPARE(chart->Series(s)->pen().width(), 1);
            QCOMPARE(chart->Series(s)->pen().color(), colours[s]);
        }
        // A one-series chart keeps its solid pen while printing.
        const CPrintPens one(*w.distribution->Chart());
        QCOMPARE(w.distribution->Chart()->Series(0)->pen().style(), Qt::SolidLine);
    }

    // On a portrait page a landscape chart and a tall trajectory window keep
    // their proportions: what is printed is as high over its width as what
    // the window draws on white (the chart's own picture file), from the
    // page's top left.
    void printKeepsProportions()
    {
        if (!Installed("pdftoppm"))
            QSKIP("pdftoppm is not installed");
        Windows w;
        Commands c;
        // A wide chart and a tall trajectory, both printed on a portrait page.
        w.spectrum->resize(700, 420);
        w.trajectory->resize(500, 650);
        c.dialogs.pictureName = c.Path("chart.bmp");
        c.commands.SaveGraphic(w.spectrum.get());
        const struct {
            QMdiSubWindow* window;
            QImage drawn;
        } cases[] = {{w.spectrum.get(), QImage(c.dialogs.pictureName)},
                     {w.trajectory.get(), w.trajectory->widget()->grab().toImage()}};
        for (const auto& k : cases) {
            c.dialogs.pdf = c.Path(k.window->windowTitle() + ".pdf");
            c.commands.Print(k.window);
            const QString prefix = c.Path("page");
            // With -singlefile the page is written to prefix.png without a page number.
            QCOMPARE(QProcess::execute("pdftoppm", {"-r", "40", "-png", "-singlefile", c.dialogs.pdf, prefix}), 0);
            const QImage page(prefix + ".png");
            QVERIFY(page.height() > page.width());
            const QRect marked = Marked(page);
            const QRect shown = Marked(k.drawn);
            const double expected = double(shown.height()) / shown.width();
            const double seen = double(marked.height()) / marked.width();
            // The printed height-to-width ratio must be within 6 percent of the drawn one.
            QVERIFY2(std::abs(seen / expected - 1.0) < 0.06,
                     qPrintable(
                         QString("%1: %2 printed, %3 drawn").arg(k.window->windowTitle()).arg(seen).arg(expected)));
            // The print must begin within the top-left eighth of the page.
            QVERIFY(marked.left() < page.width() / 8 && marked.top() < page.height() / 8);
        }
        QVERIFY(c.messages.texts.isEmpty());
    }

    void printTrajectoriesAndTable()
    {
        Windows w;
        Commands c;
        // Both windows must produce a PDF without any message.
        for (QMdiSubWindow* window : std::initializer_list<QMdiSubWindow*>{w.trajectory.get(), w.intensity.get()}) {
            c.dialogs.pdf = c.Path(window->windowTitle() + ".pdf");
            c.commands.Print(window);
            QVERIFY(ReadAll(c.dialogs.pdf).startsWith("%PDF-"));
        }
        QVERIFY(c.messages.texts.isEmpty());
    }

    // The plane commands tick and select also without a trajectory window;
    // only a current trajectory window is redrawn.
    void trajectoryCommands()
    {
        TFMain main;
        main.show();
        Windows w;
        auto* trajectory = w.trajectory.release();
        auto* chart = w.distribution.release();
        ResultFrame(main)->addSubWindow(trajectory);
        ResultFrame(main)->addSubWindow(chart);
        trajectory->show();
        chart->show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // With the chart current, XYPlane1 ticks the command and moves the combo box, but the
        // trajectory keeps its plane and status text.
        ResultFrame(main)->setActiveSubWindow(chart);
        QCOMPARE(ResultFrame(main)->currentSubWindow(), chart);
        Command(main, "XYPlane1")->trigger();
        QVERIFY(Command(main, "XYPlane1")->isChecked());
        QCOMPARE(FindControl<QComboBox>(main, "cmbbxTrajectoryPlane")->currentIndex(), 2);
        QCOMPARE(trajectory->GetPlane(), std::uint8_t(0));
        QCOMPARE(trajectory->StatusPanel(1)->text(), QString("X-Z plane"));

        ResultFrame(main)->setActiveSubWindow(trajectory);
        QCOMPARE(ResultFrame(main)->currentSubWindow(), trajectory);
        // setCurrentIndex does not emit activated, so it is emitted here as a user's pick would
        // do.
        FindControl<QComboBox>(main, "cmbbxTrajectoryPlane")->setCurrentIndex(1);
        emit FindControl<QComboBox>(main, "cmbbxTrajectoryPlane")->activated(1);
        QVERIFY(Command(main, "YZPlane1")->isChecked());
        QCOMPARE(trajectory->GetPlane(), std::uint8_t(1));
        QCOMPARE(trajectory->StatusPanel(1)->text(), QString("Y-Z plane"));
        Command(main, "XYPlane1")->trigger();
        QCOMPARE(trajectory->StatusPanel(1)->text(), QString("X-Y plane"));
        // After switching to X-Y, the trajectory's horizontal and vertical extents are equal.
        QCOMPARE(trajectory->Horizontal_nm(), trajectory->Vertical_nm());

        // Set Scale: the hourglass while the dialog is open; Cancel redraws
        // with the dimensions as they were.
        const double horizontal = trajectory->Horizontal_nm();
        bool waiting = false;
        // The cursor is read while the scale dialog is open, and reject follows, as Cancel would.
        WhenModal([&] {
            auto* dialog = qobject_cast<TFTrajectoryManualScale*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            waiting = QApplication::overrideCursor() != nullptr
                      && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            dialog->reject();
        });
        Command(main, "SetScale1")->trigger();
        QVERIFY(waiting);
        QCOMPARE(trajectory->Horizontal_nm(), horizontal);
        QVERIFY(QApplication::overrideCursor() == nullptr);

        // A fixed 123 nm scale is set first, so AutoScale must visibly change it and keep both
        // extents equal.
        trajectory->SetScale(123.0, 123.0, true);
        Command(main, "AutoScale1")->trigger();
        QVERIFY(trajectory->Horizontal_nm() > 123.0);
        QCOMPARE(trajectory->Horizontal_nm(), trajectory->Vertical_nm());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is defined in this file.
QTEST_MAIN(GraphicCommandsTest)
#include "tst_GraphicCommands.moc"
