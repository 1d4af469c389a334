#pragma once

#include "forms/CMessageBox.h"

#include <QString>

#include <vector>

// Records the messages the dialogs show instead of showing them; installed for
// its lifetime, the previous message box restored afterwards.
class CMessageRecorder : public CMessageBox
{
public:
    struct SMessage {
        QString text;
        QString caption;
        Icon icon;
    };

    CMessageRecorder();
    ~CMessageRecorder() override;

    void Show(const QString& text, const QString& caption, Icon icon) override;

    std::vector<SMessage> m_messages;

private:
    CMessageBox* m_previous;
};
