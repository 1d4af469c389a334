#pragma once

#include "app/CStatusCell.h"

#include <QFrame>
#include <QString>

#include <vector>

// One row of status panels at the foot of the main window: text panels side
// by side, each as wide as it was designed and at least as wide as its
// longest text, the last one taking what width is left. A row narrower than
// that takes from every panel in proportion to its width; a text panel then
// too narrow for its text shows it cut short with "…", and no panel is ever
// drawn over another. A panel may hold a widget of its own (a progress bar)
// in place of its text.
class CStatusRow : public QFrame
{
    Q_OBJECT

public:
    struct SPanel {
        QString text;
        int width = 0;
        bool bevel = true;
        QWidget* widget = nullptr;  // taken over by the row; no text panel then
        // The longest text the panel will show, when longer than its first.
        QString widest = {};
    };

    CStatusRow(const std::vector<SPanel>& panels, int height, QWidget* parent = nullptr);

    // The width that shows every panel's longest text whole.
    int PreferredWidth() const { return m_preferredWidth; }
    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    // The panel's widget: its text cell or the widget it was given.
    QWidget* Cell(int index) const { return m_panels.at(static_cast<std::size_t>(index)); }
    // The panel's text cell; nullptr for a panel holding a widget.
    CStatusCell* Panel(int index) const;
    QString Text(int index) const;
    void SetText(int index, const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The panels' widths in a row width pixels wide with spacing pixels
    // between them: each its preferred width, the last one the rest where the
    // row has room; with less room each takes its share of the row in
    // proportion to its preferred width, none below its least.
    static std::vector<int> PanelWidths(const std::vector<int>& preferred, const std::vector<int>& least,
                                        int spacing, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int Spacing = 2;

    void PlacePanels();

    std::vector<QWidget*> m_panels;
    std::vector<int> m_preferred;
    std::vector<int> m_least;
    int m_preferredWidth = 0;
};
