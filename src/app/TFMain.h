#pragma once

#include "app/CFileDialogs.h"
#include "app/CFormOptionHandle.h"
#include "run/CSimulationSession.h"

#include <QMainWindow>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CGraphicCommands;
class CInterruptWatch;
class CFormResultHandle;
class CRunDisplay;
class CRunStatusView;
class CStatusRow;
class CWindowRunDisplay;
class QAction;
class QActionGroup;
class QComboBox;
class QMdiArea;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
struct SRunProgressSnapshot;

// The main window: a frame of result windows with the menus, five tool
// panels, two status rows and the result tree on its left. It owns the
// session (options, results, folders, the worker of a run) and drives runs:
// Run, Pause and Stop, the progress shown every half second, the end of a
// run, and the command-line batch that closes the program when it ends.
//
// Every command is one QAction shared by its menu item and its tool button.
// The controls are the window's own: a result window reaches the panel and
// menu it needs through its CFormResultHandle's signals. Each control carries
// its name as its object name, so that it can be found as a user finds it.
class TFMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFMain(QWidget* parent = nullptr);
    ~TFMain() override;

    // Start-up: the folder set below the current directory and configuration
    // 0 from "default.kvc" (created with the defaults when missing), which
    // becomes the current file. False when that failed; message then says
    // why, and the options and results are empty. Warnings met on the way
    // (a default file that could not be read) are in warnings.
    bool FormCreate(QString* message, std::vector<std::string>* warnings = nullptr);

    // Replaces the queued configurations by the files and runs them all (a
    // file that cannot be read is reported and left out). Nothing happens
    // while a run is going.
    void RunBatch(const std::vector<std::string>& files);
    // The command-line batch: the arguments naming existing "kvc" files run
    // at once, and the end of the run closes the window. Status, progress and
    // errors also go to console (standard error in the program), and errors
    // go there only.
    void StartCommandLineBatch(const std::vector<std::string>& arguments, CRunDisplay* console);
    // The exit status of the command-line batch once the window has closed:
    // 0 when every run point ran and every file was taken and written; when
    // a signal stopped it, the stop's (CSimulationSession::StopStatus).
    int CommandLineExitStatus() const;
    // Whether a signal stopped the command-line batch's run.
    bool StoppedBySignal() const { return m_interruptSignal.load() != 0; }
    // For a command-line batch: runs on the worker's thread once its run has
    // ended (its last file written), with the exit status the batch ends with
    // and whether a signal stopped it, before the window hears of the end.
    void SetOnRunEnded(std::function<void(int, bool)> onRunEnded);
    // For a command-line batch whose display went away: a run going is
    // stopped as a signal stops it, waited for and reported with the run point
    // it cut (display, as DisplayOfPlatform names it, in the report). Returns
    // the exit status the batch ends with: at least 1 where a run point was
    // cut. A stop at the run's end is reported by the worker's thread as the
    // run ends, before the window hears of it (ReportStop), so that the
    // report never waits on the window's thread.
    int EndForLostDisplay(const std::string& display);
    // While a run goes a thread of its own asks poll whether an interrupting
    // signal (SIGINT, SIGTERM) came (CInterruptWatch), whatever the window's
    // thread is doing: a number other than 0 stops the run as Stop does,
    // once, and the batch ends with 128 + it. Set it before the run starts.
    void SetInterruptPoll(std::function<int()> poll);

    CSimulationSession& Session() { return m_session; }
    const QString& FontName() const { return m_fontName; }
    CWindowRunDisplay& RunDisplay() { return *m_runDisplay; }
    // The opener of the option dialogs; nullptr puts back the real one.
    void SetOptionOpener(COptionOpener* opener);

    // The file dialogs of File Open, Save As and Batch; nullptr puts back
    // the real ones. Their settings stay between uses.
    void SetFileDialogs(CFileDialogs* dialogs);
    // The folders and file names the Open and Save As dialogs keep.
    const SFileDialogSettings& OpenDialogSettings() const { return opndlgMainOpen; }
    const SFileDialogSettings& SaveDialogSettings() const { return svdlgMainSave; }
    // The result tree and the result windows.
    CFormResultHandle& FormResultHandle() { return *m_formResultHandle; }

    // What Open and Save As do with the path chosen in their dialog.
    void OpenFile(const QString& path);
    void SaveFile(const QString& path);

    // Idle (true) or running (false): the enabled states of the commands.
    void SetSimulationState(bool idle);
    // Empties the result tree and deletes every result window.
    void ClearResultWindows();
    // The Graphic menu's work (picture and data files, printing), made at
    // its first use and kept with its dialogs and printer.
    CGraphicCommands& GraphicCommands();

