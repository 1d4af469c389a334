/*
 * Runs the shared frame of the option dialogs. The constructor sets the caption, font and window
 * flags, and SetUpFrame, called once the dialog's own controls exist, builds the button panel and
 * lays it out for normal or wizard mode. The first show fills the working copy from the record, or
 * from the defaults, then fills the controls. Ok/Finish and Next pass through Accept, which reads
 * the controls, checks the file limits, stores the record and writes the wizard status. Save
 * Default and Load Default go through the dialog's default-file overrides and show any exception
 * in an error box.
 */
#include "dialogs/COptionDialog.h"

#include "dialogs/CDialogControls.h"
#include "forms/CGenFunctionForm.h"

#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <exception>

COptionDialog::COptionDialog(const QString& caption, std::string applicationFolder, bool wizard, Status* status,
                             QWidget* parent)
    : QDialog(parent), m_applicationFolder(std::move(applicationFolder)), m_wizard(wizard), m_status(status)
{
    setWindowTitle(caption);
    CDialogControls::UseDesignFont(this);
    // Only a title bar, a system menu and a close box, with no maximize or minimize; the
    // fixed-size hint is dropped again for sizeable dialogs in SetUpFrame.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
}

std::string COptionDialog::DefaultFilePath(const std::string& applicationFolder)
{
    return QDir(QString::fromStdString(applicationFolder)).filePath("default.kvc").toStdString();
}

void COptionDialog::MoveFocusOn(QWidget* from)
{
    // The chain is walked once around; when it comes back to the starting control with no
    // candidate found, the focus stays where it was.
    QWidget* candidate = from->nextInFocusChain();
    while (candidate != from) {
        // A control that has a focus proxy is skipped, so the focus lands on the widget that
        // really takes it.
        if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isEnabled()
            && candidate->isVisibleTo(from->window()) && candidate->window() == from->window()
            && !candidate->focusProxy()) {
            candidate->setFocus(Qt::TabFocusReason);
            return;
        }
        candidate = candidate->nextInFocusChain();
    }
}

