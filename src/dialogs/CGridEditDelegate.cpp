/*
 * Creates a frameless, centred line edit as each cell's editor. It asks the cell's filter callback
 * for a key filter to install, and forwards every text the user types, together with the row and
 * column taken when the editor was created.
 */
#include "dialogs/CGridEditDelegate.h"

#include <QLineEdit>

CGridEditDelegate::CGridEditDelegate(QObject* parent, FilterForCell filter, Edited edited)
    : QStyledItemDelegate(parent), m_filter(std::move(filter)), m_edited(std::move(edited))
{
}

QWidget* CGridEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName("gridEditor");
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    const int row = index.row();
    const int column = index.column();
    if (m_filter) {
        // A null filter from the callback means the editor takes every key.
        if (CKeyFilter::Filter filter = m_filter(row, column))
            CKeyFilter::Install(edit, filter);
    }
    if (m_edited)
        connect(edit, &QLineEdit::textEdited, edit,
                [this, row, column](const QString& text) { m_edited(row, column, text); });
    return edit;
}
