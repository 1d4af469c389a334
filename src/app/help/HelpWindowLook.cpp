/*
 * Gives a help window the interface font family when a name is given, and centres it on the
 * primary screen's available area.
 */
#include "app/help/HelpWindowLook.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void SetUpHelpWindow(QWidget& window, const QString& fontName)
{
    if (!fontName.isEmpty()) {
        QFont font = window.font();
        font.setFamily(fontName);
        window.setFont(font);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}
