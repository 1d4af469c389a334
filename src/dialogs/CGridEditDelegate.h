#pragma once

#include "forms/CKeyFilter.h"

#include <QStyledItemDelegate>

#include <functional>

// The in-place editor of the option grids: a line edit with the key filter of
// its cell, which reports every text the user types (not only the committed
// one), so a grid can react while the user types.
class CGridEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The key filter of a cell, or null for none.
    using FilterForCell = std::function<CKeyFilter::Filter(int row, int column)>;
    using Edited = std::function<void(int row, int column, const QString& text)>;

    CGridEditDelegate(QObject* parent, FilterForCell filter, Edited edited);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    FilterForCell m_filter;
    Edited m_edited;
};
