#include "forms/CKeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

CKeyFilter::CKeyFilter(QWidget* widget, Filter filter, std::function<void()> onEnter)
    : QObject(widget), m_filter(filter), m_onEnter(std::move(onEnter))
{
}

CKeyFilter* CKeyFilter::Install(QWidget* widget, Filter filter, std::function<void()> onEnter)
{
    auto* keyFilter = new CKeyFilter(widget, filter, std::move(onEnter));
    widget->installEventFilter(keyFilter);
    return keyFilter;
}

bool CKeyFilter::Accepts(Filter filter, const QString& text)
{
    for (const QChar c : text) {
        // Anything outside Latin-1's lower half reads as a negative 8-bit
        // character and never passes.
        char key = c.unicode() < 128 ? static_cast<char>(c.unicode()) : static_cast<char>(-1);
        filter(key);
        if (key == 0)
            return false;
    }
    return true;
}

bool CKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    switch (keyEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_onEnter)
            return false;
        m_onEnter();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete: return false;
    default: break;
    }
    // Shortcuts (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z) edit the field as its pop-up
    // menu does; they type no character of their own.
    if (keyEvent->modifiers().testFlag(Qt::ControlModifier))
        return false;
    const QString text = keyEvent->text();
    if (text.isEmpty() || m_filter == nullptr)
        return false;
    return !Accepts(m_filter, text);
}
