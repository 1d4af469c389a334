#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// The dialogs of the Graphic menu: the picture and data save dialogs, the
// print dialog and the page set-up dialog. The main window keeps one set
// (CStandardExportDialogs); tests put in their own answers.
class CExportDialogs
{
public:
    virtual ~CExportDialogs() = default;

    // The picture save dialog under the title ("Save Graphic", "Save
    // Trajectory"), offering only the picture types of `types` (the
    // extensions "jpg", "bmp", "emf", "wmf" that the window can write); the
    // chosen file name, or empty when cancelled.
    virtual QString SavePictureFileName(QWidget* parent, const QString& title, const QStringList& types) = 0;
    // The data save dialog ("Save Data"); the chosen file name, or empty.
    virtual QString SaveDataFileName(QWidget* parent) = 0;
    // The print dialog on the printer; false when cancelled.
    virtual bool Print(QWidget* parent, QPrinter& printer) = 0;
    // The page set-up dialog on the printer.
    virtual void PrintSetup(QWidget* parent, QPrinter& printer) = 0;
};
