/*
 * Carries out the Graphic menu's save picture, save data, print and page set-up commands on a
 * result window. Each command casts the sub-window to CResultWindow and uses the tag-checked
 * lookups to find a chart, trajectory or table; a window holding none of these returns without a
 * dialog. Dialogs go through m_dialogs, which SetDialogs can replace, and the one QPrinter
 * persists across calls, so page set-up choices carry into later prints. Exceptions thrown while
 * writing or printing are caught per command and shown under that command's caption.
 */
#include "app/export/CGraphicCommands.h"

#include "app/export/CPrintPens.h"
#include "app/export/CStandardExportDialogs.h"
#include "app/export/PictureFiles.h"
#include "app/export/SaveDataText.h"
#include "app/results/CChartView.h"
#include "app/results/TFMDIDistribution.h"
#include "app/results/TFMDIDistributionXRay.h"
#include "app/results/TFMDISpectrumXRay.h"
#include "app/results/TFMDITrajectory.h"
#include "app/results/TFMDIXRayIntensity.h"
#include "forms/CGenFunctionForm.h"
#include "forms/CWaitCursor.h"
#include "platform/WriteBinaryFile.h"

#include <QAbstractAxis>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>

#include <stdexcept>

namespace {

std::string Quoted(const QString& path) { return "\"" + path.toStdString() + "\""; }

// The chart of a chart window of its tag's class, else nullptr.
CChartView* ChartOf(CResultWindow& window)
{
    // Tag and class must both match; a window carrying a chart tag but of another class gives
    // nullptr.
    switch (window.GetTag()) {
    case CResultWindow::TagDistribution:
        if (auto* w = qobject_cast<TFMDIDistribution*>(&window))
            return w->Chart();
        break;
    case CResultWindow::TagDistributionXRay:
        if (auto* w = qobject_cast<TFMDIDistributionXRay*>(&window))
            return w->Chart();
        break;
    case CResultWindow::TagSpectrumXRay:
        if (auto* w = qobject_cast<TFMDISpectrumXRay*>(&window))
            return w->Chart();
        break;
    default: break;
    }
    return nullptr;
}

TFMDITrajectory* TrajectoryOf(CResultWindow& window)
{
    return window.GetTag() == CResultWindow::TagTrajectory ? qobject_cast<TFMDITrajectory*>(&window) : nullptr;
}

TFMDIXRayIntensity* TableOf(CResultWindow& window)
{
    return window.GetTag() == CResultWindow::TagXRayIntensity ? qobject_cast<TFMDIXRayIntensity*>(&window) : nullptr;
}

// Every point the window holds, whatever its axes show.
SChartData ChartData(const CChartView& chart)
{
    // X values come from series 0 alone, and each series adds one list of y values; with no series
    // only the axis titles are filled.
    SChartData data;
    data.xTitle = chart.Axis(Qt::Horizontal)->titleText().toStdString();
    data.yTitle = chart.Axis(Qt::Vertical)->titleText().toStdString();
    if (chart.SeriesCount() == 0)
        return data;
    for (const QPointF& p : chart.Points(0))
        data.x.push_back(p.x());
    for (int s = 0; s < chart.SeriesCount(); ++s) {
        data.y.emplace_back();
        for (const QPointF& p : chart.Points(s))
            data.y.back().push_back(p.y());
    }
    return data;
}

std::vector<std::vector<std::string>> TableCells(const TFMDIXRayIntensity& table)
{
    std::vector<std::vector<std::string>> rows;
    // Rows keep their own cell counts; nothing pads them to a common width.
    for (const QStringList& row : table.Cells()) {
        rows.emplace_back();
        for (const QString& cell : row)
            rows.back().push_back(cell.toStdString());
    }
    return rows;
}

std::string PrinterName(const QPrinter& printer)
{
    // PDF output is named by its file, other output by the printer's name.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return Quoted(printer.outputFileName());
    return Quoted(printer.printerName());
}

void BeginPrinting(QPainter& painter, QPrinter& printer)
{
    // A failed begin throws, so nothing is drawn and Print shows the message under "Print".
    if (!painter.begin(&printer))
        throw std::runtime_error("Printing on " + PrinterName(printer) + " could not start.");
}

void EndPrinting(QPainter& painter, QPrinter& printer)
{
    if (!painter.end())
        throw std::runtime_error("Printing on " + PrinterName(printer) + " failed.");
}

}  // namespace

// m_dialogs starts on the owned standard set; the high-resolution printer lives as long as this
// object.
CGraphicCommands::CGraphicCommands(QWidget* parent)
    : QObject(parent),
      m_parent(parent),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_standardDialogs(std::make_unique<CStandardExportDialogs>()),
      m_dialogs(m_standardDialogs.get())
{
}

CGraphicCommands::~CGraphicCommands() = default;

void CGraphicCommands::SetDialogs(CExportDialogs* dialogs)
{
    // Null brings back the standard dialogs, so m_dialogs is never null.
    m_dialogs = dialogs != nullptr ? dialogs : m_standardDialogs.get();
}

// Trajectories also offer jpg; other windows get an empty list, though SaveGraphic never asks for
// them.
QStringList CGraphicCommands::PictureTypes(CResultWindow& window)
{
    if (TrajectoryOf(window) != nullptr)
        return {"jpg", "bmp", "emf", "wmf"};
    if (ChartOf(window) != nullptr)
        return {"bmp", "emf", "wmf"};
    return {};
}

