#pragma once

#include "app/export/CExportDialogs.h"

#include <QPointer>

class QFileDialog;

// The platform's dialogs. The picture dialog is made once and kept, so its
// title, folder and chosen type carry over from one use to the next. Its
// types, in this order as far as the window can write them: "Jpeg (*.jpg)",
// "Bitmaps (*.bmp)", "Enhanced Metafiles (*.emf)", "Metafiles (*.wmf)". The
// type chosen last time is chosen again when the window offers it, else the
// first one offered; the chosen type's extension is always the one a name
// typed without extension gets. Both save dialogs ask before overwriting a
// file, and open in the folder of the last file either of them saved (the
// working folder before the first), whether the name was picked in the
// dialog's folder or typed with a folder of its own.
class CStandardExportDialogs : public CExportDialogs
{
public:
    CStandardExportDialogs();
    ~CStandardExportDialogs() override;

    QString SavePictureFileName(QWidget* parent, const QString& title, const QStringList& types) override;
    QString SaveDataFileName(QWidget* parent) override;
    bool Print(QWidget* parent, QPrinter& printer) override;
    void PrintSetup(QWidget* parent, QPrinter& printer) override;

    // The kept picture dialog, made at the first use (or here).
    QFileDialog& PictureDialog(QWidget* parent);
    // Offers the picture types of `types` in the kept dialog (see above).
    void OfferPictureTypes(QFileDialog& dialog, const QStringList& types);
    // The extension of a picture type of the filter text, "" for none.
    static QString ExtensionOfType(const QString& nameFilter);

    static const char* const PictureFilter;

private:
    // Children of the window they first served; gone when it is.
    QPointer<QFileDialog> m_pictureDialog;
    QPointer<QFileDialog> m_dataDialog;
    // The folder of the last file saved; empty before the first.
    QString m_folder;
};
