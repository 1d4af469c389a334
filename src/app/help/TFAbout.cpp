/*
 * Builds the fixed-size About dialog, fills its labels and two memos from CProgramVersion, and
 * opens the License and Contact windows from its buttons. The constructor places every widget at
 * fixed pixel positions inside a framed panel, then reads the version data once. ShowAbout and the
 * two button slots each create their dialog, run it modally, delete it and reset the matching
 * global pointer, so that pointer is non-null only while that window's loop runs. The font name
 * and application folder pointer are kept to pass on to the child windows.
 */
#include "app/help/TFAbout.h"

#include "app/help/HelpWindowLook.h"
#include "app/help/ReadOnlyMemo.h"
#include "app/help/TFContact.h"
#include "app/help/TFLicense.h"
#include "platform/CProgramVersion.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

TFAbout* FAbout = nullptr;

namespace {

QLabel* NewLabel(QWidget* parent, int left, int top)
{
    auto* label = new QLabel(parent);
    label->move(left, top);
    return label;
}

QPushButton* NewButton(QWidget* parent, const QString& caption, int left, int top)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, top, 75, 25);
    return button;
}

// The program's icon: the application's own when it has one, else the
// program's mark drawn here.
QPixmap ProgramPixmap()
{
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        return icon.pixmap(32, 32);
    // Filled transparent first so the corners outside the rounded square stay see-through.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(30, 60, 140));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(1, 1, 30, 30, 5, 5);
    painter.setPen(QPen(QColor(255, 200, 60), 2));
    painter.drawLine(16, 3, 16, 14);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawPolyline(QPolygonF({{16, 14}, {11, 19}, {14, 24}, {9, 28}}));
    painter.drawPolyline(QPolygonF({{16, 14}, {21, 18}, {19, 23}, {24, 27}}));
    return pixmap;
}

}  // namespace

TFAbout::TFAbout(QWidget* parent, const QString& fontName, const std::string* applicationFolder)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_fontName(fontName),
      m_applicationFolder(applicationFolder)
{
    setObjectName("FAbout");
    setWindowTitle("About Korvalis");
    setFixedSize(370, 375);
    // setFixedSize comes first so the 370 × 375 rectangle is the one centred on the screen.
    SetUpHelpWindow(*this, fontName);

    pnlAbout = new QFrame(this);
    pnlAbout->setGeometry(10, 10, 350, 320);
    // A lowered outer ring around a raised inner one: an etched groove.
    pnlAbout->setFrameStyle(QFrame::Box | QFrame::Sunken);
    pnlAbout->setLineWidth(1);
    pnlAbout->setMidLineWidth(0);
    ProgramIcon = new QLabel(pnlAbout);
    ProgramIcon->setGeometry(20, 20, 32, 32);
    // Scaled so an icon pixmap of any size fills the 32 × 32 label.
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(ProgramPixmap());
    labProductName = NewLabel(pnlAbout, 72, 20);
    labProductVersion = NewLabel(pnlAbout, 72, 46);
    labFileDescription = NewLabel(pnlAbout, 20, 72);
    labLegalCopyright = NewLabel(pnlAbout, 20, 100);
    mmCompanyName = NewReadOnlyMemo(pnlAbout, false);
    mmCompanyName->setGeometry(40, 130, 270, 67);
    mmCompanyName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmCompanyName->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmComments = NewReadOnlyMemo(pnlAbout, false);
    mmComments->setGeometry(20, 238, 310, 67);
    mmComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmComments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    bttnAboutOK = NewButton(this, "OK", 42, 340);
    // The default button, so Enter accepts the dialog.
    bttnAboutOK->setDefault(true);
    bttnAboutLicense = NewButton(this, "License", 145, 340);
    bttnAboutContact = NewButton(this, "Contact", 247, 340);
    connect(bttnAboutOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bttnAboutLicense, &QPushButton::clicked, this, &TFAbout::bttnAboutLicenseClick);
    connect(bttnAboutContact, &QPushButton::clicked, this, &TFAbout::bttnAboutContactClick);

    // Runs last, once every label and memo it writes to exists.
    FillFromVersion();
}

void TFAbout::FillFromVersion()
{
    try {
        const CProgramVersion version;
        labFileDescription->setText(QString::fromStdString(version.GetFileDescription()));
        labProductName->setText(QString::fromStdString(version.GetProductName()));
        labLegalCopyright->setText(QString::fromStdString(version.GetLegalCopyright()));
        labProductVersion->setText(QString::fromStdString(version.GetFileVersion()));
        // Cleared first because appendPlainText adds to whatever text is already there.
        mmCompanyName->clear();
        for (const std::string& line : version.GetAuthors())
            mmCompanyName->appendPlainText(QString::fromStdString(line));
        mmComments->clear();
        mmComments->appendPlainText(QString::fromStdString(version.GetComments()));
        // Appending leaves the cursor at the end; this scrolls both memos back to the top.
        for (QPlainTextEdit* memo : {mmCompanyName, mmComments})
            memo->moveCursor(QTextCursor::Start);
    } catch (const std::exception&) {
        // Any std::exception while reading the version data leaves every label and memo empty
        // instead of partly filled.
        for (QLabel* label : {labFileDescription, labProductName, labLegalCopyright, labProductVersion})
            label->clear();
        mmCompanyName->clear();
        mmComments->clear();
    }
    // The labels were made without a size; adjustSize fits each to its text, the empty text after
    // a failure included.
    for (QLabel* label : {labFileDescription, labProductName, labLegalCopyright, labProductVersion})
        label->adjustSize();
}

void TFAbout::bttnAboutLicenseClick()
{
    // Parented to the About box so it shows over it; the pointer lives only as long as exec runs.
    FLicense = new TFLicense(this, m_fontName, m_applicationFolder);
    FLicense->exec();
    delete FLicense;
    FLicense = nullptr;
}

void TFAbout::bttnAboutContactClick()
{
    FContact = new TFContact(this, m_fontName);
    FContact->exec();
    delete FContact;
    FContact = nullptr;
}

void ShowAbout(QWidget* parent, const QString& fontName, const std::string* applicationFolder)
{
    FAbout = new TFAbout(parent, fontName, applicationFolder);
    FAbout->exec();
    delete FAbout;
    FAbout = nullptr;
}
