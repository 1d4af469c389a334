#include "dialogs/CDialogControls.h"

#include "dialogs/COptionDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

QGroupBox* CDialogControls::Group(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    group->setGeometry(place);
    return group;
}

QLabel* CDialogControls::Label(QWidget* parent, const char* name, const QString& text, QRect place,
                               bool wordWrap)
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
        CKeyFilter::Install(edit, filter != nullptr ? filter : [](char&) {}, std::move(onEnter));
    COptionDialog::AttachEditMenu(edit);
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
