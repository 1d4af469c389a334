#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The project's web address as a link: any mouse button released over it
// opens it in the system's browser; the pointer over it underlines it.
class TFContact : public QDialog
{
    Q_OBJECT

public:
    TFContact(QWidget* parent, const QString& fontName);

    // The project's web address the link shows and opens.
    static const char* const Address;

    QLabel* labURLContact = nullptr;
    QPushButton* bttnContactClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The Contact window while its modal loop runs, else nullptr.
extern TFContact* FContact;
