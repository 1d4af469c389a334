// Configuration files: any bytes are either refused with a message naming
// the file, or taken; a configuration taken is written back and reads back
// as the same values, without a warning of a value read otherwise than
// written (what the program writes reads as written).

#include "FuzzSupport.h"

#include "options/ConfigurationFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = (fuzz::Scratch() / "configuration.kvc").string();
    const std::string copy = (fuzz::Scratch() / "copy.kvc").string();
    fuzz::WriteFile(path, data, size);
    SOption option = MakeOptions(1);
    const SApplicationDataAndOption folders;
    const SConfigurationFileStatus read = ReadConfigurationFile(path, option, 0, folders);
    if (read.m_error) {
        fuzz::Require(read.m_message.find(path) != std::string::npos, "a refusal names the file");
        return 0;
    }
    std::filesystem::remove(copy);
    fuzz::Require(!WriteConfigurationFile(copy, option, 0).m_error, "a configuration taken is written");
    SOption back = MakeOptions(1);
    const SConfigurationFileStatus again = ReadConfigurationFile(copy, back, 0, folders);
    fuzz::Require(!again.m_error, "a configuration written reads back");
    fuzz::Require(back.m_simulation[0].NbElectron == option.m_simulation[0].NbElectron
                      && back.m_specimen[0].NbRegion == option.m_specimen[0].NbRegion
                      && back.m_advanced[0].NbFilm.m_value == option.m_advanced[0].NbFilm.m_value,
                  "a configuration reads back as written");
    fuzz::Require(back.m_general[0].m_readWarnings.empty(), "a configuration written reads without a warning");
    return 0;
}
