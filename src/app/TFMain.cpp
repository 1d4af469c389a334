#include "app/TFMain.h"

#include "app/CGenFunctionForm.h"
#include "app/CStatusRow.h"
#include "app/CWindowRunDisplay.h"
#include "app/CommandIcons.h"
#include "app/OptionWizard.h"
#include "app/SelectFontName.h"
#include "app/WindowTiler.h"
#include "platform/COSVersion.h"
#include "platform/CWarningSink.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace {

QAction* NewAction(QObject* owner, const char* name, const QString& text, const QString& hint = {})
{
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        action->setToolTip(hint);
    return action;
}

QAction* NewAction(QObject* owner, const char* name, const QString& text, const QString& hint,
                   CommandGlyph glyph)
{
    QAction* action = NewAction(owner, name, text, hint);
    action->setIcon(CommandIcon(glyph));
    return action;
}

QToolBar* NewToolBar(QWidget* owner, const char* name, const QString& caption)
{
    auto* bar = new QToolBar(caption, owner);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setToolTip(QStringLiteral("Option"));
    bar->setIconSize(QSize(16, 16));
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->setFloatable(false);
    bar->setMovable(true);
    return bar;
}

QToolButton* AddButton(QToolBar* bar, QAction* action, const char* name)
{
    bar->addAction(action);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    return button;
}

} // namespace

TFMain::TFMain(QWidget* parent)
    : QMainWindow(parent),
      m_runDisplay(std::make_unique<CWindowRunDisplay>()),
      m_formOptionHandle(m_session, this)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Korvalis"));
    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreateClientArea();

    tmrMain = new QTimer(this);
    tmrMain->setObjectName(QStringLiteral("tmrMain"));
    tmrMain->setInterval(500);
    connect(tmrMain, &QTimer::timeout, this, &TFMain::tmrMainTimer);

    // The worker's calls arrive on its own thread; they reach the window in
    // the order they were made, each as a queued call.
    CWindowRunDisplay* display = m_runDisplay.get();
    connect(display, &CWindowRunDisplay::StatusShown, this,
            [this](const QString& status) { sttsbrMain2->SetText(0, status); }, Qt::QueuedConnection);
    connect(display, &CWindowRunDisplay::RunShown, this,
            [this](const QString& label, int, int) { sttsbrMain2->SetText(1, label); },
            Qt::QueuedConnection);
    connect(display, &CWindowRunDisplay::ProgressRequested, this,
            [this]() {
                if (const auto snapshot = m_runDisplay->TakeSnapshot(true))
                    ShowSnapshot(*snapshot);
            },
            Qt::QueuedConnection);
    connect(display, &CWindowRunDisplay::ErrorShown, this, &TFMain::ShowRunError, Qt::QueuedConnection);

    resize(638, 460);
    setMinimumSize(460, 460);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

TFMain::~TFMain()
{
    // A run still going ends before the options, results and display go.
    m_session.StopSimulation();
    m_session.WaitForSimulation();
}

