/*
 * Builds Qt's own file dialog from a settings record and, once it closes, writes the user's filter
 * and default extension back into that record. SetUp applies the title, folder, filters and
 * extension, and ties a filter change to the extension through DefaultExtensionOfFilter;
 * NewFileDialog adds the open or save mode. The standard dialogs run it modally, keep the choices
 * whether it was accepted or cancelled, and delete it on return.
 */
#include "app/CFileDialogs.h"

#include <QFileDialog>

#include <memory>

namespace {

void SetUp(QFileDialog& dialog, const SFileDialogSettings& settings)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(settings.m_title);
    dialog.setDirectory(settings.m_folder);
    const QStringList filters = settings.m_filter.split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    // The index counts from 1: with "A;;B", 2 selects "B", while 0 or 3 leaves Qt's first filter
    // selected.
    if (settings.m_filterIndex >= 1 && settings.m_filterIndex <= filters.size())
        dialog.selectNameFilter(filters[settings.m_filterIndex - 1]);
    dialog.setDefaultSuffix(settings.m_defaultExtension);
    // The dialog is the connection's context, so the connection ends with the dialog; the filter
    // list is captured by value, not from the settings.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
        // A filter not in the list gives indexOf -1 and so index 0, which leaves the extension as
        // it is.
        const int index = static_cast<int>(filters.indexOf(f)) + 1;
        dialog.setDefaultSuffix(DefaultExtensionOfFilter(index, dialog.defaultSuffix()));
    });
}

void KeepChoices(const QFileDialog& dialog, SFileDialogSettings& settings)
{
    const QStringList filters = settings.m_filter.split(QStringLiteral(";;"));
    // The same split as in SetUp, so positions match; an unknown filter gives 0 and the stored
    // index stays.
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (index >= 1)
        settings.m_filterIndex = index;
    // Kept on cancel too, since picking a filter has already moved the suffix.
    settings.m_defaultExtension = dialog.defaultSuffix();
}

}  // namespace

QString DefaultExtensionOfFilter(int filterIndex, const QString& current)
{
    if (filterIndex == 1)
        return QStringLiteral("kvc");
    if (filterIndex == 2)
        return QStringLiteral("kvs");
    return current;
}

QFileDialog* NewFileDialog(const SFileDialogSettings& settings, bool save, QWidget* parent)
{
    auto* dialog = new QFileDialog(parent);
    SetUp(*dialog, settings);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save)
        dialog->setFileMode(QFileDialog::AnyFile);
    else
        dialog->setFileMode(settings.m_multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    return dialog;
}

QStringList CStandardFileDialogs::GetOpenFileNames(SFileDialogSettings& settings, QWidget* parent)
{
    // Deleted when the function returns, though the parent would also own it.
    std::unique_ptr<QFileDialog> dialog(NewFileDialog(settings, false, parent));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    KeepChoices(*dialog, settings);
    return accepted ? dialog->selectedFiles() : QStringList();
}

QString CStandardFileDialogs::GetSaveFileName(SFileDialogSettings& settings, QWidget* parent)
{
    std::unique_ptr<QFileDialog> dialog(NewFileDialog(settings, true, parent));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    KeepChoices(*dialog, settings);
    // The first path is taken only when there is one; otherwise the result is an empty string.
    return accepted && !dialog->selectedFiles().isEmpty() ? dialog->selectedFiles().front() : QString();
}
