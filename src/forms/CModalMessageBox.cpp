#include "forms/CMessageBox.h"

#include "forms/CListQuestionBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void CModalMessageBox::Show(const QString& text, const QString& caption, Icon icon)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool CModalMessageBox::Ask(const QString& text, const QString& caption, const QString& goOn)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(QMessageBox::Warning);
    QPushButton* yes = box.addButton(goOn, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

bool CModalMessageBox::AskAfterList(const QStringList& points, const QString& question, const QString& caption,
                                    const QString& goOn)
{
    CListQuestionBox box(QApplication::activeWindow(), points, question, caption, goOn);
    return box.exec() == QDialog::Accepted;
}