bool COptionDialog::IsLeaving(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    // Switching to another window or opening a pop-up (such as the edit menu) also sends FocusOut,
    // but does not count as leaving the control.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void COptionDialog::AttachEditMenu(QLineEdit* edit)
{
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew on each request and lives only while exec runs; the names Cut1, Copy1
    // and Paste1 are the ones its actions are found by.
    connect(edit, &QWidget::customContextMenuRequested, edit, [edit](const QPoint& at) {
        QMenu menu(edit);
        menu.addAction(QObject::tr("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), edit, &QLineEdit::cut)
            ->setObjectName("Cut1");
        menu.addAction(QObject::tr("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), edit, &QLineEdit::copy)
            ->setObjectName("Copy1");
        menu.addAction(QObject::tr("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), edit, &QLineEdit::paste)
            ->setObjectName("Paste1");
        menu.exec(edit->mapToGlobal(at));
    });
}

void COptionDialog::SetUpFrame(const SFrameLayout& layout)
{
    m_layout = layout;
    // The panel and its buttons are created after the dialog's controls, which is what places them
    // after those controls in the tab order.
    m_panel = new QFrame(this);
    m_panel->setObjectName("OptionPanelButton");
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Sunken);
    m_panel->move(layout.panelPosition);
    auto makeButton = [this](const char* name) {
        auto* button = new QPushButton(m_panel);
        button->setObjectName(name);
        // No button becomes the default by taking the focus; only Ok may be the default, and only
        // when the layout asks for it.
        button->setAutoDefault(false);
        return button;
    };
    m_ok = makeButton("bttnOk");
    m_cancel = makeButton("bttnCancel");
    m_saveDefault = makeButton("bttnSaveDefault");
    m_loadDefault = makeButton("bttnLoadDefault");
    m_next = makeButton("bttnNext");
    m_ok->setDefault(layout.okIsDefault);

    connect(m_ok, &QPushButton::clicked, this, [this] { Accept(StatusFinish); });
    connect(m_next, &QPushButton::clicked, this, [this] { Accept(StatusNext); });
    connect(m_cancel, &QPushButton::clicked, this, &COptionDialog::Cancel);
    connect(m_saveDefault, &QPushButton::clicked, this, &COptionDialog::SaveDefault);
    connect(m_loadDefault, &QPushButton::clicked, this, &COptionDialog::LoadDefault);

    // A sizeable dialog starts at the client size but can be resized; any other dialog is locked
    // to that size.
    if (layout.sizeable) {
        setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
        resize(layout.clientSize);
    } else {
        setFixedSize(layout.clientSize);
    }
    SetButtonLayout(m_wizard);
}

void COptionDialog::SetButtonLayout(bool wizard)
{
    const bool nextShown = wizard && m_layout.nextInWizard;
    // For example, a client area 400 pixels wide with a widening of 85 is fixed at 485 in wizard
    // mode.
    if (wizard && m_layout.wizardWidening != 0)
        setFixedSize(width() + m_layout.wizardWidening, height());
    // The panel is widened only when Next shows. Normal layout: Ok 10, Cancel 95, Save Default
    // 180, Load Default 265, panel 350 wide. With Next shown, Next sits at 350 and the panel is
    // 435 wide. When Next is hidden, it stays at 265 behind Load Default.
    m_panel->resize(nextShown ? 435 : 350, 45);
    struct SPlace {
        QPushButton* button;
        bool visible;
        bool enabled;
        QString caption;
        int left;
    };
    const SPlace places[] = {
        {m_ok, true, !wizard || m_layout.finishInWizard, wizard ? "Finish" : "Ok", 10},
        {m_cancel, true, true, "Cancel", 95},
        {m_saveDefault, true, true, "Save Default", 180},
        {m_loadDefault, true, true, "Load Default", 265},
        {m_next, nextShown, nextShown, "Next -->", wizard ? 350 : 265},
    };
    for (const SPlace& place : places) {
        place.button->setVisible(place.visible);
        place.button->setEnabled(place.enabled);
        place.button->setText(place.caption);
        place.button->setGeometry(place.left, 10, 75, 25);
    }
}

void COptionDialog::showEvent(QShowEvent* event)
{
    // Only the first show loads the record; showing the dialog again keeps what the controls hold.
    if (!m_shown) {
        m_shown = true;
        // A record that cannot be taken in gives way to the defaults.
        if (!CopyRecordIn() && ResetToDefault())
            CopyRecordOut();
        WriteControls();
    }
    QDialog::showEvent(event);
}

void COptionDialog::keyPressEvent(QKeyEvent* event)
{
    // Not the close box's reaction: a wizard page the user escapes from ends
    // the wizard.
    if (event->matches(QKeySequence::Cancel)) {
        Cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void COptionDialog::Accept(Status status)
{
    // The file limits are checked only after every field was read; a failure at either step leaves
    // the dialog open and the record unchanged.
    if (!ReadControls() || RefuseOutsideFileLimits())
        return;
    if (!CopyRecordOut())
        return;
    // The caller's status byte is written only in wizard mode, and only after the record was
    // stored.
    if (m_wizard)
        *m_status = status;
    done(QDialog::Accepted);
}

void COptionDialog::Cancel()
{
    if (m_wizard)
        *m_status = StatusStop;
    done(QDialog::Accepted);
}

void COptionDialog::SaveDefault()
{
    // The same reading and limit checks as Ok, but the record is not touched; only the working
    // copy is written to the file.
    if (!ReadControls() || RefuseOutsideFileLimits())
        return;
    const std::string path = DefaultFilePath(m_applicationFolder);
    try {
        // The returned flag is not used; only an exception from the write is reported.
        WriteDefaultFile(path);
    } catch (const std::exception& error) {
        GenFunctionForm().ShowError(QString::fromStdString(error.what()), "Save Default");
    }
}

void COptionDialog::LoadDefault()
{
    const std::string path = DefaultFilePath(m_applicationFolder);
    try {
        // When the file gives nothing, the working copy is reset to the defaults; the controls are
        // refreshed when either step succeeds.
        if (ReadDefaultFile(path) || ResetToDefault())
            WriteControls();
    } catch (const std::exception& error) {
        // A value the file holds that cannot be taken: say which, and keep
        // what the dialog shows.
        GenFunctionForm().ShowError(QString::fromStdString(error.what()), "Load Default");
    }
}
