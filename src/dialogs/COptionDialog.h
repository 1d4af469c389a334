#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>

#include <string>

class QFrame;
class QLineEdit;
class QPushButton;

// The frame every option dialog shares: the button panel in its normal and
// wizard layouts, the wizard status byte, Ok / Finish, Next, Cancel, Save
// Default and Load Default, and the edit pop-up menu.
//
// A dialog edits a record of the first configuration through the working copy
// of an option handle. Showing copies the record into the working copy and
// fills the controls; Ok (captioned "Finish" in the wizard) and Next read the
// controls, stop with the dialog open when a field fails (its message already
// shown), else copy the working copy into the record and close. Cancel, the
// close box and Escape close without storing. Save Default writes the working
// copy's sections into "default.kvc" of the application folder after the
// controls were read; Load Default reads them from there into the working copy
// and the controls. The record changes only through Ok and Next.
//
// The status byte belongs to the caller and is written only in wizard mode:
// 0 by Cancel (and Escape, which is Cancel), 1 by Next, 2 by Finish; the close
// box leaves it as it was.
class COptionDialog : public QDialog
{
    Q_OBJECT

public:
    enum Status : char { StatusStop = 0, StatusNext = 1, StatusFinish = 2 };

    // How one dialog departs from the common frame.
    struct SFrameLayout {
        QSize clientSize;
        QPoint panelPosition;
        bool okIsDefault = true;     // Enter in an edit presses Ok
        bool finishInWizard = true;  // the first wizard page disables Finish
        bool nextInWizard = true;    // the last wizard page has no Next
        int wizardWidening = 0;      // wizard mode widens the client area
        bool sizeable = false;       // the user may resize the window
    };

    // "default.kvc" in the application folder.
    static std::string DefaultFilePath(const std::string& applicationFolder);

    // Moves the focus from a control to the next one of the window's tab
    // order that can take it (enabled and visible), wrapping at the end.
    static void MoveFocusOn(QWidget* from);

    // True when the event is the user leaving a control for another one of
    // the same window: not the window losing the focus to another window or
    // to a pop-up menu.
    static bool IsLeaving(const QEvent* event);

    // Gives an edit the pop-up menu "Cut", "Copy", "Paste".
    static void AttachEditMenu(QLineEdit* edit);

protected:
    COptionDialog(const QString& caption, std::string applicationFolder, bool wizard, Status* status,
                  QWidget* parent);

    // Called at the end of a dialog's constructor, once its controls exist:
    // sizes the form and builds the button panel after them in the tab order.
    void SetUpFrame(const SFrameLayout& layout);

    // Controls into the working copy; true when every field was read, false
    // when one failed (its message shown and the focus on it).
    virtual bool ReadControls() = 0;
    // After the controls were read: true when the working copy holds a value
    // that a configuration file may not hold (its message shown and the
    // focus on its field), so that nothing is stored or saved.
    virtual bool RefuseOutsideFileLimits() { return false; }
    // Working copy into the controls.
    virtual void WriteControls() = 0;
    // Record into the working copy / working copy into the record / working
    // copy := defaults; each true when done.
    virtual bool CopyRecordIn() = 0;
    virtual bool CopyRecordOut() = 0;
    virtual bool ResetToDefault() = 0;
    // The working copy's sections of the defaults file; true when done. A
    // file that cannot be read raises an exception and leaves the working
    // copy as it was.
    virtual bool WriteDefaultFile(const std::string& path) = 0;
    virtual bool ReadDefaultFile(const std::string& path) = 0;

    void showEvent(QShowEvent* event) override;
    // Escape presses Cancel.
    void keyPressEvent(QKeyEvent* event) override;

    bool IsWizard() const { return m_wizard; }
    const std::string& ApplicationFolder() const { return m_applicationFolder; }

    QFrame* m_panel = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_saveDefault = nullptr;
    QPushButton* m_loadDefault = nullptr;
    QPushButton* m_next = nullptr;

private:
    void SetButtonLayout(bool wizard);
    void Accept(Status status);
    void Cancel();
    void SaveDefault();
    void LoadDefault();

    std::string m_applicationFolder;
    bool m_wizard;
    Status* m_status;
    SFrameLayout m_layout;
    bool m_shown = false;
};
