/*
 * Places two auto-repeating arrow buttons just right of an integer edit. Each arrow click steps
 * the edit's number by the increment, clamps it to [minimum, maximum], writes it back and emits
 * Stepped. The edit's geometry must be set before this is constructed.
 */
#include "dialogs/CUpDown.h"

#include "dialogs/CLocaleNumber.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

CUpDown::CUpDown(QWidget* parent, const char* name, QLineEdit* edit, int minimum, int maximum, int increment,
                 int position)
    : QWidget(parent),
      m_edit(edit),
      m_minimum(minimum),
      m_maximum(maximum),
      m_increment(increment),
      m_position(position)
{
    setObjectName(name);
    const QRect beside = edit->geometry();
    setGeometry(beside.right() + 1, beside.top(), 16, beside.height());
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setObjectName("up");
    down->setObjectName("down");
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setFocusPolicy(Qt::NoFocus);
    down->setFocusPolicy(Qt::NoFocus);
    // For example, an edit 21 pixels high gives an up arrow 10 high at the top and a down arrow 11
    // high below it.
    const int half = beside.height() / 2;
    up->setGeometry(0, 0, 16, half);
    down->setGeometry(0, half, 16, beside.height() - half);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    connect(up, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void CUpDown::StepBy(int steps)
{
    std::int32_t value = m_position;
    // ToInt32 leaves value untouched when the text does not convert, so the step starts from the
    // last position.
    CLocaleNumber::ToInt32(m_edit->text(), value);
    // Computed in 64 bits, so a maximum int plus an increment of 10 does not wrap before it is
    // clamped to the maximum.
    const qint64 stepped = static_cast<qint64>(value) + static_cast<qint64>(steps) * m_increment;
    m_position = static_cast<int>(std::clamp<qint64>(stepped, m_minimum, m_maximum));
    m_edit->setText(CLocaleNumber::FromInt(m_position));
    emit Stepped();
}
