#pragma once

#include <QDialog>

#include <string>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Help > About: the program's name, version, description, legal notice,
// authors and a descriptive comment from CProgramVersion, with buttons for
// the Contact and License windows. Fixed size, stays on top.
class TFAbout : public QDialog
{
    Q_OBJECT

public:
    // fontName: the interface font; applicationFolder (not owned, must
    // outlive the box) is handed to the License window.
    TFAbout(QWidget* parent, const QString& fontName, const std::string* applicationFolder);

    QFrame* pnlAbout = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* labProductName = nullptr;
    QLabel* labProductVersion = nullptr;
    QLabel* labFileDescription = nullptr;
    QLabel* labLegalCopyright = nullptr;
    QPlainTextEdit* mmCompanyName = nullptr;
    QPlainTextEdit* mmComments = nullptr;
    QPushButton* bttnAboutOK = nullptr;
    QPushButton* bttnAboutLicense = nullptr;
    QPushButton* bttnAboutContact = nullptr;

public slots:
    void bttnAboutLicenseClick();
    void bttnAboutContactClick();

private:
    void FillFromVersion();

    QString m_fontName;
    const std::string* m_applicationFolder;
};

// The About box while its modal loop runs, else nullptr.
extern TFAbout* FAbout;

// Shows the About box modally over parent and frees it.
void ShowAbout(QWidget* parent, const QString& fontName, const std::string* applicationFolder);
