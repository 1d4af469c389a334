// Mott tables: the first byte picks the model, the next 416 bytes are the
// total cross-section file of copper and the rest its angle file. Whatever
// the loader takes or refuses, every total is finite or -1 and every sampled
// angle lies within [0, pi].

#include "FuzzSupport.h"

#include "electron/CElectronCrossSection.h"
#include "platform/CWarningSink.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    constexpr std::size_t kTotalBytes = 416;
    const int codes[] = {2, 3, 4};
    const std::int8_t code = static_cast<std::int8_t>(codes[data[0] % 3]);
    const std::size_t total = std::min(size - 1, kTotalBytes);
    const std::filesystem::path folder = fuzz::Scratch() / "mott";
    fuzz::WriteFile(folder / "ECSMott" / "rcu.tot", data + 1, total);
    fuzz::WriteFile(folder / "ECSMott" / "rcu.r", data + 1 + total, size - 1 - total);
    const CWarningSink::Handler previous = CWarningSink::SetWarningHandler([](const std::string&) {});
    {
        CElectronCrossSection xs(code, code, folder.string());
        for (double energy : {20.0, 150.0, 1000.0, 4321.0, 30000.0}) {
            const double sigma = xs.ComputeTotalCrossSection(energy, 29);
            fuzz::Require(std::isfinite(sigma), "a total cross section is a number");
            for (double r : {0.001, 0.0095, 0.3, 0.5, 0.9, 0.95, 0.985, 0.9999}) {
                const double angle = xs.ComputePolarAngle(energy, 29, r);
                fuzz::Require(angle >= 0.0 && angle <= 3.141592653589793, "an angle within [0, pi]");
            }
        }
    }
    CWarningSink::SetWarningHandler(previous);
    return 0;
}
