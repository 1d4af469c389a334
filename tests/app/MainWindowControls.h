#pragma once

#include "app/CStatusRow.h"
#include "app/TFMain.h"

#include <QAction>
#include <QMdiArea>
#include <QString>
#include <QTreeWidget>
#include <QtGlobal>

// The main window's controls found as a user finds them: by the name each
// carries (its commands, menus, tool panels and buttons, the plane selector,
// the result tree "trvwSimulation", the frame "mdiArea", the status rows
// "sttsbrUpper" and "sttsbrLower", "prgrssbrMain" and the run's timer
// "tmrMain"). A name the window does not hold ends the test program with a
// message naming it, so a test never goes on with a missing control.
template <typename Control>
Control* FindControl(const TFMain& window, const char* name)
{
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    if (control == nullptr)
        qFatal("The main window has no %s named \"%s\"", Control::staticMetaObject.className(), name);
    return control;
}

// A command of the menus and tool panels, by its name ("mmFileOpen").
inline QAction* Command(const TFMain& window, const char* name) { return FindControl<QAction>(window, name); }

// The result tree, the frame of the result windows and the two status rows
// of the window, as they stand on the screen.
inline QTreeWidget* ResultTree(const TFMain& window) { return FindControl<QTreeWidget>(window, "trvwSimulation"); }
inline QMdiArea* ResultFrame(const TFMain& window) { return FindControl<QMdiArea>(window, "mdiArea"); }
inline CStatusRow* UpperStatusRow(const TFMain& window) { return FindControl<CStatusRow>(window, "sttsbrUpper"); }
inline CStatusRow* LowerStatusRow(const TFMain& window) { return FindControl<CStatusRow>(window, "sttsbrLower"); }
