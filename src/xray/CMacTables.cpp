/*
 * Returns the cached read of a table file, reading it through CMAC::ReadTable only on a path's
 * first request.
 */
#include "xray/CMacTables.h"

#include "xray/CMAC.h"

const CMacTables::SRead& CMacTables::Table(const std::string& path, int Z)
{
    const auto found = m_read.find(path);
    if (found != m_read.end())
        return found->second;
    return m_read.emplace(path, CMAC::ReadTable(path, Z)).first->second;
}
