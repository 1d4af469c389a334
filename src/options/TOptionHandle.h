#pragma once

#include "options/COptionTable.h"
#include "platform/CIniFile.h"

#include <string>
#include <vector>

// The frame of an option handle driven by its table: the value copy (the
// record being edited) with the default, minimum and maximum copies the
// table fills, whole-record copy in and out, reset to the default, and the
// reading and writing of the handle's section. Every operation returns false
// on success; errors of the file layer pass as exceptions.
//
// A handle derives from TOptionHandle<Handle, Record> and gives a static
// Table(). It may declare its own CopyOption (fields it leaves alone) or
// WriteOptionFile(CIniFile&) (a section erased first): the frame calls the
// handle's, so reset, copy in and out and the path forms follow them.
template <class Handle, class Record>
class TOptionHandle
{
public:
    bool CopyOption(const Record& source, Record& destination) const
    {
        destination = source;
        return false;
    }
    bool ResetToDefault() { return Self().CopyOption(m_default, m_option); }
    bool SetOption(const Record& option) { return Self().CopyOption(option, m_option); }
    bool GetOption(Record& option) const { return Self().CopyOption(m_option, option); }

    // A value that cannot be read or lies outside what a file may hold
    // raises COptionFileError naming the file, section and key.
    bool ReadOptionFile(const std::string& path)
    {
        const CIniFile ini(path);
        Self().ReadOptionFile(ini);
        return false;
    }
    // The numbers that may mean another number than they read as
    // (COptionFileReader) go to readOtherwise, when given.
    void ReadOptionFile(const CIniFile& ini, std::vector<SReadWarning>* readOtherwise = nullptr)
    {
        Handle::Table().Read(ini, m_option, readOtherwise);
    }
    bool WriteOptionFile(const std::string& path) const
    {
        CIniFile ini(path);
        Self().WriteOptionFile(ini);
        ini.UpdateFile();
        return false;
    }
    void WriteOptionFile(CIniFile& ini) const { Handle::Table().Write(ini, m_option); }

protected:
    TOptionHandle()
    {
        Handle::Table().FillDefaults(m_default);
        Handle::Table().FillLimits(m_minimum, m_maximum);
    }

    Record m_option;
    Record m_default;
    Record m_minimum;
    Record m_maximum;

private:
    Handle& Self() { return static_cast<Handle&>(*this); }
    const Handle& Self() const { return static_cast<const Handle&>(*this); }
};
