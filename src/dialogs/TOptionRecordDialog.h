#pragma once

#include "dialogs/COptionDialog.h"

// A frame dialog on one record and one option handle, the working copy.
template <class THandle, class TRecord>
class TOptionRecordDialog : public COptionDialog
{
protected:
    TOptionRecordDialog(const QString& caption, TRecord* option, std::string applicationFolder,
                        bool wizard, char* status, QWidget* parent)
        : COptionDialog(caption, std::move(applicationFolder), wizard, status, parent), m_option(option)
    {
    }

    bool CopyRecordIn() override { return m_handle.SetOption(*m_option); }
    bool CopyRecordOut() override { return m_handle.GetOption(*m_option); }
    bool ResetToDefault() override { return m_handle.ResetToDefault(); }
    bool WriteDefaultFile(const std::string& path) override { return m_handle.WriteOptionFile(path); }
    bool ReadDefaultFile(const std::string& path) override
    {
        const THandle before = m_handle;
        try {
            return m_handle.ReadOptionFile(path);
        } catch (...) {
            m_handle = before;
            throw;
        }
    }

    THandle m_handle;
    TRecord* m_option;
};
