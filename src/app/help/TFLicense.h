#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

// The licence text from "Help/License.txt" below the application folder,
// read each time the window is shown. Sizeable down to 428 × 500; the text
// follows the window's edges and Close stays centred at the bottom; Escape
// closes.
class TFLicense : public QDialog
{
    Q_OBJECT

public:
    // applicationFolder ends in "/"; not owned, must outlive the window.
    TFLicense(QWidget* parent, const QString& fontName, const std::string* applicationFolder);

    QPlainTextEdit* mmLicense = nullptr;
    QPushButton* bttnLicenseClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    const std::string* m_applicationFolder;
};

// The License window while its modal loop runs, else nullptr.
extern TFLicense* FLicense;
