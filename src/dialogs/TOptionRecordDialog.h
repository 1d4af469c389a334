#pragma once

#include "dialogs/CFieldErrors.h"
#include "dialogs/COptionDialog.h"
#include "options/OptionFileLimits.h"

#include <string_view>

// A frame dialog on one record and one option handle, the working copy.
template <class THandle, class TRecord>
class TOptionRecordDialog : public COptionDialog
{
protected:
    TOptionRecordDialog(const QString& caption, TRecord* option, std::string applicationFolder, bool wizard,
                        Status* status, QWidget* parent)
        : COptionDialog(caption, std::move(applicationFolder), wizard, status, parent), m_option(option)
    {
    }

    // The control of a key of the handle's section and the field's name in
    // the dialog's messages; no control by default.
    struct SField {
        QWidget* control;
        QString name;
    };
    virtual SField FieldOfKey(std::string_view key) const { return {nullptr, QString::fromUtf8(key)}; }
    // The field of key in a dialog's list of keys and fields.
    template <std::size_t N>
    SField FieldIn(const std::pair<const char*, SField> (&fields)[N], std::string_view key) const
    {
        for (const auto& [name, field] : fields)
            if (key == name)
                return field;
        return TOptionRecordDialog::FieldOfKey(key);
    }

    // What the record asks for, with the records the dialog goes with, beyond
    // what a run point lays out (the checks of OptionFileLimits.h that the
    // reader and run start make too); nothing by default.
    virtual SOutsideRunBounds FindOutsideRunBounds(const TRecord&) const { return {}; }

    // One check for every dialog: the handle's table says what a file may
    // hold, then the fields taken together what a run point lays out.
    bool RefuseOutsideFileLimits() override
    {
        TRecord record = *m_option;
        m_handle.GetOption(record);
        if (const auto* f = THandle::Table().FirstOutOfFileLimits(record)) {
            const SField field = FieldOfKey(f->key);
            CFieldErrors("Conversion Error")
                .FailOutside(field.control, field.name, f->unit.toFile(f->fileMinimum),
                             f->unit.toFile(f->fileMaximum));
            return true;
        }
        const SOutsideRunBounds outside = FindOutsideRunBounds(record);
        if (!outside)
            return false;
        const SField field = FieldOfKey(outside.m_key);
        CFieldErrors("Conversion Error")
            .Fail(field.control,
                  "Error in the field " + field.name + "\n" + QString::fromStdString(outside.m_problem));
        return true;
    }

    // The handles answer false when done; the dialog protocol, true.
    bool CopyRecordIn() override { return !m_handle.SetOption(*m_option); }
    bool CopyRecordOut() override { return !m_handle.GetOption(*m_option); }
    bool ResetToDefault() override { return !m_handle.ResetToDefault(); }
    bool WriteDefaultFile(const std::string& path) override { return !m_handle.WriteOptionFile(path); }
    bool ReadDefaultFile(const std::string& path) override
    {
        const THandle before = m_handle;
        try {
            return !m_handle.ReadOptionFile(path);
        } catch (...) {
            m_handle = before;
            throw;
        }
    }

    THandle m_handle;
    TRecord* m_option;
};
