#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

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

    // Save Graphic: the dialog offers the window's PictureTypes; trajectories
    // are saved as BMP, JPEG or metafile, each the shown picture with its
    // scale bar (BMP and metafile in 8 bits, 256 colours); charts as BMP
    // (their picture on white) or metafile (vector drawing). The
    // line-intensity table has no picture: no dialog.
    void SaveGraphic(QMdiSubWindow* window);
    // Save Data: the chart's points or the table's cells as tab-separated
    // text (see SaveDataText). Trajectories have none: no dialog.
    void SaveData(QMdiSubWindow* window);
    // Print: trajectories and the table as a picture of the window, charts
    // drawn as vectors with the curves solid, dashed and dotted and two
    // pixels wide; each as large as the page allows with its proportions
    // kept, at the page's top left. The screen pens and the cursor come back
    // whatever happens.
    void Print(QMdiSubWindow* window);
    void PrintSetup();

    // The picture types a window can be saved as, in the dialog's order:
    // "jpg", "bmp", "emf", "wmf" for trajectories, the same but "jpg" for
    // charts, none for the rest.
    static QStringList PictureTypes(CResultWindow& window);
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
