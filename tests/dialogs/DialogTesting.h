#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Small helpers the dialog tests share: find a control by its name, show a
// dialog as the active window, press one of its buttons.
template <class T = QWidget>
T* Control(QWidget& dialog, const char* name)
{
    T* control = dialog.findChild<T*>(name);
    if (control == nullptr)
        qFatal("no control %s", name);
    return control;
}

inline void ShowActive(QWidget& dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    if (!QTest::qWaitForWindowActive(&dialog))
        qWarning("dialog not active");
}

inline void Press(QWidget& dialog, const char* button)
{
    Control<QPushButton>(dialog, button)->click();
}

inline void Type(QWidget& dialog, const char* edit, const QString& text)
{
    Control<QLineEdit>(dialog, edit)->setText(text);
}

inline QString Text(QWidget& dialog, const char* edit)
{
    return Control<QLineEdit>(dialog, edit)->text();
}