QString CGraphicCommands::PictureType(const QString& fileName)
{
    // The last three characters are compared as they are: "plot.BMP" gives "BMP" and "a.jpeg"
    // gives "peg", and both come back empty.
    const QString type = fileName.right(3);
    for (const char* known : {"bmp", "jpg", "wmf", "emf"})
        if (type == QLatin1String(known))
            return type;
    return QString();
}

void CGraphicCommands::ShowError(const QString& text, const QString& caption) const
{
    GenFunctionForm().ShowError(text, caption);
}

void CGraphicCommands::SaveGraphic(QMdiSubWindow* subWindow)
{
    auto* window = qobject_cast<CResultWindow*>(subWindow);
    if (window == nullptr || (ChartOf(*window) == nullptr && TrajectoryOf(*window) == nullptr))
        return;
    // The title serves both the dialog and the error caption.
    const QString title = TrajectoryOf(*window) != nullptr ? "Save Trajectory" : "Save Graphic";
    const QString path = m_dialogs->SavePictureFileName(m_parent, title, PictureTypes(*window));
    if (path.isEmpty())
        return;
    try {
        SaveGraphicFile(*window, path);
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()), title);
    }
}

void CGraphicCommands::SaveGraphicFile(CResultWindow& window, const QString& path)
{
    const QString type = PictureType(path);
    // The name is checked before the window kind, so a bad ending fails for charts and
    // trajectories alike.
    if (type.isEmpty())
        throw CFileWriteError(Quoted(path)
                              + " was not saved: the name of a picture ends in "
                                "bmp, jpg, wmf or emf, in small letters.");
    if (TFMDITrajectory* trajectory = TrajectoryOf(window)) {
        // Trajectory bmp and jpg come from ShownPicture, metafiles from ShownBitmap; the flag is
        // true for emf and false for wmf.
        if (type == "bmp")
            SavePaletteBmp(trajectory->ShownPicture(), path);
        else if (type == "jpg")
            SaveJpeg(trajectory->ShownPicture(), path);
        else
            SavePictureMetafile(trajectory->ShownBitmap(), path, type == "emf");
        return;
    }
    // Reached from SaveGraphic, the window holds a chart here, because trajectories returned
    // above.
    CChartView* chart = ChartOf(window);
    if (type == "jpg")
        throw CFileWriteError(Quoted(path)
                              + " was not saved: a chart is saved as bmp, wmf or emf; "
                                "jpg is for trajectories.");
    if (type == "bmp")
        SaveWidgetBmp(*chart, path);
    else
        SaveWidgetMetafile(*chart, path, type == "emf");
}

void CGraphicCommands::SaveData(QMdiSubWindow* subWindow)
{
    auto* window = qobject_cast<CResultWindow*>(subWindow);
    if (window == nullptr)
        return;
    // Both lookups go by tag, so at most one is non-null; a chart is written ahead of a table.
    CChartView* chart = ChartOf(*window);
    TFMDIXRayIntensity* table = TableOf(*window);
    if (chart == nullptr && table == nullptr)
        return;
    const QString path = m_dialogs->SaveDataFileName(m_parent);
    if (path.isEmpty())
        return;
    try {
        const std::string text =
            chart != nullptr ? ChartDataText(ChartData(*chart)) : TableDataText(TableCells(*table));
        // The path goes through toLocal8Bit, and the text is written as raw bytes.
        WriteBinaryFile(path.toLocal8Bit().toStdString(), std::vector<std::uint8_t>(text.begin(), text.end()));
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()), "Save Data");
    }
}

void CGraphicCommands::Print(QMdiSubWindow* subWindow)
{
    auto* window = qobject_cast<CResultWindow*>(subWindow);
    if (window == nullptr)
        return;
    // Windows without a chart, whether table or trajectory, print as a grab of their widget.
    CChartView* chart = ChartOf(*window);
    if (chart == nullptr && TableOf(*window) == nullptr && TrajectoryOf(*window) == nullptr)
        return;
    // Cancelling returns before any painting; what the dialog set stays on m_printer.
    if (!m_dialogs->Print(m_parent, *m_printer))
        return;
    try {
        if (chart != nullptr)
            PrintChart(*chart);
        else
            PrintPicture(*window->widget());
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()), "Print");
    }
}

void CGraphicCommands::PrintChart(CChartView& chart)
{
    CWaitCursor waitCursor;
    QPainter painter;
    BeginPrinting(painter, *m_printer);
    const CPrintPens pens(chart);
    // Fitting keeps the aspect ratio: a 800×600 viewport on a 4800×6600 page scales by min(6, 11)
    // = 6 to 4800×3600, drawn from the page's top-left.
    const QRect page = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    const QSize fitted = chart.viewport()->size().scaled(page.size(), Qt::KeepAspectRatio);
    chart.render(&painter, QRectF(QPoint(0, 0), fitted), chart.viewport()->rect(), Qt::KeepAspectRatio);
    EndPrinting(painter, *m_printer);
}

void CGraphicCommands::PrintPicture(QWidget& widget)
{
    // The widget is grabbed before printing begins, then fitted to the page the same way as a
    // chart.
    const QPixmap picture = widget.grab();
    QPainter painter;
    BeginPrinting(painter, *m_printer);
    const QRect page = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    const QSize fitted = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), fitted), picture);
    EndPrinting(painter, *m_printer);
}

// Changes made here go into the shared printer and apply to the next Print.
void CGraphicCommands::PrintSetup() { m_dialogs->PrintSetup(m_parent, *m_printer); }
