#pragma once

#include <QTest>
#include <QWidget>

#include <functional>

class CWorkingFolder;
class TFMain;

// What a scene of the screenshot program works with: the program's main
// window, started up in a working folder of its own.
class CShotContext
{
public:
    CShotContext(TFMain& window, CWorkingFolder& folder) : m_window(window), m_folder(folder) {}

    TFMain& Main() { return m_window; }
    CWorkingFolder& Folder() { return m_folder; }
    // Where the pictures go; scenes may put files of their own beside them.
    const QString& OutputFolder() const { return m_output; }
    void SetOutputFolder(const QString& folder) { m_output = folder; }
    // Serves events for a while, so that what was asked for is drawn.
    static void Settle(int milliseconds) { QTest::qWait(milliseconds); }

private:
    TFMain& m_window;
    CWorkingFolder& m_folder;
    QString m_output;
};

// One scene: the window to photograph (its frame is cut out of the screen),
// and what to undo once the picture is taken.
struct SShotScene {
    QWidget* widget = nullptr;
    std::function<void()> cleanUp;
};

// One picture: DIR/<name>.png of the scene its function sets up.
struct SShot {
    const char* name;
    SShotScene (*scene)(CShotContext&);
};