signals:
    // A run has ended and its end has been handled (the idle state is back).
    void SimulationEnded();

protected:
    QMenu* createPopupMenu() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    // File
    void mmFileNewClick();
    void mmFileOpenClick();
    void mmFileSaveClick();
    void mmFileSaveAsClick();
    void mmFileBatchClick();
    void mmFileExitClick();
    // View
    void mmViewToolbarsOptionClick();
    void mmViewToolbarsSimulationClick();
    void mmViewToolbarsFileClick();
    void mmViewToolbarsResultClick();
    // Option and Result
    void mmOptionSimulationClick();
    void mmOptionSpecimenClick();
    void mmOptionXRayClick();
    void mmOptionAdvancedClick();
    void mmOptionPhysicsModelClick();
    void mmResultGeneralClick();
    void mmResultTrajectoryClick();
    void mmResultDistributionClick();
    void mmResultSpecialClick();
    // Simulation
    void mmSimulationRunClick();
    void mmSimulationPauseClick();
    void mmSimulationStopClick();
    // Graphic
    void mmGraphicClick();
    void SaveGraphic1Click();
    void SaveAs1Click();
    void Print1Click();
    void PrintSetup1Click();
    void Close1Click();
    // Trajectory
    void spdbttnTrajectoryAutoScaleClick();
    void spdbttnTrajectoryScaleClick();
    void XZPlane1Click();
    void YZPlane1Click();
    void XYPlane1Click();
    void cmbbxTrajectoryPlaneChange();
    // Window
    void mmWindowCascadeClick();
    void mmWindowTileHorizontallyClick();
    void mmWindowTileVerticallyClick();
    void mmWindowArrangeIconsClick();
    void mmWindowMinimiseAllClick();
    void mmWindowCloseAllClick();
    // Help
    void mmHelpAboutClick();
    // Result tree
    void trvwSimulationClick();

    // Run control.
    void StartSimulation();
    void ThreadDone();
    void tmrMainTimer();

