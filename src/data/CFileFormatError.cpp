/*
 * Builds the message as "record, line N: detail" and keeps the three parts for separate access.
 */
#include "data/CFileFormatError.h"

CFileFormatError::CFileFormatError(const std::string& record, long line, const std::string& detail)
    : std::runtime_error(record + ", line " + std::to_string(line) + ": " + detail),
      m_record(record),
      m_line(line),
      m_detail(detail)
{
}
