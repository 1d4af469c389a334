#pragma once

#include "options/SApplicationDataAndOption.h"

#include <string>

// Sets up the program's folder set once at start-up: the application folder
// is the current directory; the folders "Configuration", "Result",
// "Tabulated" and "Help" below it are created when missing. Every path ends
// with '/'. Nothing is reported: a folder that cannot be created still gets
// its path, and a failure of the whole set-up leaves five empty paths.
class CApplicationDataAndOptionHandle
{
public:
    // Does all of the work and copies the five folder paths into the record
    // (its section and key names are left alone).
    explicit CApplicationDataAndOptionHandle(SApplicationDataAndOption& record);

    // Application folder := current directory + '/'.
    void InitApplicationPath();
    // Application folder + name, created when missing, + '/'.
    std::string MakeFolder(const std::string& name);
    // Creates the folder and every missing parent; false on failure.
    static bool CreateFolder(const std::string& path);

private:
    std::string m_applicationFolder;
    std::string m_configurationFolder;
    std::string m_resultFolder;
    std::string m_tabulatedFolder;
    std::string m_helpFolder;
    std::string m_configurationName = "Configuration";
    std::string m_resultName = "Result";
    std::string m_tabulatedName = "Tabulated";
    std::string m_helpName = "Help";
};
