/*
 * Fills a four-column read-only table once, from the rows computed for the given characteristic
 * lines. Cells reads it back as text, with the header as the first list.
 */
#include "app/results/TFMDIXRayIntensity.h"

#include "app/results/IntensityRows.h"

#include <QHeaderView>
#include <QTableWidget>

TFMDIXRayIntensity::TFMDIXRayIntensity(QWidget* parent, const SXRayCharacteristic* characteristic)
    : CResultWindow(TagXRayIntensity, QStringLiteral("X-Ray Intensity"), nullptr, parent)
{
    const std::vector<IntensityRow> rows = ComputeIntensityRows(*characteristic);
    // At least one row, so with no computed line the table holds one row with no items in it.
    m_grid = new QTableWidget(std::max<int>(1, static_cast<int>(rows.size())), 4);
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Line"), QStringLiteral("Z"), QStringLiteral("Energy"), QStringLiteral("I Detect")});
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(17);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(true);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const IntensityRow& row = rows[static_cast<std::size_t>(r)];
        const QString cells[] = {row.line, row.z, row.energy, row.detected};
        for (int c = 0; c < 4; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    setWidget(m_grid);
    resize(624, 526);
}

std::vector<QStringList> TFMDIXRayIntensity::Cells() const
{
    std::vector<QStringList> cells;
    QStringList header;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        header << m_grid->horizontalHeaderItem(c)->text();
    cells.push_back(header);
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m_grid->columnCount(); ++c)
            row << (m_grid->item(r, c) ? m_grid->item(r, c)->text() : QString());
        cells.push_back(row);
    }
    return cells;
}
