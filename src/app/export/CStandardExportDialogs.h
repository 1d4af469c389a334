#pragma once

#include "app/export/CExportDialogs.h"

#include <QPointer>

class QFileDialog;

// The platform's dialogs. The picture dialog is made once and kept, so its
// title, folder, chosen type and default extension carry over from one use
// to the next. Its types, in order: "Jpeg (*.jpg)", "Bitmaps (*.bmp)",
// "Enhanced Metafiles (*.emf)", "Metafiles (*.wmf)"; picking one makes its
// extension the one a name typed without extension gets. Before any pick the
// first type is shown and that extension is "bmp". Both save dialogs ask
// before overwriting a file.
class CStandardExportDialogs : public CExportDialogs
{
public:
    CStandardExportDialogs();
    ~CStandardExportDialogs() override;

    QString SavePictureFileName(QWidget* parent, const QString& title) override;
    QString SaveDataFileName(QWidget* parent) override;
    bool Print(QWidget* parent, QPrinter& printer) override;
    void PrintSetup(QWidget* parent, QPrinter& printer) override;

    // The kept picture dialog, made at the first use (or here).
    QFileDialog& PictureDialog(QWidget* parent);
    // The extension of a picture type of the filter text, "" for none.
    static QString ExtensionOfType(const QString& nameFilter);

    static const char* const PictureFilter;

private:
    // Children of the window they first served; gone when it is.
    QPointer<QFileDialog> m_pictureDialog;
    QPointer<QFileDialog> m_dataDialog;
};
