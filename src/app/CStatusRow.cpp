#include "app/CStatusRow.h"

#include <algorithm>
#include <numeric>

namespace {

// A panel narrower than this shows nothing useful; the row's minimum counts
// every panel at it.
int LeastWidth(const QWidget& widget, int room)
{
    return room + widget.fontMetrics().horizontalAdvance(QString::fromUtf8("\u2026"));
}

// Each panel's share of room pixels in proportion to its preferred width.
// A panel that its share would take below its least keeps its least, and the
// others share what is left, until no share falls below its least.
std::vector<int> Shares(const std::vector<int>& preferred, const std::vector<int>& least, int room)
{
    std::vector<int> widths(preferred.size(), 0);
    std::vector<bool> atLeast(preferred.size(), false);
    for (bool settled = false; !settled;) {
        settled = true;
        int fixed = 0;
        int shared = 0;
        for (std::size_t i = 0; i < preferred.size(); ++i) {
            if (atLeast[i])
                fixed += least[i];
            else
                shared += preferred[i];
        }
        const double ratio = shared > 0 ? std::max(0.0, static_cast<double>(room - fixed) / shared) : 0.0;
        for (std::size_t i = 0; i < preferred.size(); ++i) {
            if (atLeast[i])
                continue;
            widths[i] = static_cast<int>(preferred[i] * ratio);
            if (widths[i] < least[i]) {
                widths[i] = least[i];
                atLeast[i] = true;
                settled = false;
            }
        }
    }
    return widths;
}

}  // namespace

CStatusRow::CStatusRow(const std::vector<SPanel>& panels, int height, QWidget* parent) : QFrame(parent)
{
    setFixedHeight(height);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const SPanel& panel = panels[i];
        QWidget* widget = panel.widget;
        int room = 0;
        if (widget == nullptr) {
            auto* cell = new CStatusCell(panel.text, this);
            cell->setFrameStyle(panel.bevel ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
            room = cell->Room();
            widget = cell;
        } else {
            widget->setParent(this);
        }
        // The widths are those of a small interface font; a wider font
        // widens a panel as far as its texts need.
        const QFontMetrics metrics = widget->fontMetrics();
        const int width = std::max({panel.width, metrics.horizontalAdvance(panel.text) + room,
                                    metrics.horizontalAdvance(panel.widest) + room});
        m_preferred.push_back(width);
        m_least.push_back(std::min(width, LeastWidth(*widget, room)));
        m_preferredWidth += width + (i > 0 ? Spacing : 0);
        m_panels.push_back(widget);
    }
    PlacePanels();
}

CStatusCell* CStatusRow::Panel(int index) const { return qobject_cast<CStatusCell*>(Cell(index)); }

QString CStatusRow::Text(int index) const
{
    const CStatusCell* cell = Panel(index);
    return cell != nullptr ? cell->text() : QString();
}

void CStatusRow::SetText(int index, const QString& text)
{
    if (CStatusCell* cell = Panel(index))
        cell->setText(text);
}

QSize CStatusRow::sizeHint() const { return {m_preferredWidth, height()}; }

QSize CStatusRow::minimumSizeHint() const
{
    const int gaps = m_least.empty() ? 0 : Spacing * static_cast<int>(m_least.size() - 1);
    return {std::accumulate(m_least.begin(), m_least.end(), gaps), height()};
}

std::vector<int> CStatusRow::PanelWidths(const std::vector<int>& preferred, const std::vector<int>& least,
                                         int spacing, int width)
{
    if (preferred.empty())
        return {};
    const int room = width - spacing * static_cast<int>(preferred.size() - 1);
    const int wanted = std::accumulate(preferred.begin(), preferred.end(), 0);
    std::vector<int> widths = room < wanted ? Shares(preferred, least, room) : preferred;
    // The last panel takes what is left, the pixels of rounding too.
    const int used = std::accumulate(widths.begin(), widths.end(), 0);
    widths.back() += std::max(0, room - used);
    return widths;
}

void CStatusRow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    PlacePanels();
}

void CStatusRow::PlacePanels()
{
    const std::vector<int> widths = PanelWidths(m_preferred, m_least, Spacing, width());
    // One pixel above and below each panel.
    int x = 0;
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i]->setGeometry(x, 1, widths[i], height() - 2);
        x += widths[i] + Spacing;
    }
}
