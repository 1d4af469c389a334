// The file commands of the main window and the result tree's click.

#include "app/TFMain.h"

#include "app/CFormResultHandle.h"
#include "app/CRunStatusView.h"
#include "app/CStatusRow.h"
#include "app/StoredRunStatus.h"
#include "app/CWindowRunDisplay.h"
#include "forms/CGenFunctionForm.h"
#include "forms/CWaitCursor.h"
#include "platform/CWarningSink.h"
#include "platform/WhyNotARegularFile.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTreeWidget>

#include <filesystem>

namespace {

// Configuration or simulation file, by the last three characters of the
// path (compared as they are: "KVC" is neither).
enum class FileKind { Configuration, Simulation, Other };

FileKind KindOf(const std::string& path)
{
    const auto endsWith = [&path](const char* end) {
        return path.size() >= 3 && path.compare(path.size() - 3, 3, end) == 0;
    };
    if (endsWith("kvc"))
        return FileKind::Configuration;
    if (endsWith("kvs"))
        return FileKind::Simulation;
    return FileKind::Other;
}

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

void ShowError(const std::string& message)
{
    GenFunctionForm().ShowError(QString::fromStdString(message), QStringLiteral("Error"));
}

// What a save that succeeded says beside it, if anything.
void ShowSaveNote(const std::string& note)
{
    if (!note.empty())
        GenFunctionForm().ShowMessage(QString::fromStdString(note), QStringLiteral("Warning"),
                                      CMessageBox::Icon::Exclamation);
}

}  // namespace

void TFMain::SetFileDialogs(CFileDialogs* dialogs)
{
    m_fileDialogs = dialogs != nullptr ? dialogs : &m_standardFileDialogs;
}

void TFMain::mmFileOpenClick()
{
    const QStringList chosen = m_fileDialogs->GetOpenFileNames(opndlgMainOpen, this);
    if (chosen.isEmpty())
        return;
    OpenFile(chosen.front());
}

void TFMain::OpenFile(const QString& chosen)
{
    CWaitCursor wait;
    const std::string path = chosen.toStdString();
    const std::string problem = WhyNotARegularFile(path);
    if (!problem.empty()) {
        // The current file stays, and the status keeps naming it.
        ShowError("Unable to open the file " + path + ": " + problem + ".");
        return;
    }
    std::string message;
    switch (KindOf(path)) {
    case FileKind::Configuration: {
        CWarningSink warnings;
        // A file that cannot be read changes nothing: options, tree and
        // current file stay.
        if (m_session.OpenConfiguration(path, &message, &warnings)) {
            ShowError(message);
            return;
        }
        // The tree listed the options just replaced.
        ClearResultWindows();
        for (const std::string& warning : warnings.Messages())
            GenFunctionForm().ShowMessage(QString::fromStdString(warning), QStringLiteral("Warning"),
                                          CMessageBox::Icon::Exclamation);
        opndlgMainOpen.m_folder = FolderOf(chosen);
        m_runStatus->Opened(std::nullopt);
        break;
    }
    case FileKind::Simulation: {
        // The result windows go once the file has been read whole, before
        // the results they show are replaced.
        CWarningSink warnings;
        if (m_session.OpenSimulation(
                path, &message, [this] { ClearResultWindows(); }, &warnings)) {
            ShowError(message);
            return;
        }
        for (const std::string& warning : warnings.Messages())
            GenFunctionForm().ShowMessage(QString::fromStdString(warning), QStringLiteral("Warning"),
                                          CMessageBox::Icon::Exclamation);
        m_formResultHandle->CreateTree();
        trvwSimulation->setEnabled(true);
        // The file's results are served as a run's are.
        mmGraphic->menuAction()->setVisible(true);
        mmGraphic->menuAction()->setEnabled(true);
        m_runStatus->Opened(StoredRunStatus(m_session.Results()));
        break;
    }
    case FileKind::Other:
        ShowError("The file " + path
                  + " is neither a configuration file (*.kvc) nor a simulation file (*.kvs); nothing "
                    "was read.");
        return;
    }
    NameAfterFile(path);
}

// Save writes the current file only, the one the status names: configuration
// 0 into a configuration file, the simulation into a simulation file.
void TFMain::mmFileSaveClick()
{
    const std::string path = m_session.FilePath();
    if (path.empty()) {
        mmFileSaveAsClick();
        return;
    }
    std::string message;
    const bool failed =
        KindOf(path) == FileKind::Simulation ? !SaveSimulation(path) : m_session.SaveConfiguration(path, &message);
    if (failed) {
        if (!message.empty())
            ShowError(message);
        return;
    }
    ShowSaveNote(message);
    NameAfterFile(path);
}

void TFMain::mmFileSaveAsClick()
{
    const QString chosen = m_fileDialogs->GetSaveFileName(svdlgMainSave, this);
    if (chosen.isEmpty())
        return;
    SaveFile(chosen);
}

void TFMain::SaveFile(const QString& chosen)
{
    CWaitCursor wait;
    const std::string path = chosen.toStdString();
    std::string message;
    switch (KindOf(path)) {
    case FileKind::Configuration:
        if (m_session.SaveConfiguration(path, &message)) {
            ShowError(message);
            return;
        }
        ShowSaveNote(message);
        svdlgMainSave.m_folder = FolderOf(chosen);
        break;
    case FileKind::Simulation:
        if (!SaveSimulation(path))
            return;
        break;
    case FileKind::Other:
        ShowError("The file name " + path
                  + " ends in neither \"kvc\" (configuration) nor \"kvs\" (simulation); nothing was "
                    "written.");
        return;
    }
    NameAfterFile(path);
}

bool TFMain::SaveSimulation(const std::string& path)
{
    std::string message;
    if (m_session.SaveSimulation(path, &message)) {
        ShowError(message);
        return false;
    }
    ShowSaveNote(message);
    if (m_session.SavedOptionsDifferFromQueued())
        GenFunctionForm().ShowMessage(QString::fromStdString("The simulation file " + path
                                                             + " holds the options of the run that made its "
                                                               "results; the options changed since then are not "
                                                               "in it."),
                                      QStringLiteral("Warning"), CMessageBox::Icon::Exclamation);
    // The file just written is the one the next Save writes.
    m_session.SetCurrentFilePath(path);
    return true;
}

void TFMain::NameAfterFile(const std::string& path)
{
    m_session.NameAfterFile(path);
    ShowCurrentFile();
}

void TFMain::ShowCurrentFile()
{
    const std::string& name = m_session.FileName();
    sttsbrUpper->SetText(1, name.empty() ? QStringLiteral("No File") : QString::fromStdString(name));
}

void TFMain::mmFileBatchClick()
{
    // These settings stay for later uses of the open dialog.
    opndlgMainOpen.m_defaultExtension = QStringLiteral("kvc");
    opndlgMainOpen.m_filter = QStringLiteral("Configuration File (*.kvc)");
    opndlgMainOpen.m_filterIndex = 1;
    opndlgMainOpen.m_title = QStringLiteral("Open Batch Configuration File");
    opndlgMainOpen.m_multiple = true;
    const QStringList chosen = m_fileDialogs->GetOpenFileNames(opndlgMainOpen, this);
    std::vector<std::string> files;
    for (const QString& file : chosen) {
        std::error_code error;
        if (std::filesystem::is_regular_file(file.toStdString(), error))
            files.push_back(file.toStdString());
    }
    if (files.empty())
        return;
    m_session.Application().SetBatch(false);
    RunBatch(files);
}

void TFMain::trvwSimulationClick() { m_formResultHandle->ClickItem(trvwSimulation->currentItem()); }
