/*
 * Implements CExportDialogs with Qt's own non-native dialogs. The two save dialogs are made on
 * first use, parented to the window that asked, and reused through QPointer members that become
 * null if that window destroys them. Chosen runs either dialog and updates the shared m_folder.
 * The picture dialog's filter list is rebuilt on each use from the window's types, and its default
 * suffix follows the selected filter. Print and PrintSetup make a fresh dialog on the given
 * printer each time.
 */
#include "app/export/CStandardExportDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>

const char* const CStandardExportDialogs::PictureFilter =
    "Jpeg (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

namespace {

// "Jpeg (*.jpg)|*.jpg|..." as the dialog's name filters "Jpeg (*.jpg)", ...
QStringList NameFilters(const QString& filter)
{
    // Filter parts alternate between name and pattern, so the names are every other part from the
    // first: four pairs give four names.
    const QStringList parts = filter.split('|');
    QStringList names;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        names << parts[i];
    return names;
}

QFileDialog* NewSaveDialog(QWidget* parent, const QString& title)
{
    auto* dialog = new QFileDialog(parent, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(QDir::currentPath());
    return dialog;
}

// Runs the dialog in folder (where it stands when empty) and returns the
// name chosen; folder becomes the chosen file's folder.
QString Chosen(QFileDialog& dialog, QString& folder)
{
    // The shared folder overrides where the dialog stands; it is empty only before the first save.
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    // Cancelling, or accepting with no file, returns an empty name and leaves the folder
    // unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().first();
    folder = QFileInfo(chosen).absolutePath();
    return chosen;
}

}  // namespace

CStandardExportDialogs::CStandardExportDialogs() = default;

CStandardExportDialogs::~CStandardExportDialogs()
{
    // A dialog already destroyed with its parent reads as null here, and deleting null does
    // nothing.
    delete m_pictureDialog;
    delete m_dataDialog;
}

QString CStandardExportDialogs::ExtensionOfType(const QString& nameFilter)
{
    // Returns the text between "(*." and the next ")": "Bitmaps (*.bmp)" has "(*." at 8 and ")" at
    // 14, giving mid(11, 3) = "bmp".
    const qsizetype star = nameFilter.indexOf("(*.");
    if (star < 0)
        return QString();
    return nameFilter.mid(star + 3, nameFilter.indexOf(')', star) - star - 3);
}

QFileDialog& CStandardExportDialogs::PictureDialog(QWidget* parent)
{
    if (m_pictureDialog == nullptr) {
        m_pictureDialog = NewSaveDialog(parent, "Save Graphic");
        m_pictureDialog->setNameFilters(NameFilters(PictureFilter));
        m_pictureDialog->setDefaultSuffix(ExtensionOfType(m_pictureDialog->selectedNameFilter()));
        // Keeps the default suffix in step with whichever type the user picks.
        QObject::connect(m_pictureDialog, &QFileDialog::filterSelected, m_pictureDialog,
                         [dialog = m_pictureDialog](const QString& filter) {
                             dialog->setDefaultSuffix(ExtensionOfType(filter));
                         });
    }
    return *m_pictureDialog;
}

void CStandardExportDialogs::OfferPictureTypes(QFileDialog& dialog, const QStringList& types)
{
    const QString previous = dialog.selectedNameFilter();
    QStringList offered;
    for (const QString& filter : NameFilters(PictureFilter))
        if (types.contains(ExtensionOfType(filter)))
            offered << filter;
    dialog.setNameFilters(offered);
    // When no types are offered, value(0) gives an empty filter, and so an empty suffix.
    const QString chosen = offered.contains(previous) ? previous : offered.value(0);
    dialog.selectNameFilter(chosen);
    dialog.setDefaultSuffix(ExtensionOfType(chosen));
}

QString CStandardExportDialogs::SavePictureFileName(QWidget* parent, const QString& title, const QStringList& types)
{
    QFileDialog& dialog = PictureDialog(parent);
    dialog.setWindowTitle(title);
    OfferPictureTypes(dialog, types);
    return Chosen(dialog, m_folder);
}

QString CStandardExportDialogs::SaveDataFileName(QWidget* parent)
{
    if (m_dataDialog == nullptr)
        m_dataDialog = NewSaveDialog(parent, "Save Data");
    return Chosen(*m_dataDialog, m_folder);
}

bool CStandardExportDialogs::Print(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void CStandardExportDialogs::PrintSetup(QWidget* parent, QPrinter& printer)
{
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}