private:
    // The commands and the menus, each described once in a table.
    struct SCommand;
    struct SMenu;
    static const std::vector<SCommand> CommandTable;
    static const std::vector<SMenu>& Menus();

    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreateClientArea();
    void UpdateToolbars();
    void SelectFont();
    void ShowSnapshot(const SRunProgressSnapshot& snapshot);
    void ShowRunError(const QString& message, const QString& caption);
    // The running state, the result windows closed, then start(onEnd) starts
    // the worker; onEnd brings its end to ThreadDone. A start that throws
    // leaves the idle state and shows why.
    void StartRun(const std::function<void(std::function<void()>)>& start);
    // Before a run of the window: the tables of the chosen models that the
    // run cannot read (once, first), then what the queued configurations'
    // run takes differently from their options, a warning that several give
    // alike once with their files, in a box that fits the screen, with Run
    // and Cancel.
    // True when the run may start; a command-line batch never waits.
    bool ConfirmConfigurationWarnings();
    // Opens one option dialog in normal mode, when there is a configuration to edit.
    void OpenOptionDialog(void (COptionOpener::*show)(bool, COptionDialog::Status*));
    // The main window's part of the trajectory commands.
    void SetTrajectoryControlsEnabled(bool enabled);
    // The last step of Open, Save and Save As: the configuration named after
    // the file, the current file's name in the status row.
    void NameAfterFile(const std::string& path);
    // The second panel of the upper status row: the name of the file Save
    // writes, "No File" when Save asks for one.
    void ShowCurrentFile();
    // Writes the simulation file at path, says when it holds options other
    // than the queued ones, and makes it the current file. False (the error
    // shown) when the write failed.
    bool SaveSimulation(const std::string& path);
    // After the wizard has changed configuration 0: it is a new
    // configuration, named "new" with its result folders named after its
    // elements, and no file is current.
    void NameAsNewConfiguration();
    // Asked when the window closes during a run: true to stop it and close.
    bool ConfirmStopAndClose();
    // On any thread: keeps the cause of a stop ("Stopped by SIGTERM") and
    // the caption of its report, the first time while the run goes; false
    // after that, and once the run has ended.
    bool KeepStopCause(const std::string& cause, const std::string& caption);
    // On the interrupt watch's thread: the signal stops the run.
    void StopForSignal(int signal);
    // The window's Stop, or a close that stops the run: a command-line batch
    // tells it as a signal's stop is told, cause first ("Stopped with the
    // window's Stop"), as it comes and as the run ends (ReportStop).
    void StopFromWindow(const std::string& cause);
    // On the worker's thread as the run ends: what a stop with a cause cut.
    void ReportStop();
    // On the worker's thread as a command-line batch's run ends with status
    // 1 and no stop: why, in one line (CSimulationSession::DescribeBatchFailure).
    void ReportBatchFailure(int status);

    // Declared before the session: a worker still going at destruction talks to it.
    std::unique_ptr<CWindowRunDisplay> m_runDisplay;
    CSimulationSession m_session;
    CFormOptionHandle m_formOptionHandle;
    COptionOpener* m_optionOpener = &m_formOptionHandle;
    std::unique_ptr<CFormResultHandle> m_formResultHandle;
    std::unique_ptr<CRunStatusView> m_runStatus;
    CStandardFileDialogs m_standardFileDialogs;
    CFileDialogs* m_fileDialogs = &m_standardFileDialogs;
    QString m_fontName;
    bool m_commandLineFailed = false;
    // Of the command-line batch: the arguments it does not run, and whether
    // none named a configuration file.
    int m_argumentsNotRun = 0;
    bool m_noFileNamed = false;
    std::function<int()> m_interruptPoll;
    // Read by the worker's thread at the run's end (SetOnRunEnded).
    std::atomic<int> m_interruptSignal{0};
    std::function<void(int, bool)> m_onRunEnded;
    // The cause of the run's stop and the caption of its report, empty while
    // none came (KeepStopCause).
    std::mutex m_stopMutex;
    std::string m_stopCause;
    std::string m_stopCaption;
    // The run has ended: a stop comes too late to cut anything.
    bool m_runEnded = false;
    // While a run goes, where signals stop it; ended before the worker is freed.
    std::unique_ptr<CInterruptWatch> m_interruptWatch;
    bool m_closing = false;
    // The run about to start had its warnings shown (its worker keeps them).
    bool m_warningsShown = false;
    CGraphicCommands* m_graphicCommands = nullptr;  // child of the window

    SFileDialogSettings opndlgMainOpen;
    SFileDialogSettings svdlgMainSave;

    // Menus and their commands.
    QMenu* mmFile = nullptr;
    QAction* mmFileNew = nullptr;
    QAction* mmFileOpen = nullptr;
    QAction* mmFileSave = nullptr;
    QAction* mmFileSaveAs = nullptr;
    QAction* mmFileBatch = nullptr;
    QAction* mmFileExit = nullptr;
    QMenu* mmView = nullptr;
    QMenu* mmViewToolbars = nullptr;
    QAction* mmViewToolbarsOption = nullptr;
    QAction* mmViewToolbarsSimulation = nullptr;
    QAction* mmViewToolbarsFile = nullptr;
    QAction* mmViewToolbarsResult = nullptr;
    QMenu* mmOption = nullptr;
    QAction* mmOptionSimulation = nullptr;
    QAction* mmOptionSpecimen = nullptr;
    QAction* mmOptionXRay = nullptr;
    QAction* mmOptionAdvanced = nullptr;
    QAction* mmOptionPhysicsModel = nullptr;
    QMenu* mmResult = nullptr;
    QAction* mmResultGeneral = nullptr;
    QAction* mmResultTrajectory = nullptr;
    QAction* mmResultDistribution = nullptr;
    QAction* mmResultSpecial = nullptr;
    QMenu* mmSimulation = nullptr;
    QAction* mmSimulationRun = nullptr;
    QAction* mmSimulationPause = nullptr;
    QAction* mmSimulationStop = nullptr;
    QMenu* mmGraphic = nullptr;
    QAction* SaveGraphic1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* PrintSetup1 = nullptr;
    QAction* Close1 = nullptr;
    QMenu* Trajectory1 = nullptr;
    QAction* AutoScale1 = nullptr;
    QAction* SetScale1 = nullptr;
    QMenu* Type1 = nullptr;
    QActionGroup* PlaneGroup = nullptr;
    QAction* XZPlane1 = nullptr;
    QAction* YZPlane1 = nullptr;
    QAction* XYPlane1 = nullptr;
    QMenu* mmWindow = nullptr;
    QAction* mmWindowCascade = nullptr;
    QAction* mmWindowTileHorizontally = nullptr;
    QAction* mmWindowTileVertically = nullptr;
    QAction* mmWindowArrangeIcons = nullptr;
    QAction* mmWindowMinimiseAll = nullptr;
    QAction* mmWindowCloseAll = nullptr;
    QMenu* mmHelp = nullptr;
    QAction* mmHelpAbout = nullptr;

    // Tool panels and their buttons (each button shows its command's action).
    QToolBar* pnlbttnFile = nullptr;
    QToolButton* spdbttnFileNew = nullptr;
    QToolButton* spdbttnFileOpen = nullptr;
    QToolButton* spdbttnFileSave = nullptr;
    QToolBar* pnlbttnOption = nullptr;
    QToolButton* spdbttnOptionSimulation = nullptr;
    QToolButton* spdbttnOptionSpecimen = nullptr;
    QToolButton* spdbttnOptionAbsorption = nullptr;
    QToolButton* spdbttnOptionAdvanced = nullptr;
    QToolButton* spdbttnOptionPhysicsModel = nullptr;
    QToolBar* pnlbttnResult = nullptr;
    QToolButton* spdbttnResultGeneral = nullptr;
    QToolButton* spdbttnResultTrajectory = nullptr;
    QToolButton* spdbttnResultDistribution = nullptr;
    QToolButton* spdbttnResultSpecial = nullptr;
    QToolBar* pnlbttnSimulation = nullptr;
    QToolButton* spdbttnSimulationRun = nullptr;
    QToolButton* spdbttnSimulationPause = nullptr;
    QToolButton* spdbttnSimulationStop = nullptr;
    QToolBar* pnlbttnTrajectory = nullptr;
    QComboBox* cmbbxTrajectoryPlane = nullptr;
    QToolButton* spdbttnTrajectoryAutoScale = nullptr;
    QToolButton* spdbttnTrajectoryScale = nullptr;

    // The result tree, the frame of the result windows, the status rows
    // (the upper one: the run's status and label or the current file; the
    // lower one: counter, progress, times and backscatter coefficient) and
    // the run's timer.
    QTreeWidget* trvwSimulation = nullptr;
    QMdiArea* mdiArea = nullptr;
    CStatusRow* sttsbrUpper = nullptr;
    CStatusRow* sttsbrLower = nullptr;
    QProgressBar* prgrssbrMain = nullptr;
    QTimer* tmrMain = nullptr;
};
