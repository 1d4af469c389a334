/*
 * Checks the About, License and Contact help dialogs: their texts and fixed sizes, and how About
 * opens License and Contact as modal dialogs over itself. It also checks that the License text is
 * read from Help/License.txt under the given folder each time it is shown, that its layout follows
 * the window width, and that the Contact link opens its address through the desktop services.
 * Modal steps are driven by WhenModal, which queues work to run inside the next modal loop.
 */
#include "app/help/TFAbout.h"
#include "app/help/TFContact.h"
#include "app/help/TFLicense.h"
#include "platform/CProgramVersion.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Runs `step` once the next modal loop has started.
void WhenModal(std::function<void()> step)
{
    // A zero-delay timer fires only once an event loop runs, which here is the exec the caller
    // starts next, so the step must be queued before that blocking call.
    QTimer::singleShot(0, [step] {
        // Waits until the modal dialog is active, since the timer can fire before the dialog is
        // shown.
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        step();
    });
}

QByteArray ReadAll(const QString& path)
{
    // An unopened file reads as empty, so a missing file compares as an empty array.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace

// Receives the addresses the desktop services are asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Every address received, in the order received.
    QList<QUrl> urls;
public slots:
    // Named by string in setUrlHandler as the slot to call, so renaming it breaks the routing.
    void open(const QUrl& url) { urls << url; }
};

class HelpWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void aboutShowsTheVersion()
    {
        const std::string folder = "/nonexistent/";
        // The font family passed in is checked on the product name label below.
        TFAbout about(nullptr, "Interface Font", &folder);
        QCOMPARE(about.labProductName->font().family(), QString("Interface Font"));
        const CProgramVersion version;
        QCOMPARE(about.windowTitle(), QString("About Korvalis"));
        QCOMPARE(about.labProductName->text(), QString("Korvalis"));
        QCOMPARE(about.labProductVersion->text(), QString::fromStdString(version.GetFileVersion()));
        QCOMPARE(about.labFileDescription->text(), QString("Simulation of the x-ray spectrum"));
        QCOMPARE(about.labLegalCopyright->text(), QString::fromStdString(version.GetLegalCopyright()));
        QCOMPARE(about.mmComments->toPlainText(), QString::fromStdString(version.GetComments()));
        QStringList authors;
        for (const auto& line : version.GetAuthors())
            authors << QString::fromStdString(line);
        QCOMPARE(about.mmCompanyName->toPlainText(), authors.join('\n'));
        // Equal minimum and maximum sizes keep the box from being resized.
        QCOMPARE(about.minimumSize(), QSize(370, 375));
        QCOMPARE(about.maximumSize(), QSize(370, 375));
        QVERIFY(about.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(about.bttnAboutOK->isDefault());
    }

    // License and Contact open over the About box, which stays open.
    void aboutOpensLicenseAndContact()
    {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString() + "/";
        bool licenseSeen = false;
        bool contactSeen = false;
        // The outer step runs inside ShowAbout's modal loop; each inner WhenModal is queued before
        // the click that opens its dialog, because that click blocks until the dialog closes.
        WhenModal([&] {
            QVERIFY(FAbout != nullptr);
            WhenModal([&] {
                licenseSeen = FLicense != nullptr && FLicense->isVisible();
                FLicense->bttnLicenseClose->click();
            });
            FAbout->bttnAboutLicense->click();
            // After License closes, the global pointer to it is cleared.
            QVERIFY(FLicense == nullptr);
            WhenModal([&] {
                contactSeen = FContact != nullptr && FContact->isVisible();
                FContact->bttnContactClose->click();
            });
            FAbout->bttnAboutContact->click();
            QVERIFY(FContact == nullptr);
            QVERIFY(FAbout->isVisible());
            FAbout->bttnAboutOK->click();
        });
        // Blocks until the OK click in the outer step closes About.
        ShowAbout(nullptr, "", &folder);
        QVERIFY(FAbout == nullptr);
        QVERIFY(licenseSeen);
        QVERIFY(contactSeen);
    }

    // Read at every showing; a missing file says so.
    void licenseText()
    {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString() + "/";
        // The temporary folder is empty, so Help/License.txt is missing at the first showing.
        TFLicense license(nullptr, "", &folder);
        license.show();
        QCOMPARE(license.mmLicense->toPlainText(), QString("File \"License.txt\" not found."));
        license.hide();
        QVERIFY(QDir(dir.path()).mkdir("Help"));
        QFile file(dir.path() + "/Help/License.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written after the first showing, so the second showing proves the file is read again.
        file.write("GNU GENERAL PUBLIC LICENSE\nVersion 3\n");
        file.close();
        license.show();
        QCOMPARE(license.mmLicense->toPlainText(), QString("GNU GENERAL PUBLIC LICENSE\nVersion 3\n"));
        QVERIFY(license.mmLicense->isReadOnly());
    }

    void licenseFileIsTheProjectLicence()
    {
        const QString root = KORVALIS_SOURCE_DIR;
        QCOMPARE(ReadAll(root + "/Help/License.txt"), ReadAll(root + "/LICENSE"));
    }

    // The licence's lines wrap at the memo's width at the smallest size of
    // the window: it scrolls up and down only.
    void licenseWrapsItsLines()
    {
        const std::string folder = std::string(KORVALIS_SOURCE_DIR) + "/";
        TFLicense license(nullptr, "", &folder);
        license.show();
        QVERIFY(QTest::qWaitForWindowExposed(&license));
        // More than 10000 characters shows the real licence was loaded, not the one-line not-found
        // message.
        QVERIFY(license.mmLicense->toPlainText().size() > 10000);
        QCOMPARE(license.mmLicense->horizontalScrollBar()->maximum(), 0);
        QVERIFY(!license.mmLicense->horizontalScrollBar()->isVisible());
        QVERIFY(license.mmLicense->verticalScrollBar()->isVisible());
    }

    void licenseLayoutFollowsTheWidth()
    {
        const std::string folder = "/nonexistent/";
        TFLicense license(nullptr, "", &folder);
        license.show();
        QCOMPARE(license.minimumSize(), QSize(428, 500));
        const struct {
            int width, height, closeLeft;
        } cases[] = {{428, 500, 176}, {600, 500, 262}, {601, 700, 263}};
        for (const auto& c : cases) {
            license.resize(c.width, c.height);
            QCOMPARE(license.bttnLicenseClose->x(), c.closeLeft);
            QCOMPARE(license.bttnLicenseClose->y(), c.height - 62);
            QCOMPARE(license.mmLicense->geometry(), QRect(10, 10, c.width - 28, c.height - 82));
        }
    }

    void escapeClosesTheLicense()
    {
        const std::string folder = "/nonexistent/";
        TFLicense license(nullptr, "", &folder);
        WhenModal([&] { QTest::keyClick(&license, Qt::Key_Escape); });
        // Escape is expected to end the dialog as Accepted, not with QDialog's usual Rejected.
        QCOMPARE(license.exec(), int(QDialog::Accepted));
    }

    // Any mouse button opens the address; the pointer underlines it.
    void contactLink()
    {
        UrlRecorder recorder;
        // Sends https addresses to recorder.open instead of to a browser.
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        TFContact contact(nullptr, "");
        contact.show();
        QVERIFY(QTest::qWaitForWindowExposed(&contact));
        QCOMPARE(contact.labURLContact->text(), QString(TFContact::Address));
        QCOMPARE(contact.minimumSize(), QSize(350, 85));
        QCOMPARE(contact.maximumSize(), QSize(350, 85));
        // The right and the left click each open the address, so two entries are expected.
        QTest::mouseClick(contact.labURLContact, Qt::RightButton);
        QTest::mouseClick(contact.labURLContact, Qt::LeftButton);
        // Pressed on the link, released beside it: nothing opens.
        QTest::mousePress(contact.labURLContact, Qt::LeftButton);
        QTest::mouseRelease(contact.labURLContact, Qt::LeftButton, {}, QPoint(-5, -5));
        // Removed before the compare, because a failing QCOMPARE returns at once and would leave
        // the handler installed.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(recorder.urls, QList<QUrl>({QUrl(TFContact::Address), QUrl(TFContact::Address)}));
        // Enter and Leave are sent directly, so no real pointer movement is needed.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(contact.labURLContact, &enter);
        QVERIFY(contact.labURLContact->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(contact.labURLContact, &leave);
        QVERIFY(!contact.labURLContact->font().underline());
    }
};

QTEST_MAIN(HelpWindowsTest)
#include "tst_HelpWindows.moc"
