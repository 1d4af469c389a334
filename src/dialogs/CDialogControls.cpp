#include "dialogs/CDialogControls.h"

#include "dialogs/COptionDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

void CDialogControls::UseDesignFont(QWidget* dialog)
{
    QFont font = dialog->font();
    font.setPixelSize(11);
    dialog->setFont(font);
}

QGroupBox* CDialogControls::Group(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    group->setGeometry(place);
    return group;
}

QLabel* CDialogControls::Label(QWidget* parent, const char* name, const QString& text, QRect place, bool wordWrap)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(wordWrap);
    return label;
}

QLineEdit* CDialogControls::Edit(QWidget* parent, const char* name, QRect place, CKeyFilter::Filter filter,
                                 std::function<void()> onEnter)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    if (filter != nullptr || onEnter)
        CKeyFilter::Install(edit, filter, std::move(onEnter));
    COptionDialog::AttachEditMenu(edit);
    // A text the dialog puts in shows its beginning, also when it is longer
    // than the edit (34.9999825903, not its tail): setting a text puts the
    // cursor at its end, also when the text stays the same. The user's
    // typing keeps its place.
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, [edit] {
        if (!edit->hasFocus())
            edit->setCursorPosition(0);
    });
    return edit;
}

QCheckBox* CDialogControls::Check(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

QRadioButton* CDialogControls::Radio(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

QButtonGroup* CDialogControls::RadioGroup(QWidget* parent, const char* name, const QString& caption, QRect place,
                                          const QStringList& items)
{
    auto* box = Group(parent, name, caption, place);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QString(name) + "Buttons");
    const int count = static_cast<int>(items.size());
    const int spacing = count > 0 ? std::min(25, (place.height() - 25) / count) : 25;
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(items[i], box);
        button->setObjectName(QString(name) + "Item" + QString::number(i));
        button->setGeometry(8, 20 + i * spacing, place.width() - 12, 20);
        group->addButton(button, i);
    }
    return group;
}

void CDialogControls::SelectItem(QButtonGroup* group, int index)
{
    if (QAbstractButton* button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

int CDialogControls::SelectedItem(const QButtonGroup* group) { return group->checkedId(); }
