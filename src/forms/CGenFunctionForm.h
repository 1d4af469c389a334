#pragma once

#include "forms/CMessageBox.h"

#include <QString>

// The small helpers every window shares: rounding for display, the key
// filters of the fields that still filter what is typed, and the error
// message box.
//
// The key filters look at a typed character as a signed 8-bit character and
// set every character outside their set to 0, which makes the control ignore
// the keystroke; characters above 127 never pass. Enter (13) passes none of
// them: a control that reacts to Enter tests for it before filtering. The
// option dialogs' number fields take every character and refuse on Ok what
// does not convert; the Manual Scale dialog's two dimensions still filter.
//
//   real:    backspace (8), 17, '+', '-', '0'-'9', '.', ',', 'E', 'e'
//            (the Manual Scale dialog's dimensions)
//   letter:  backspace (8), 17, 'A'-'Z', 'a'-'z' (element symbols and names)
class CGenFunctionForm
{
public:
    static double RoundDecimal(double value, int decimals);

    static void KeyPressReal(char& key);
    static void KeyPressLetter(char& key);

    // The error box: text under caption, the error icon and OK. Goes through
    // the installed message box (the modal application box by default).
    void ShowError(const QString& text, const QString& caption) const;

    // Any message through the installed message box. Here and in Ask, the
    // control characters of the names a message holds are shown escaped
    // (PrintableText).
    void ShowMessage(const QString& text, const QString& caption, CMessageBox::Icon icon) const;

    // A question through the installed message box (CMessageBox::Ask).
    bool Ask(const QString& text, const QString& caption, const QString& goOn) const;
    // A question after a list of points (CMessageBox::AskAfterList).
    bool AskAfterList(const QStringList& points, const QString& question, const QString& caption,
                      const QString& goOn) const;

    // Installs the message box every ShowError goes through and returns the
    // previous one; nullptr restores the modal application box. Called on the
    // GUI thread only.
    CMessageBox* SetMessageBox(CMessageBox* messageBox);

private:
    CMessageBox* m_messageBox = nullptr;
};

// The one instance the windows and dialogs share.
CGenFunctionForm& GenFunctionForm();
