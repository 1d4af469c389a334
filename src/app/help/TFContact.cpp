/*
 * A small dialog showing the project's web address as a clickable label above a Close button. The
 * dialog filters the label's events: a mouse release inside the label opens the address through
 * QDesktopServices, and entering or leaving the label toggles its underline. The label's text is
 * the Address constant, so the address opened is the one shown.
 */
#include "app/help/TFContact.h"

#include "app/help/HelpWindowLook.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

TFContact* FContact = nullptr;

const char* const TFContact::Address = "https://korvalis.example.org/";

TFContact::TFContact(QWidget* parent, const QString& fontName) : QDialog(parent)
{
    setObjectName("FContact");
    setWindowTitle("Contact");
    setFixedSize(350, 85);
    labURLContact = new QLabel(QString::fromLatin1(Address), this);
    labURLContact->setGeometry(10, 20, 330, 20);
    labURLContact->setAlignment(Qt::AlignCenter);
    labURLContact->setCursor(Qt::PointingHandCursor);
    // The dialog's eventFilter sees the label's events before the label does.
    labURLContact->installEventFilter(this);
    bttnContactClose = new QPushButton("Close", this);
    bttnContactClose->setGeometry(137, 50, 75, 25);
    connect(bttnContactClose, &QPushButton::clicked, this, &QDialog::accept);
    SetUpHelpWindow(*this, fontName);
}

bool TFContact::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == labURLContact) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            // Only a button released over the link opens it. The result is
            // not looked at: without a browser nothing happens.
            if (labURLContact->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                QDesktopServices::openUrl(QUrl(labURLContact->text()));
            // Returned true, so the label itself never handles the release.
            return true;
        case QEvent::Enter:
        case QEvent::Leave: {
            QFont f = labURLContact->font();
            f.setUnderline(event->type() == QEvent::Enter);
            labURLContact->setFont(f);
            break;
        }
        default: break;
        }
    }
    // Enter, Leave and every other event still go on to the label.
    return QDialog::eventFilter(watched, event);
}
