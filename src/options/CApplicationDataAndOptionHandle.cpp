#include "options/CApplicationDataAndOptionHandle.h"

#include <filesystem>
#include <system_error>

CApplicationDataAndOptionHandle::CApplicationDataAndOptionHandle(SApplicationDataAndOption& record)
{
    try {
        InitApplicationPath();
        m_configurationFolder = MakeFolder(m_configurationName);
        m_resultFolder = MakeFolder(m_resultName);
        m_tabulatedFolder = MakeFolder(m_tabulatedName);
        m_helpFolder = MakeFolder(m_helpName);
    } catch (...) {
        m_applicationFolder.clear();
        m_configurationFolder.clear();
        m_resultFolder.clear();
        m_tabulatedFolder.clear();
        m_helpFolder.clear();
    }
    record.m_applicationFolder = m_applicationFolder;
    record.m_configurationFolder = m_configurationFolder;
    record.m_resultFolder = m_resultFolder;
    record.m_tabulatedFolder = m_tabulatedFolder;
    record.m_helpFolder = m_helpFolder;
}

void CApplicationDataAndOptionHandle::InitApplicationPath()
{
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    if (!ec)
        m_applicationFolder = current.string();
    m_applicationFolder += "/";
}

std::string CApplicationDataAndOptionHandle::MakeFolder(const std::string& name)
{
    const std::string path = m_applicationFolder + name;
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec))
        CreateFolder(path);
    return path + "/";
}

bool CApplicationDataAndOptionHandle::CreateFolder(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec;
}
