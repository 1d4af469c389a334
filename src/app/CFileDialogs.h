#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The settings of one of the main window's file dialogs. They live as long
// as the window: what the user or a command changes (the filter chosen and
// with it the default extension, the folder, the batch set-up) stays for the
// dialog's next use.
struct SFileDialogSettings {
    QString m_title;
    // Qt's form: "Configuration File (*.kvc);;Simulation File (*.kvs)".
    QString m_filter;
    int m_filterIndex = 1;  // counted from 1
    // Appended to a name typed without one; follows the filter chosen (1
    // "kvc", 2 "kvs").
    QString m_defaultExtension = QStringLiteral("kvc");
    QString m_folder;
    bool m_multiple = false;  // open dialog: several files at once
};

// The default extension of a filter index of the main window's dialogs:
// "kvc" for 1, "kvs" for 2, unchanged for another.
QString DefaultExtensionOfFilter(int filterIndex, const QString& current);

// The file dialogs of the main window, behind an interface so that tests can
// answer them. Each call shows the dialog with the settings, updates them by
// what the user did, and returns the chosen paths (empty when cancelled).
class CFileDialogs
{
public:
    virtual ~CFileDialogs() = default;
    // Only existing files in existing folders can be chosen.
    virtual QStringList GetOpenFileNames(SFileDialogSettings& settings, QWidget* parent) = 0;
    // An existing file is replaced only after the user agreed to it.
    virtual QString GetSaveFileName(SFileDialogSettings& settings, QWidget* parent) = 0;
};

// Qt's own file dialog (the same on every platform) set up from the settings
// for opening or saving; the caller owns it. Its default extension follows
// the filter the user picks.
QFileDialog* NewFileDialog(const SFileDialogSettings& settings, bool save, QWidget* parent);

// The real dialogs.
class CStandardFileDialogs : public CFileDialogs
{
public:
    QStringList GetOpenFileNames(SFileDialogSettings& settings, QWidget* parent) override;
    QString GetSaveFileName(SFileDialogSettings& settings, QWidget* parent) override;
};
