#pragma once

#include "options/SReadWarning.h"
#include "options/SSettingKey.h"

#include <iosfwd>
#include <string>
#include <vector>

// The name of a configuration: the base name of the configuration file it
// came from ("default" for the default configuration) and whether that is
// the default name. Run labels, the result tree and result-folder names use
// it; a configuration with the default name gets its result folders named
// from its first region's elements, energy and electron count instead.
struct OptionsGeneral {
    std::string FileName = "Default";
    bool m_isDefaultName = true;
    // The configuration or simulation file the options were last read from
    // or written to, as its path was given, for messages that name it; empty
    // for options made in the program. Not stored in any file.
    std::string m_sourceFile;
    // Whether the options came through a simulation file, whose numbers
    // keep six significant digits (read from one, and not read anew from a
    // configuration file since): their step counts are checked against the
    // values such a file may have rounded. Not stored in any file.
    bool m_throughSimulationFile = false;
    // What reading a configuration file warned about (a switch written 0.5,
    // an atomic density computed from the composition), each line without
    // the file's name, with the setting it is about: the run names it as it
    // names the file in its other warnings and keeps the lines in the
    // warnings of each of its run points, as long as that setting keeps
    // the value it was read with. Not stored in any file.
    std::vector<SReadWarning> m_readWarnings;
    // The keys that the configuration file read did not hold, sorted
    // (ReadConfigurationFile): those of the sections of the simulation, the
    // specimen, each region and the physics model, the keys the run
    // derives of each region's elements, and those that name an element
    // (Z_2, Symbol_2, Name_2), which the reader takes from one another. While
    // such a value is the reader's default (FilledByReader), the checks
    // quote no value of it: one the run derives (IncidentEnergy,
    // AngleThetaDetector, MeanZ, AtomicFraction_2, ...) they name nowhere,
    // and the program writes it as the run derives it; another they name as
    // missing (a Z_n of the list is never quoted as the file's). Empty for
    // options that did not come from a configuration file. Not stored in
    // any file.
    std::vector<SSettingKey> m_keysNotInFile;

    // Sets the name and the default-name flag; returns the flag given.
    bool SetFileName(const std::string& name, bool isDefaultName)
    {
        if (&name != &FileName)
            FileName = name;
        m_isDefaultName = isDefaultName;
        return isDefaultName;
    }

    std::string GetFileName() const { return FileName; }

    bool IsDefaultFileName() const { return m_isDefaultName; }
};

// Text form in the simulation file: "[General]" and the name (a name of 256
// characters or more is written empty). The reader clears the default-name
// flag; it throws CFileFormatError on a damaged or truncated file and then
// leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const OptionsGeneral& record);
std::istream& operator>>(std::istream& is, OptionsGeneral& record);
