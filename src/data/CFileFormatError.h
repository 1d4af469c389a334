#pragma once

#include <stdexcept>
#include <string>

// A text file (a simulation file or a part of it) that cannot be read: it is
// cut short, damaged, holds a count out of range, an unknown header or a
// value that does not convert. The message names the record being read, the
// line (counted from 1) and the field or item, e.g.
//   Specimen, line 14: NbRegion -1 is outside 0 to 10000
class CFileFormatError : public std::runtime_error
{
public:
    CFileFormatError(const std::string& record, long line, const std::string& detail);

    const std::string& Record() const noexcept { return m_record; }
    long Line() const noexcept { return m_line; }
    const std::string& Detail() const noexcept { return m_detail; }

private:
    std::string m_record;
    long m_line;
    std::string m_detail;
};
