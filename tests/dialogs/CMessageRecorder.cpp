/*
 * Installs itself as the form's message box on construction and puts back the previous box on
 * destruction, appending each shown message to m_messages instead of displaying it.
 */
#include "CMessageRecorder.h"

#include "forms/CGenFunctionForm.h"

CMessageRecorder::CMessageRecorder() : m_previous(GenFunctionForm().SetMessageBox(this)) {}

CMessageRecorder::~CMessageRecorder() { GenFunctionForm().SetMessageBox(m_previous); }

void CMessageRecorder::Show(const QString& text, const QString& caption, Icon icon)
{
    m_messages.push_back({text, caption, icon});
}
