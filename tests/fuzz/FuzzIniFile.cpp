// The INI layer: any bytes load; reads of every kind answer; a write and a
// save give a file that loads back with the written values.

#include "FuzzSupport.h"

#include "platform/CIniFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = fuzz::Scratch() / "ini.kvc";
    fuzz::WriteFile(path, data, size);
    try {
        CIniFile ini(path.string());
        const std::string text(reinterpret_cast<const char*>(data), size);
        const std::string section = text.substr(0, std::min<std::size_t>(size, 12));
        (void)ini.ReadString(section, "Key", "");
        (void)ini.ReadInteger("OptionSimulation", "NbElectron", 1);
        (void)ini.ReadFloat("OptionSimulation", "IncidentEnergy", 1.0);
        (void)ini.ReadBool(section, section, false);
        ini.WriteFloat("OptionSimulation", "IncidentEnergy", 12.5);
        ini.WriteString(section, "Label", text.substr(0, 40));
        ini.RemoveSection("PhysicsModel");
        ini.UpdateFile();
        const CIniFile back(path.string());
        fuzz::Require(back.ReadFloat("OptionSimulation", "IncidentEnergy", 0.0) == 12.5,
                      "a written float reads back");
        fuzz::Require(!back.SectionExists("PhysicsModel"), "a removed section stays removed");
    } catch (const CIniFileError&) {
    }
    return 0;
}
