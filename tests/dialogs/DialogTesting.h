#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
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

inline void Press(QWidget& dialog, const char* button) { Control<QPushButton>(dialog, button)->click(); }

inline void Type(QWidget& dialog, const char* edit, const QString& text)
{
    Control<QLineEdit>(dialog, edit)->setText(text);
}

inline QString Text(QWidget& dialog, const char* edit) { return Control<QLineEdit>(dialog, edit)->text(); }

// Types text into a grid cell as the user does: the cell's editor opened, its
// text selected and the keys typed one by one (the editor stays open).
inline QLineEdit* TypeIntoCell(QTableWidget* grid, int row, int column, const QString& text)
{
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, column)));
    if (editor == nullptr)
        qFatal("cell %d, %d does not open an editor", row, column);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return editor;
}

// Commits the open cell editor, as leaving the cell does.
inline void CommitCell(QTableWidget* grid) { grid->setCurrentCell(0, 0); }

// The one-line captions of a dialog that do not show their text whole at
// their place, as "name: text".
inline QStringList ClippedCaptions(QWidget& dialog)
{
    QStringList clipped;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->wordWrap()
            && label->contentsRect().width() < label->fontMetrics().horizontalAdvance(label->text()))
            clipped << label->objectName() + ": " + label->text();
    return clipped;
}
