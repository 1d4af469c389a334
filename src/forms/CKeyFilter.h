#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Applies one of the key filters of CGenFunctionForm to the keys typed into a
// control (an edit, a spin box's edit, a grid's cell editor). Enter is handled
// before the filter: a control given an Enter reaction runs it and the key goes
// no further; without one, Enter passes on (a dialog's default button takes it).
// Keys that type no character (arrows, Delete, Tab, Escape) always pass, and so
// do the editing shortcuts held with Ctrl (copy, cut, paste, undo), which the
// field's pop-up menu offers as well.
class CKeyFilter : public QObject
{
    Q_OBJECT

public:
    using Filter = void (*)(char&);

    // Installs a filter on widget, owned by it; a null filter lets every
    // character through and only handles Enter.
    static CKeyFilter* Install(QWidget* widget, Filter filter, std::function<void()> onEnter = {});

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The character a filter lets through for a typed text: the text's only
    // character, or 0 when the filter swallows it. Texts of more than one
    // character (an input method's) pass only when every character passes.
    static bool Accepts(Filter filter, const QString& text);

private:
    CKeyFilter(QWidget* widget, Filter filter, std::function<void()> onEnter);

    Filter m_filter;
    std::function<void()> m_onEnter;
};
