#include "app/help/TFLicense.h"

#include "app/help/HelpWindowLook.h"
#include "app/help/ReadOnlyMemo.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

TFLicense* FLicense = nullptr;

TFLicense::TFLicense(QWidget* parent, const QString& fontName, const std::string* applicationFolder)
    : QDialog(parent), m_applicationFolder(applicationFolder)
{
    setObjectName("FLicense");
    setWindowTitle("License");
    mmLicense = NewReadOnlyMemo(this, true);
    // The lines wrap at the memo's width: it scrolls up and down only.
    mmLicense->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmLicense->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bttnLicenseClose = new QPushButton("Close", this);
    bttnLicenseClose->setFixedSize(75, 25);
    connect(bttnLicenseClose, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumSize(428, 500);
    resize(428, 500);
    SetUpHelpWindow(*this, fontName);
}

void TFLicense::showEvent(QShowEvent* event)
{
    mmLicense->clear();
    const QString path =
        QString::fromStdString(m_applicationFolder != nullptr ? *m_applicationFolder : "") + "Help/License.txt";
    QFile file(path);
    if (!file.exists()) {
        mmLicense->setPlainText("File \"License.txt\" not found.");
    } else if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        mmLicense->setPlainText(QString::fromUtf8(file.readAll()));
    }
    QDialog::showEvent(event);
}

void TFLicense::resizeEvent(QResizeEvent* event)
{
    // The text keeps its margins to all four edges; Close keeps its distance
    // to the bottom and is centred on the width.
    mmLicense->setGeometry(10, 10, width() - 28, height() - 82);
    bttnLicenseClose->move(static_cast<int>(std::trunc(width() * 0.5 - 37.5)), height() - 62);
    QDialog::resizeEvent(event);
}

// Escape presses Close, which ends the window with Ok.
void TFLicense::reject() { bttnLicenseClose->click(); }
