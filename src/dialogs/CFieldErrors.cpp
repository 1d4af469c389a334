#include "dialogs/CFieldErrors.h"

#include "app/CGenFunctionForm.h"
#include "dialogs/CLocaleNumber.h"

#include <QLineEdit>

void CFieldErrors::Fail(QWidget* control, const QString& message)
{
    GenFunctionForm().ShowError(message, m_caption);
    control->setFocus();
    m_last = control;
}

bool CFieldErrors::ReadReal(QLineEdit* edit, double& value, const QString& message)
{
    if (CLocaleNumber::ToReal(edit->text(), value))
        return true;
    Fail(edit, message);
    return false;
}

bool CFieldErrors::ReadInt32(QLineEdit* edit, std::int32_t& value, const QString& message)
{
    if (CLocaleNumber::ToInt32(edit->text(), value))
        return true;
    Fail(edit, message);
    return false;
}

bool CFieldErrors::Finish() const
{
    if (m_last != nullptr)
        m_last->setFocus();
    return m_last != nullptr;
}
