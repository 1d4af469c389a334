#include "app/CStatusRow.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

CStatusRow::CStatusRow(const std::vector<SPanel>& panels, int height, QWidget* parent) : QFrame(parent)
{
    setFixedHeight(height);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 1);
    layout->setSpacing(2);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const SPanel& panel = panels[i];
        QWidget* widget = panel.widget;
        // Beside the text: the frame on both sides, the indent and 2 pixels.
        int room = 0;
        if (widget == nullptr) {
            auto* label = new QLabel(panel.text, this);
            label->setFrameStyle(panel.bevel ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
            label->setIndent(2);
            room = 2 * label->frameWidth() + label->indent() + 2;
            widget = label;
        } else {
            widget->setParent(this);
        }
        // The widths are those of a small interface font; a wider font
        // widens a panel as far as its texts need.
        const QFontMetrics metrics = widget->fontMetrics();
        const int width = std::max({panel.width, metrics.horizontalAdvance(panel.text) + room,
                                    metrics.horizontalAdvance(panel.widest) + room});
        m_preferredWidth += width + (i > 0 ? layout->spacing() : 0);
        const bool last = i + 1 == panels.size();
        if (last) {
            // It takes what width is left, never less than its texts need.
            widget->setMinimumWidth(width);
            layout->addWidget(widget, 1);
        } else {
            widget->setFixedWidth(width);
            layout->addWidget(widget);
        }
        m_panels.push_back(widget);
    }
}

QLabel* CStatusRow::Panel(int index) const
{
    return qobject_cast<QLabel*>(m_panels.at(static_cast<std::size_t>(index)));
}

QString CStatusRow::Text(int index) const
{
    const QLabel* label = Panel(index);
    return label != nullptr ? label->text() : QString();
}

void CStatusRow::SetText(int index, const QString& text)
{
    if (QLabel* label = Panel(index))
        label->setText(text);
}
