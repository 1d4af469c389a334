#pragma once

#include "data/SNodeData.h"

#include <QMdiSubWindow>
#include <QString>

#include <optional>

// Base of every result window: an MDI child of the main window that shows one
// result of one run point. It carries the Tag that tells the kinds apart, the
// caption text (m_title, shown as the window title) and, for every kind but
// the line-intensity table, a copy of the result-tree node it was opened for;
// the main window finds an open window again by tag, class and node.
//
// A derived window (the distribution chart, the phi-rho-z chart, the
// spectrum, the intensity table, the trajectories):
//   - calls this constructor with its Tag, its caption text and the node
//     (nullptr for a window that keeps none),
//   - builds its contents as the widget of the sub-window (setWidget) and
//     resizes itself,
//   - reads its data in its constructor only when it can keep its own copy;
//     a window that reads the result records later relies on the main window
//     deleting every result window before the results are cleared or
//     replaced.
// The window frees itself when closed. What its activation does to the main
// window (the trajectory controls) the result handle asks, from the Tag.
class CResultWindow : public QMdiSubWindow
{
    Q_OBJECT

public:
    enum Tag : int {
        TagTrajectory = 1,
        TagDistribution = 2,
        TagDistributionXRay = 3,
        TagSpectrumXRay = 4,
        TagXRayIntensity = 5,
    };

    CResultWindow(int tag, const QString& title, const SNodeData* node, QWidget* parent = nullptr);

    int GetTag() const { return m_tag; }
    const QString& GetTitle() const { return m_title; }
    // The node the window was opened for; empty for the intensity table.
    const std::optional<SNodeData>& GetNode() const { return m_node; }

private:
    int m_tag;
    QString m_title;
    std::optional<SNodeData> m_node;
};