void TFMain::CreateActions()
{
    mmFileNew = NewAction(this, "mmFileNew", "New", "New", CommandGlyph::New);
    mmFileOpen = NewAction(this, "mmFileOpen", "Open...", "Open", CommandGlyph::Open);
    mmFileSave = NewAction(this, "mmFileSave", "Save", "Save", CommandGlyph::Save);
    mmFileSaveAs = NewAction(this, "mmFileSaveAs", "Save As...");
    mmFileBatch = NewAction(this, "mmFileBatch", "Batch ...");
    mmFileExit = NewAction(this, "mmFileExit", "Exit");
    connect(mmFileNew, &QAction::triggered, this, &TFMain::mmFileNewClick);
    connect(mmFileOpen, &QAction::triggered, this, &TFMain::mmFileOpenClick);
    connect(mmFileSave, &QAction::triggered, this, &TFMain::mmFileSaveClick);
    connect(mmFileSaveAs, &QAction::triggered, this, &TFMain::mmFileSaveAsClick);
    connect(mmFileBatch, &QAction::triggered, this, &TFMain::mmFileBatchClick);
    connect(mmFileExit, &QAction::triggered, this, &TFMain::mmFileExitClick);

    const auto check = [this](const char* name, const char* text) {
        QAction* action = NewAction(this, name, text);
        action->setCheckable(true);
        action->setChecked(true);
        return action;
    };
    mmViewToolbarsOption = check("mmViewToolbarsOption", "Option");
    mmViewToolbarsSimulation = check("mmViewToolbarsSimulation", "Simulation");
    mmViewToolbarsFile = check("mmViewToolbarsFile", "File");
    mmViewToolbarsResult = check("mmViewToolbarsResult", "Result");
    connect(mmViewToolbarsOption, &QAction::triggered, this, &TFMain::mmViewToolbarsOptionClick);
    connect(mmViewToolbarsSimulation, &QAction::triggered, this, &TFMain::mmViewToolbarsSimulationClick);
    connect(mmViewToolbarsFile, &QAction::triggered, this, &TFMain::mmViewToolbarsFileClick);
    connect(mmViewToolbarsResult, &QAction::triggered, this, &TFMain::mmViewToolbarsResultClick);

    mmOptionSimulation = NewAction(this, "mmOptionSimulation", "Option Simulation", "Option Simulation",
                                   CommandGlyph::OptionSimulation);
    mmOptionSpecimen = NewAction(this, "mmOptionSpecimen", "Option Specimen", "Option Specimen",
                                 CommandGlyph::OptionSpecimen);
    mmOptionXRay = NewAction(this, "mmOptionXRay", "Option X-Ray", "Option X-Ray", CommandGlyph::OptionXRay);
    mmOptionAdvanced = NewAction(this, "mmOptionAdvanced", "Option Advanced", "Option Advanced",
                                 CommandGlyph::OptionAdvanced);
    mmOptionPhysicsModel = NewAction(this, "mmOptionPhysicsModel", "Option Physics Model",
                                     "Option Physics Model", CommandGlyph::OptionPhysicsModel);
    connect(mmOptionSimulation, &QAction::triggered, this, &TFMain::mmOptionSimulationClick);
    connect(mmOptionSpecimen, &QAction::triggered, this, &TFMain::mmOptionSpecimenClick);
    connect(mmOptionXRay, &QAction::triggered, this, &TFMain::mmOptionXRayClick);
    connect(mmOptionAdvanced, &QAction::triggered, this, &TFMain::mmOptionAdvancedClick);
    connect(mmOptionPhysicsModel, &QAction::triggered, this, &TFMain::mmOptionPhysicsModelClick);

    mmResultGeneral = NewAction(this, "mmResultGeneral", "General", "Option Result General",
                                CommandGlyph::ResultGeneral);
    mmResultTrajectory = NewAction(this, "mmResultTrajectory", "Trajectory", "Option Result Trajectory",
                                   CommandGlyph::ResultTrajectory);
    mmResultDistribution = NewAction(this, "mmResultDistribution", "Distribution",
                                     "Option Result Distribution", CommandGlyph::ResultDistribution);
    mmResultSpecial = NewAction(this, "mmResultSpecial", "Special", "Option Result Special",
                                CommandGlyph::ResultSpecial);
    mmResultSpecial->setEnabled(false);
    mmResultSpecial->setVisible(false);
    connect(mmResultGeneral, &QAction::triggered, this, &TFMain::mmResultGeneralClick);
    connect(mmResultTrajectory, &QAction::triggered, this, &TFMain::mmResultTrajectoryClick);
    connect(mmResultDistribution, &QAction::triggered, this, &TFMain::mmResultDistributionClick);
    connect(mmResultSpecial, &QAction::triggered, this, &TFMain::mmResultSpecialClick);

    mmSimulationRun = NewAction(this, "mmSimulationRun", "Run", "Run", CommandGlyph::Run);
    mmSimulationPause = NewAction(this, "mmSimulationPause", "Pause", "Pause", CommandGlyph::Pause);
    mmSimulationStop = NewAction(this, "mmSimulationStop", "Stop", "Stop", CommandGlyph::Stop);
    mmSimulationPause->setEnabled(false);
    mmSimulationStop->setEnabled(false);
    connect(mmSimulationRun, &QAction::triggered, this, &TFMain::mmSimulationRunClick);
    connect(mmSimulationPause, &QAction::triggered, this, &TFMain::mmSimulationPauseClick);
    connect(mmSimulationStop, &QAction::triggered, this, &TFMain::mmSimulationStopClick);

    SaveGraphic1 = NewAction(this, "SaveGraphic1", "Save Graphic...");
    SaveAs1 = NewAction(this, "SaveAs1", "Save Data...");
    Print1 = NewAction(this, "Print1", "&Print...");
    PrintSetup1 = NewAction(this, "PrintSetup1", "P&rint Setup...");
    Close1 = NewAction(this, "Close1", "Close");
    connect(SaveGraphic1, &QAction::triggered, this, &TFMain::SaveGraphic1Click);
    connect(SaveAs1, &QAction::triggered, this, &TFMain::SaveAs1Click);
    connect(Print1, &QAction::triggered, this, &TFMain::Print1Click);
    connect(PrintSetup1, &QAction::triggered, this, &TFMain::PrintSetup1Click);
    connect(Close1, &QAction::triggered, this, &TFMain::Close1Click);

    AutoScale1 = NewAction(this, "AutoScale1", "Auto Scale", "Auto Rescale", CommandGlyph::AutoScale);
    SetScale1 = NewAction(this, "SetScale1", "Set Scale", "Manual Rescale", CommandGlyph::ManualScale);
    connect(AutoScale1, &QAction::triggered, this, &TFMain::spdbttnTrajectoryAutoScaleClick);
    connect(SetScale1, &QAction::triggered, this, &TFMain::spdbttnTrajectoryScaleClick);
    PlaneGroup = new QActionGroup(this);
    PlaneGroup->setExclusive(true);
    XZPlane1 = NewAction(PlaneGroup, "XZPlane1", "X-Z Plane");
    YZPlane1 = NewAction(PlaneGroup, "YZPlane1", "Y-Z Plane");
    XYPlane1 = NewAction(PlaneGroup, "XYPlane1", "X-Y Plane");
    for (QAction* plane : {XZPlane1, YZPlane1, XYPlane1}) {
        plane->setCheckable(true);
        PlaneGroup->addAction(plane);
    }
    XZPlane1->setChecked(true);
    connect(XZPlane1, &QAction::triggered, this, &TFMain::XZPlane1Click);
    connect(YZPlane1, &QAction::triggered, this, &TFMain::YZPlane1Click);
    connect(XYPlane1, &QAction::triggered, this, &TFMain::XYPlane1Click);

    mmWindowCascade = NewAction(this, "mmWindowCascade", "Cascade");
    mmWindowTileHorizontally = NewAction(this, "mmWindowTileHorizontally", "Tile Horizontally");
    mmWindowTileVertically = NewAction(this, "mmWindowTileVertically", "Tile Vertically");
    mmWindowArrangeIcons = NewAction(this, "mmWindowArrangeIcons", "Arrange Icons");
    mmWindowMinimiseAll = NewAction(this, "mmWindowMinimiseAll", "Minimise All");
    mmWindowCloseAll = NewAction(this, "mmWindowCloseAll", "Close All");
    connect(mmWindowCascade, &QAction::triggered, this, &TFMain::mmWindowCascadeClick);
    connect(mmWindowTileHorizontally, &QAction::triggered, this, &TFMain::mmWindowTileHorizontallyClick);
    connect(mmWindowTileVertically, &QAction::triggered, this, &TFMain::mmWindowTileVerticallyClick);
    connect(mmWindowArrangeIcons, &QAction::triggered, this, &TFMain::mmWindowArrangeIconsClick);
    connect(mmWindowMinimiseAll, &QAction::triggered, this, &TFMain::mmWindowMinimiseAllClick);
    connect(mmWindowCloseAll, &QAction::triggered, this, &TFMain::mmWindowCloseAllClick);

    mmHelpAbout = NewAction(this, "mmHelpAbout", "About Korvalis...");
    connect(mmHelpAbout, &QAction::triggered, this, &TFMain::mmHelpAboutClick);
}

