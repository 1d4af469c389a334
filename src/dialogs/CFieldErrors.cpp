/*
 * Collects the failures of a dialog's field reading: Fail shows the message in an error box with
 * the dialog's caption and moves the focus to the failed control, remembering it. ReadReal and
 * ReadInt32 wrap the locale conversions and call Fail when a text does not convert. AllRead,
 * called once all fields were read, puts the focus back on the last failure.
 */
#include "dialogs/CFieldErrors.h"

#include "dialogs/CLocaleNumber.h"
#include "forms/CGenFunctionForm.h"

#include <QLineEdit>

#include <limits>

void CFieldErrors::Fail(QWidget* control, const QString& message)
{
    GenFunctionForm().ShowError(message, m_caption);
    // A failure without a control shows its message but is not recorded, so AllRead can still
    // return true after it.
    if (control == nullptr)
        return;
    control->setFocus();
    m_last = control;
}

void CFieldErrors::FailOutside(QWidget* control, const QString& field, double lowest, double highest)
{
    // The widest limits say nothing worth reading.
    const bool anyLow = lowest <= std::numeric_limits<std::int32_t>::min();
    const bool anyHigh = highest >= std::numeric_limits<std::int32_t>::max();
    const QString low = CLocaleNumber::FromReal(lowest);
    const QString high = CLocaleNumber::FromReal(highest);
    // For example, lowest at the 32-bit minimum and highest 100 gives "Try a value of at most
    // 100."; limits of 0 and 1 give "a value from 0 to 1".
    const QString range = anyHigh  ? (anyLow ? QString("a finite number") : "a value of at least " + low)
                          : anyLow ? "a value of at most " + high
                                   : "a value from " + low + " to " + high;
    Fail(control, "Error in the field " + field + "\nTry " + range + ".");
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

bool CFieldErrors::AllRead() const
{
    if (m_last != nullptr)
        m_last->setFocus();
    return m_last == nullptr;
}
