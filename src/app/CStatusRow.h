#pragma once

#include <QFrame>
#include <QString>

#include <vector>

class QLabel;

// One row of status panels at the foot of the main window: fixed-width text
// panels side by side, the last one taking what width is left; each is at
// least as wide as its longest text. A panel may hold a widget of its own (a
// progress bar) in place of its text.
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

    // The width that shows every panel's longest text whole; the row's
    // minimum.
    int PreferredWidth() const { return m_preferredWidth; }
    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    // The panel's text label; nullptr for a panel holding a widget.
    QLabel* Panel(int index) const;
    QString Text(int index) const;
    void SetText(int index, const QString& text);

private:
    std::vector<QWidget*> m_panels;
    int m_preferredWidth = 0;
};
