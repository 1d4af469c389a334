#pragma once

#include "forms/CKeyFilter.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

// Builders of the option dialogs' controls at their designed place: each gets
// its object name (the name tests and screenshots look for), its caption and
// its geometry relative to its parent.
class CDialogControls
{
public:
    // The dialogs are laid out in pixels for an 11-pixel interface font: the
    // window keeps its font family and takes that size.
    static void UseDesignFont(QWidget* dialog);

    static QGroupBox* Group(QWidget* parent, const char* name, const QString& caption, QRect place);
    // A label drawn at its place, its text centred vertically.
    static QLabel* Label(QWidget* parent, const char* name, const QString& text, QRect place, bool wordWrap = false);
    // The key filter of the number fields: none. Every character typed stays
    // in the text, and Ok refuses a text that does not convert whole with the
    // conversion message naming the field; a filter that swallowed a letter O
    // typed for a zero would store 5000 for "5O000" without a word.
    static constexpr CKeyFilter::Filter NumberKeys = nullptr;

    // An edit with a key filter (none when filter is null) and the edit menu;
    // onEnter, when given, runs on Enter before the key goes anywhere else.
    // A text set while the edit has no focus shows its beginning.
    static QLineEdit* Edit(QWidget* parent, const char* name, QRect place, CKeyFilter::Filter filter,
                           std::function<void()> onEnter = {});
    static QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, QRect place);
    static QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption, QRect place);

    // A captioned group of exclusive items, one under the other; the item
    // index is the button's id. The group box is named name, the buttons
    // name + "Item" + index.
    static QButtonGroup* RadioGroup(QWidget* parent, const char* name, const QString& caption, QRect place,
                                    const QStringList& items);
    // Selects item index; any index without an item leaves none selected.
    static void SelectItem(QButtonGroup* group, int index);
    // The selected item's index, -1 when none is.
    static int SelectedItem(const QButtonGroup* group);
};
