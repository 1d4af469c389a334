#pragma once

#include <QString>

class QWidget;

// How the windows tell the user something that needs an answer of OK: every
// message box of the program goes through one of these, so a test can record
// the messages instead of showing them and a batch can send them elsewhere.
class CMessageBox
{
public:
    enum class Icon { None, Error, Exclamation, Information };

    virtual ~CMessageBox() = default;

    // Shows text under caption and returns when the user has closed it.
    virtual void Show(const QString& text, const QString& caption, Icon icon) = 0;
};

// The modal application message box, over the active window.
class CModalMessageBox : public CMessageBox
{
public:
    void Show(const QString& text, const QString& caption, Icon icon) override;
};
