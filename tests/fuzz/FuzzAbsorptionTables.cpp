// Mass absorption tables: any bytes as the copper table; the coefficient
// is a number that is not negative, from the table or the fallback model.

#include "FuzzSupport.h"

#include "xray/CMAC.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path folder = fuzz::Scratch() / "mac";
    fuzz::WriteFile(folder / "MACText" / "cu.dat", data, size);
    CMAC mac(2, folder.string());
    for (double energy : {10.0, 277.0, 930.0, 8040.0, 8979.0, 20000.0, 1e6}) {
        const double value = mac.ComputeMAC(energy, 29);
        fuzz::Require(std::isfinite(value) && value >= 0.0, "a coefficient is a number not below 0");
    }
    return 0;
}
