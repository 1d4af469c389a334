#pragma once

#include <QString>
#include <QTableWidget>

// The string grids of the specimen and element dialogs: a table without
// headers whose first rows or columns hold titles drawn bold on the button
// colour. Every cell holds an item; editable cells are chosen by the dialog.
// While the user types into a cell, Text() of that cell gives the text typed
// so far, before the editor commits it.
class CDialogGrid : public QTableWidget
{
    Q_OBJECT

public:
    CDialogGrid(QWidget* parent, const char* name, int rows, int titleRows, int titleColumns, int rowHeight);

    // Columns added or dropped at the end; new cells are empty.
    void SetColumnCount(int columns, int width);
    void SetColumnWidth(int column, int width) { setColumnWidth(column, width); }

    QString Text(int row, int column) const;
    void SetText(int row, int column, const QString& text);
    void SetEditable(int row, int column, bool editable);
    // Records the text being typed into a cell (the delegate's report).
    void SetTyping(int row, int column, const QString& text);

private:
    void StyleCell(int row, int column);

    int m_titleRows;
    int m_titleColumns;
    int m_typingRow = -1;
    int m_typingColumn = -1;
    QString m_typing;
};