void TFMain::CreateMenus()
{
    QMenuBar* bar = menuBar();
    const auto menu = [](QWidget* owner, const char* name, const QString& title) {
        auto* m = new QMenu(title, owner);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    mmFile = menu(bar, "mmFile", "&File");
    mmFile->addAction(mmFileNew);
    mmFile->addAction(mmFileOpen);
    mmFile->addSeparator();
    mmFile->addAction(mmFileSave);
    mmFile->addAction(mmFileSaveAs);
    mmFile->addSeparator();
    mmFile->addAction(mmFileBatch);
    mmFile->addSeparator();
    mmFile->addAction(mmFileExit);
    bar->addMenu(mmFile);

    mmView = menu(bar, "mmView", "View");
    mmViewToolbars = menu(mmView, "mmViewToolbars", "Toolbars");
    mmViewToolbars->addAction(mmViewToolbarsOption);
    mmViewToolbars->addAction(mmViewToolbarsSimulation);
    mmViewToolbars->addAction(mmViewToolbarsFile);
    mmViewToolbars->addAction(mmViewToolbarsResult);
    mmView->addMenu(mmViewToolbars);
    mmView->addSeparator();
    bar->addMenu(mmView);

    mmOption = menu(bar, "mmOption", "Option");
    mmOption->addActions({mmOptionSimulation, mmOptionSpecimen, mmOptionXRay, mmOptionAdvanced,
                          mmOptionPhysicsModel});
    bar->addMenu(mmOption);

    mmResult = menu(bar, "mmResult", "Result");
    mmResult->addActions({mmResultGeneral, mmResultTrajectory, mmResultDistribution, mmResultSpecial});
    bar->addMenu(mmResult);

    mmSimulation = menu(bar, "mmSimulation", "&Simulation");
    mmSimulation->addActions({mmSimulationRun, mmSimulationPause, mmSimulationStop});
    bar->addMenu(mmSimulation);

    mmGraphic = menu(bar, "mmGraphic", "&Graphic");
    mmGraphic->addAction(SaveGraphic1);
    mmGraphic->addAction(SaveAs1);
    mmGraphic->addSeparator();
    mmGraphic->addAction(Print1);
    mmGraphic->addAction(PrintSetup1);
    mmGraphic->addSeparator();
    mmGraphic->addAction(Close1);
    connect(mmGraphic, &QMenu::aboutToShow, this, &TFMain::mmGraphicClick);
    bar->addMenu(mmGraphic);
    mmGraphic->menuAction()->setVisible(false);

    Trajectory1 = menu(bar, "Trajectory1", "Trajectory");
    Trajectory1->addAction(AutoScale1);
    Trajectory1->addAction(SetScale1);
    Type1 = menu(Trajectory1, "Type1", "Type");
    Type1->addActions({XZPlane1, YZPlane1, XYPlane1});
    Trajectory1->addMenu(Type1);
    bar->addMenu(Trajectory1);
    Trajectory1->menuAction()->setVisible(false);

    mmWindow = menu(bar, "mmWindow", "Window");
    mmWindow->addActions({mmWindowCascade, mmWindowTileHorizontally, mmWindowTileVertically,
                          mmWindowArrangeIcons, mmWindowMinimiseAll, mmWindowCloseAll});
    bar->addMenu(mmWindow);

    mmHelp = menu(bar, "mmHelp", "&Help");
    mmHelp->addAction(mmHelpAbout);
    bar->addMenu(mmHelp);
}

void TFMain::CreateToolBars()
{
    pnlbttnFile = NewToolBar(this, "pnlbttnFile", "Option");
    spdbttnFileNew = AddButton(pnlbttnFile, mmFileNew, "spdbttnFileNew");
    spdbttnFileOpen = AddButton(pnlbttnFile, mmFileOpen, "spdbttnFileOpen");
    spdbttnFileSave = AddButton(pnlbttnFile, mmFileSave, "spdbttnFileSave");
    addToolBar(Qt::TopToolBarArea, pnlbttnFile);

    pnlbttnOption = NewToolBar(this, "pnlbttnOption", "Option");
    spdbttnOptionSimulation = AddButton(pnlbttnOption, mmOptionSimulation, "spdbttnOptionSimulation");
    spdbttnOptionSpecimen = AddButton(pnlbttnOption, mmOptionSpecimen, "spdbttnOptionSpecimen");
    spdbttnOptionAbsorption = AddButton(pnlbttnOption, mmOptionXRay, "spdbttnOptionAbsorption");
    spdbttnOptionAdvanced = AddButton(pnlbttnOption, mmOptionAdvanced, "spdbttnOptionAdvanced");
    spdbttnOptionPhysicsModel = AddButton(pnlbttnOption, mmOptionPhysicsModel, "spdbttnOptionPhysicsModel");
    addToolBar(Qt::TopToolBarArea, pnlbttnOption);

    pnlbttnResult = NewToolBar(this, "pnlbttnResult", "Result");
    spdbttnResultGeneral = AddButton(pnlbttnResult, mmResultGeneral, "spdbttnResultGeneral");
    spdbttnResultTrajectory = AddButton(pnlbttnResult, mmResultTrajectory, "spdbttnResultTrajectory");
    spdbttnResultDistribution = AddButton(pnlbttnResult, mmResultDistribution, "spdbttnResultDistribution");
    spdbttnResultSpecial = AddButton(pnlbttnResult, mmResultSpecial, "spdbttnResultSpecial");
    addToolBar(Qt::TopToolBarArea, pnlbttnResult);

    pnlbttnSimulation = NewToolBar(this, "pnlbttnSimulation", "Simulation");
    spdbttnSimulationRun = AddButton(pnlbttnSimulation, mmSimulationRun, "spdbttnSimulationRun");
    spdbttnSimulationPause = AddButton(pnlbttnSimulation, mmSimulationPause, "spdbttnSimulationPause");
    spdbttnSimulationStop = AddButton(pnlbttnSimulation, mmSimulationStop, "spdbttnSimulationStop");
    addToolBar(Qt::TopToolBarArea, pnlbttnSimulation);

    pnlbttnTrajectory = NewToolBar(this, "pnlbttnTrajectory", "Trajectory");
    cmbbxTrajectoryPlane = new QComboBox(pnlbttnTrajectory);
    cmbbxTrajectoryPlane->setObjectName(QStringLiteral("cmbbxTrajectoryPlane"));
    cmbbxTrajectoryPlane->addItems({"X-Z Plane", "Y-Z Plane", "X-Y Plane"});
    cmbbxTrajectoryPlane->setToolTip(QStringLiteral("Change Plane"));
    cmbbxTrajectoryPlane->setFixedWidth(80);
    connect(cmbbxTrajectoryPlane, &QComboBox::activated, this, &TFMain::cmbbxTrajectoryPlaneChange);
    pnlbttnTrajectory->addWidget(cmbbxTrajectoryPlane);
    spdbttnTrajectoryAutoScale = AddButton(pnlbttnTrajectory, AutoScale1, "spdbttnTrajectoryAutoScale");
    spdbttnTrajectoryScale = AddButton(pnlbttnTrajectory, SetScale1, "spdbttnTrajectoryScale");
    addToolBar(Qt::TopToolBarArea, pnlbttnTrajectory);
    // Shown by the trajectory windows.
    pnlbttnTrajectory->setEnabled(false);
    pnlbttnTrajectory->hide();
}

void TFMain::CreateClientArea()
{
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    trvwSimulation = new QTreeView(client);
    trvwSimulation->setObjectName(QStringLiteral("trvwSimulation"));
    trvwSimulation->setFixedWidth(200);
    trvwSimulation->setHeaderHidden(true);
    trvwSimulation->setIndentation(19);
    trvwSimulation->setEditTriggers(QAbstractItemView::NoEditTriggers);
    trvwSimulation->setEnabled(false);
    connect(trvwSimulation, &QTreeView::clicked, this, &TFMain::trvwSimulationClick);
    row->addWidget(trvwSimulation);
    mdiArea = new QMdiArea(client);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(palette().brush(QPalette::Dark));
    row->addWidget(mdiArea, 1);
    column->addLayout(row, 1);

    sttsbrMain2 = new CStatusRow({{"Ready", 200, false}, {"No File", 200}}, 19, client);
    sttsbrMain2->setObjectName(QStringLiteral("sttsbrMain2"));
    column->addWidget(sttsbrMain2);

    prgrssbrMain = new QProgressBar;
    prgrssbrMain->setObjectName(QStringLiteral("prgrssbrMain"));
    prgrssbrMain->setRange(0, 1000);
    prgrssbrMain->setValue(0);
    prgrssbrMain->setTextVisible(false);
    sttsbrMain1 = new CStatusRow({{"1/1", 50},
                                  {"Progress: 0.0%", 100},
                                  {QString(), 107, true, prgrssbrMain},
                                  {"Elapsed Time: 00:00:00", 130},
                                  {"Time Remaining: 00:00:00", 140},
                                  {QString::fromUtf8("n : 0.00000 \u00b1 0.00000"), 50}},
                                 22, client);
    sttsbrMain1->setObjectName(QStringLiteral("sttsbrMain1"));
    column->addWidget(sttsbrMain1);

    setCentralWidget(client);
}

QMenu* TFMain::createPopupMenu()
{
    // The tool panels are shown and hidden from View > Toolbars only.
    return nullptr;
}

bool TFMain::FormCreate(QString* message, std::vector<std::string>* warnings)
{
    SelectFont();
    CWarningSink sink;
    try {
        m_session.Startup(&sink);
    } catch (const std::exception& error) {
        if (message != nullptr)
            *message = QString::fromStdString(error.what());
        return false;
    } catch (...) {
        if (message != nullptr)
            *message = QStringLiteral("unknown error");
        return false;
    }
    if (warnings != nullptr)
        *warnings = sink.Messages();
    cmbbxTrajectoryPlane->setCurrentIndex(0);
    pnlbttnTrajectory->setEnabled(false);
    pnlbttnTrajectory->hide();
    return true;
}

void TFMain::SelectFont()
{
    m_fontName = SelectFontName(COSVersion(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    QFont windowFont = font();
    windowFont.setFamily(m_fontName);
    setFont(windowFont);
}

void TFMain::StartCommandLineBatch(const std::vector<std::string>& arguments, CRunDisplay* console)
{
    m_runDisplay->SetEcho(console);
    const std::vector<std::string> files = CSimulationSession::SelectBatchFiles(arguments);
    m_session.Application().SetBatch(true);
    if (files.empty()) {
        m_commandLineFailed = true;
        m_runDisplay->ShowError("No argument names an existing configuration file (*.kvc).", "Error");
    }
    RunBatch(files);
    if (!m_session.IsRunning()) {
        // Nothing runs: the batch ends here, once the event loop is up.
        m_commandLineFailed = true;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TFMain::RunBatch(const std::vector<std::string>& files)
{
    if (m_session.IsRunning())
        return;
    StartRun([this, &files](std::function<void()> onEnd) {
        m_session.RunBatch(files, *m_runDisplay, std::move(onEnd));
    });
}

void TFMain::StartRun(const std::function<void(std::function<void()>)>& start)
{
    tmrMain->start();
    SetSimulationState(false);
    // Result windows show records the run is about to replace.
    ClearResultWindows();
    try {
        start([this]() { QMetaObject::invokeMethod(this, &TFMain::ThreadDone, Qt::QueuedConnection); });
    } catch (const std::exception& error) {
        tmrMain->stop();
        SetSimulationState(true);
        ShowRunError(QString::fromStdString(error.what()), QStringLiteral("Error"));
    }
}

void TFMain::SetInterruptPoll(std::function<int()> poll)
{
    m_interruptPoll = std::move(poll);
}

int TFMain::CommandLineExitStatus() const
{
    if (m_interruptSignal != 0)
        return 128 + m_interruptSignal;
    const CSimulationSession& s = m_session;
    const bool failed = m_commandLineFailed || s.GetSkippedFileCount() != 0
                        || s.GetLastFileErrorCount() != 0
                        || s.GetLastCompletedRunCount() != s.GetLastRunCount();
    return failed ? 1 : 0;
}

void TFMain::SetOptionOpener(COptionOpener* opener)
{
    m_optionOpener = opener != nullptr ? opener : &m_formOptionHandle;
}

void TFMain::SetSimulationState(bool idle)
{
    for (QAction* action : {mmSimulationRun, mmOptionAdvanced, mmOptionXRay, mmOptionSimulation,
                            mmOptionSpecimen, mmOptionPhysicsModel, mmResultGeneral, mmResultTrajectory,
                            mmResultDistribution, mmFileNew, mmFileOpen, mmFileSave, mmFileSaveAs,
                            mmFileBatch})
        action->setEnabled(idle);
    mmSimulationPause->setEnabled(!idle);
    mmSimulationStop->setEnabled(!idle);
    mmResultSpecial->setEnabled(false);
    trvwSimulation->setEnabled(idle);
    mmGraphic->menuAction()->setEnabled(false);
    mmGraphic->menuAction()->setVisible(idle);
}

void TFMain::ClearResultWindows()
{
    // Gone at once, not later: they point into results about to be replaced.
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows)
        delete window;
}

// File

void TFMain::mmFileNewClick()
{
    // Without a configuration the pages would have nothing to edit.
    if (m_session.Options().m_count < 1)
        return;
    if (RunOptionWizard(*m_optionOpener) && m_session.Options().m_count >= 1)
        StartSimulation();
}

void TFMain::mmFileExitClick()
{
    close();
}

// View

void TFMain::mmViewToolbarsOptionClick()
{
    UpdateToolbars();
}

void TFMain::mmViewToolbarsSimulationClick()
{
    UpdateToolbars();
}

void TFMain::mmViewToolbarsFileClick()
{
    UpdateToolbars();
}

void TFMain::mmViewToolbarsResultClick()
{
    UpdateToolbars();
}

void TFMain::UpdateToolbars()
{
    pnlbttnOption->setVisible(mmViewToolbarsOption->isChecked());
    pnlbttnSimulation->setVisible(mmViewToolbarsSimulation->isChecked());
    pnlbttnFile->setVisible(mmViewToolbarsFile->isChecked());
    pnlbttnResult->setVisible(mmViewToolbarsResult->isChecked());
}

// Option and Result

void TFMain::OpenOptionDialog(void (COptionOpener::*show)(bool, char*))
{
    // Without a configuration there is nothing to edit.
    if (m_session.Options().m_count < 1)
        return;
    char status = 0;
    (m_optionOpener->*show)(false, &status);
}

void TFMain::mmOptionSimulationClick() { OpenOptionDialog(&COptionOpener::ShowOptionSimulation); }
void TFMain::mmOptionSpecimenClick() { OpenOptionDialog(&COptionOpener::ShowOptionSpecimen); }
void TFMain::mmOptionXRayClick() { OpenOptionDialog(&COptionOpener::ShowOptionXRay); }
void TFMain::mmOptionAdvancedClick() { OpenOptionDialog(&COptionOpener::ShowOptionAdvanced); }
void TFMain::mmOptionPhysicsModelClick() { OpenOptionDialog(&COptionOpener::ShowOptionPhysicsModel); }
void TFMain::mmResultGeneralClick() { OpenOptionDialog(&COptionOpener::ShowResultGeneral); }
void TFMain::mmResultTrajectoryClick() { OpenOptionDialog(&COptionOpener::ShowResultTrajectory); }
void TFMain::mmResultDistributionClick() { OpenOptionDialog(&COptionOpener::ShowResultDistribution); }

void TFMain::mmResultSpecialClick()
{
    if (m_session.Options().m_count >= 1)
        m_optionOpener->ShowResultSpecial();
}

// Simulation

void TFMain::mmSimulationRunClick()
{
    qDebug() << "Run Thread received :)";
    if (m_session.Options().m_count >= 1)
        StartSimulation();
}

void TFMain::mmSimulationPauseClick()
{
    m_session.PauseSimulation();
    mmSimulationPause->setEnabled(true);
}

void TFMain::mmSimulationStopClick()
{
    m_session.StopSimulation();
}

void TFMain::StartSimulation()
{
    if (m_session.IsRunning()) {
        m_session.StopSimulation();
        return;
    }
    StartRun([this](std::function<void()> onEnd) {
        m_session.StartSimulation(*m_runDisplay, std::move(onEnd));
    });
}

void TFMain::ThreadDone()
{
    if (!m_session.IsRunning())
        return;
    tmrMain->stop();
    m_session.ThreadDone();
    if (const auto snapshot = m_runDisplay->TakeSnapshot(true))
        ShowSnapshot(*snapshot);
    SetSimulationState(true);
    mmGraphic->menuAction()->setEnabled(true);
    sttsbrMain2->SetText(0, QStringLiteral("End Simulation"));
    emit SimulationEnded();
    if (m_session.Application().IsBatch() && !m_closing)
        close();
}

void TFMain::tmrMainTimer()
{
    if (m_interruptPoll && m_interruptSignal == 0) {
        m_interruptSignal = m_interruptPoll();
        if (m_interruptSignal != 0) {
            ShowRunError(QStringLiteral("Signal %1 received: stopping the run at the end of the electron "
                                        "under way.")
                             .arg(m_interruptSignal),
                         QStringLiteral("Interrupted"));
            m_session.StopSimulation();
        }
    }
    if (const auto snapshot = m_runDisplay->TakeSnapshot())
        ShowSnapshot(*snapshot);
}

void TFMain::ShowSnapshot(const SRunProgressSnapshot& snapshot)
{
    sttsbrMain1->SetText(0, QString::fromStdString(snapshot.CounterText()));
    sttsbrMain1->SetText(1, QString::fromStdString(snapshot.ProgressText()));
    prgrssbrMain->setValue(snapshot.m_progress);
    sttsbrMain1->SetText(3, QString::fromStdString(snapshot.ElapsedText()));
    sttsbrMain1->SetText(4, QString::fromStdString(snapshot.RemainingText()));
    sttsbrMain1->SetText(5, QString::fromStdString(snapshot.BackscatterText()));
}

void TFMain::ShowRunError(const QString& message, const QString& caption)
{
    if (CRunDisplay* console = m_runDisplay->Echo()) {
        console->ShowError(message.toStdString(), caption.toStdString());
        return;
    }
    GenFunctionForm().ShowError(message, caption);
}

// Window

void TFMain::mmWindowCascadeClick()
{
    mdiArea->cascadeSubWindows();
}

void TFMain::mmWindowTileHorizontallyClick()
{
    TileWindows(*mdiArea, Qt::Horizontal);
}

void TFMain::mmWindowTileVerticallyClick()
{
    TileWindows(*mdiArea, Qt::Vertical);
}

void TFMain::mmWindowArrangeIconsClick()
{
    ArrangeIcons(*mdiArea);
}

void TFMain::mmWindowMinimiseAllClick()
{
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->showMinimized();
}

void TFMain::mmWindowCloseAllClick()
{
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->close();
}

// The window's life

void TFMain::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        // Already closing, waiting for the run to end.
        event->ignore();
        return;
    }
    m_closing = true;
    ClearResultWindows();
    if (m_session.IsRunning()) {
        // The worker owns the options and results until its end has been
        // handled; a paused worker is released by the stop request. The
        // window keeps serving its events while it waits.
        QEventLoop wait;
        connect(this, &TFMain::SimulationEnded, &wait, &QEventLoop::quit);
        m_session.StopSimulation();
        if (m_session.IsRunning())
            wait.exec();
    }
    m_session.ClearOption();
    m_session.ClearResult();
    qDebug() << "TFMain::FormClose";
    event->accept();
}

void TFMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        qDebug() << (isActiveWindow() ? "TFMain::FormActivate" : "TFMain::FormDeactivate");
    QMainWindow::changeEvent(event);
}
