#pragma once

#include "app/TFMain.h"
#include "forms/CMessageBox.h"

#include <QStringList>
#include <QTemporaryDir>

#include <string>

// A working folder of the test's own, made current while it lives, with the
// repository's physics tables linked in as its "Tabulated" folder.
class CWorkingFolder
{
public:
    CWorkingFolder();
    ~CWorkingFolder();
    CWorkingFolder(const CWorkingFolder&) = delete;
    CWorkingFolder& operator=(const CWorkingFolder&) = delete;

    QString Path() const { return m_folder.path(); }
    // Writes an example configuration into the folder with its electron
    // count changed and its result files off; returns the file's path.
    std::string WriteExample(const char* example, const char* name, int electrons) const;

private:
    QTemporaryDir m_folder;
    QString m_previous;
};

// Takes every message box of the program while it lives.
class CRecordingMessageBox : public CMessageBox
{
public:
    CRecordingMessageBox();
    ~CRecordingMessageBox() override;

    void Show(const QString& text, const QString& caption, Icon icon) override;
    // Recorded as a message, answered with answer.
    bool Ask(const QString& text, const QString& caption, const QString& goOn) override;

    QStringList texts;
    QStringList captions;
    QList<Icon> icons;
    // The questions asked (their texts) and the answer to give: go on or not.
    QStringList questions;
    bool answer = true;

private:
    CMessageBox* m_previous;
};

// The main window started up in a working folder of its own and shown, its
// messages recorded.
struct SStartedWindow {
    SStartedWindow();

    CWorkingFolder folder;
    CRecordingMessageBox messages;
    TFMain window;
    bool started = false;
};

// Configuration 0 of the window becomes copper at 20 keV with the given
// electron count and no result files.
void LoadCopper(TFMain& window, int electrons);

// Waits, serving events, until the window has handled the end of its run.
bool WaitForRunEnd(TFMain& window, int milliseconds = 20000);

// Configuration 0 of the window runs three energies, 20 to 22 keV, and the
// memory the worker finds leaves room for the first run point only: the
// check before the second (its peak above an eighth of what is left, so
// that the limit is read again) stops the batch there.
void LoadCopperStoppedForMemory(TFMain& window, int electrons);
