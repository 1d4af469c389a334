/*
 * Builds a header-less table in which every cell holds an item, with the title rows and columns
 * drawn bold on the button colour. It also keeps a record of the text being typed into one cell.
 * SetTyping stores what the editor reports, and Text() returns that record instead of the item's
 * text only while the view is editing that same cell. A change of current cell clears the record.
 * SetColumnCount first commits any open editor, then fills each new column with styled items.
 */
#include "dialogs/CDialogGrid.h"

#include <QHeaderView>

CDialogGrid::CDialogGrid(QWidget* parent, const char* name, int rows, int titleRows, int titleColumns, int rowHeight)
    : QTableWidget(rows, 0, parent), m_titleRows(titleRows), m_titleColumns(titleColumns)
{
    setObjectName(name);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    // Without a minimum of 1, a row height smaller than the header's minimum section size would be
    // raised to it.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int row = 0; row < rows; ++row)
        setRowHeight(row, rowHeight);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Moving to another cell ends the typing that was recorded, so Text() reads the items again.
    connect(this, &QTableWidget::currentCellChanged, this, [this] {
        m_typingRow = -1;
        m_typingColumn = -1;
    });
}

void CDialogGrid::SetColumnCount(int columns, int width)
{
    const int before = columnCount();
    // An editor still open would be left over the changed columns; committing first stores the
    // typed text in its item before the columns change.
    if (state() == QAbstractItemView::EditingState)
        if (QWidget* editor = indexWidget(currentIndex()))
            commitData(editor), closeEditor(editor, QAbstractItemDelegate::NoHint);
    setColumnCount(columns);
    // Only columns past the old count get items and widths; when the count shrinks or stays the
    // same, this loop does not run.
    for (int column = before; column < columns; ++column) {
        setColumnWidth(column, width);
        for (int row = 0; row < rowCount(); ++row) {
            setItem(row, column, new QTableWidgetItem());
            StyleCell(row, column);
        }
    }
}

void CDialogGrid::StyleCell(int row, int column)
{
    QTableWidgetItem* cell = item(row, column);
    const bool title = row < m_titleRows || column < m_titleColumns;
    // Cells start read-only; SetEditable adds or removes only the editable flag and keeps the
    // other flags.
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Only the first column is left-aligned, and only when it is a title column: with one title
    // column, column 0 is left-aligned and column 1 is centred; with none, column 0 is centred
    // too.
    cell->setTextAlignment((column < m_titleColumns && column == 0 ? Qt::AlignLeft : Qt::AlignHCenter)
                           | Qt::AlignVCenter);
    if (title) {
        QFont bold = font();
        bold.setBold(true);
        cell->setFont(bold);
        cell->setBackground(palette().button());
    }
}

QString CDialogGrid::Text(int row, int column) const
{
    // The record counts only while the view is in its editing state; after the editor closes, the
    // item's committed text is returned.
    if (row == m_typingRow && column == m_typingColumn && state() == QAbstractItemView::EditingState)
        return m_typing;
    const QTableWidgetItem* cell = item(row, column);
    return cell != nullptr ? cell->text() : QString();
}

void CDialogGrid::SetText(int row, int column, const QString& text)
{
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
}

void CDialogGrid::SetEditable(int row, int column, bool editable)
{
    if (QTableWidgetItem* cell = item(row, column))
        cell->setFlags(editable ? cell->flags() | Qt::ItemIsEditable : cell->flags() & ~Qt::ItemIsEditable);
}

void CDialogGrid::SetTyping(int row, int column, const QString& text)
{
    m_typingRow = row;
    m_typingColumn = column;
    m_typing = text;
}
