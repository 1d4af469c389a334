#pragma once

#include "app/results/CResultWindow.h"

#include <QStringList>

#include <vector>

class QTableWidget;
struct SXRayCharacteristic;

// The detected intensity of every computed line of the first region: a table
// of "Line", "Z", "Energy", "I Detect", filled once. With no computed line it
// holds one empty row under the header. Keeps no node: every selection of its
// leaf opens another one.
class TFMDIXRayIntensity : public CResultWindow
{
    Q_OBJECT

public:
    TFMDIXRayIntensity(QWidget* parent, const SXRayCharacteristic* characteristic);

    QTableWidget* Grid() const { return m_grid; }
    // The table as text, the header in row 0.
    std::vector<QStringList> Cells() const;

private:
    QTableWidget* m_grid;
};
