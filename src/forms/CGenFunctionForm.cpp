#include "forms/CGenFunctionForm.h"

#include "data/RoundDecimal.h"
#include "platform/PrintableText.h"

namespace {

bool IsDigit(signed char c) { return c >= '0' && c <= '9'; }
bool IsLetter(signed char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsKeptControl(signed char c) { return c == 8 || c == 17; }
bool IsSign(signed char c) { return c == '+' || c == '-'; }

bool IsRealKey(signed char c)
{
    return IsKeptControl(c) || IsSign(c) || IsDigit(c) || c == '.' || c == ',' || c == 'E' || c == 'e';
}
bool IsLetterKey(signed char c) { return IsKeptControl(c) || IsLetter(c); }

void Keep(char& key, bool (*accepts)(signed char))
{
    if (!accepts(static_cast<signed char>(key)))
        key = 0;
}

CModalMessageBox& ModalMessageBox()
{
    static CModalMessageBox box;
    return box;
}

// A message with the control characters of the names in it escaped.
QString Printable(const QString& text) { return QString::fromStdString(PrintableText(text.toStdString())); }

}  // namespace

double CGenFunctionForm::RoundDecimal(double value, int decimals) { return ::RoundDecimal(value, decimals); }

void CGenFunctionForm::KeyPressReal(char& key) { Keep(key, IsRealKey); }
void CGenFunctionForm::KeyPressLetter(char& key) { Keep(key, IsLetterKey); }

void CGenFunctionForm::ShowError(const QString& text, const QString& caption) const
{
    ShowMessage(text, caption, CMessageBox::Icon::Error);
}

void CGenFunctionForm::ShowMessage(const QString& text, const QString& caption, CMessageBox::Icon icon) const
{
    CMessageBox* box = m_messageBox != nullptr ? m_messageBox : &ModalMessageBox();
    box->Show(Printable(text), caption, icon);
}

bool CGenFunctionForm::Ask(const QString& text, const QString& caption, const QString& goOn) const
{
    CMessageBox* box = m_messageBox != nullptr ? m_messageBox : &ModalMessageBox();
    return box->Ask(Printable(text), caption, goOn);
}

bool CGenFunctionForm::AskAfterList(const QStringList& points, const QString& question, const QString& caption,
                                    const QString& goOn) const
{
    CMessageBox* box = m_messageBox != nullptr ? m_messageBox : &ModalMessageBox();
    return box->AskAfterList(points, question, caption, goOn);
}

CMessageBox* CGenFunctionForm::SetMessageBox(CMessageBox* messageBox)
{
    CMessageBox* previous = m_messageBox;
    m_messageBox = messageBox;
    return previous;
}

CGenFunctionForm& GenFunctionForm()
{
    static CGenFunctionForm instance;
    return instance;
}
