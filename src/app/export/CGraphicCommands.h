#pragma once

#include <QObject>
#include <QString>

#include <memory>

class CChartView;
class CExportDialogs;
class CResultWindow;
class QMdiSubWindow;
class QPrinter;
class QWidget;

// The Graphic menu's work on a result window: save its picture, save its
// data, print it, set up the printer. Kept by the main window with one
// printer and one set of dialogs, so settings carry over between uses.
//
// Every command does nothing for a null window or a window that is not a
// result window of a known kind. What cannot be done is said, never dropped:
// a picture name whose last three characters are not "bmp", "jpg", "wmf" or
// "emf" (compared case-sensitively), JPEG asked of a chart, a file that
// cannot be created or written, a printer that cannot start: each shows an
// error message naming the file or printer and the reason, and writes nothing.
class CGraphicCommands : public QObject
{
    Q_OBJECT

public:
    // parent: the main window, over which the dialogs and messages appear.
    explicit CGraphicCommands(QWidget* parent);
    ~CGraphicCommands() override;

    // Dialogs to use from now on; nullptr puts back the platform's.
    void SetDialogs(CExportDialogs* dialogs);
    QPrinter& Printer() { return *m_printer; }

    // Save Graphic: trajectories as BMP (the shown picture with its scale
    // bar, 8 bits, 256 colours), JPEG (the same) or metafile (the bitmap
    // without the bar); charts as BMP (their picture on white) or metafile
    // (vector drawing). The line-intensity table has no picture: no dialog.
    void SaveGraphic(QMdiSubWindow* window);
    // Save Data: the chart's points or the table's cells as tab-separated
    // text (see SaveDataText). Trajectories have none: no dialog.
    void SaveData(QMdiSubWindow* window);
    // Print: trajectories and the table as a picture of the window scaled
    // to the page with its proportions; charts drawn on the whole page with
    // the curves solid, dashed and dotted and two pixels wide, the screen
    // pens and the cursor coming back whatever happens.
    void Print(QMdiSubWindow* window);
    void PrintSetup();

    // The picture type of a file name: its last three characters when they
    // are "bmp", "jpg", "wmf" or "emf", else "".
    static QString PictureType(const QString& fileName);

private:
    void SaveGraphicFile(CResultWindow& window, const QString& path);
    void PrintChart(CChartView& chart);
    void PrintPicture(QWidget& widget);
    void ShowError(const QString& text, const QString& caption) const;

    QWidget* m_parent;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<CExportDialogs> m_standardDialogs;
    CExportDialogs* m_dialogs;
};
