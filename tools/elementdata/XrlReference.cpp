/*
 * Wraps the xraylib look-ups the element-data generator needs. Each public function maps its shell
 * or line enumerator to xraylib's constant through ShellCode or LineCode, then calls the library
 * through ValueOrZero, which frees any reported error and answers 0 instead. Edge and line
 * energies come back from xraylib in keV and are multiplied by 1000 to give eV. XrlVersion joins
 * the library's compile-time version macros.
 */
#include "XrlReference.h"

#include <xraylib.h>

namespace {

// Calls an xraylib look-up; a reported error (no data) answers 0.
template <typename Function, typename... Arguments>
double ValueOrZero(Function function, Arguments... arguments)
{
    xrl_error* error = nullptr;
    // The error slot always goes last, after the forwarded arguments, as xraylib's functions take
    // it.
    const double value = function(arguments..., &error);
    if (error != nullptr) {
        xrl_error_free(error);
        return 0.0;
    }
    return value;
}

int ShellCode(XrlShell shell)
{
    switch (shell) {
    case XrlShell::K: return K_SHELL;
    case XrlShell::L2: return L2_SHELL;
    case XrlShell::L3: return L3_SHELL;
    case XrlShell::M5: return M5_SHELL;
    }
    return K_SHELL;
}

int LineCode(XrlLine line)
{
    switch (line) {
    case XrlLine::Ka1: return KA1_LINE;
    case XrlLine::Ka2: return KA2_LINE;
    case XrlLine::Kb1: return KB1_LINE;
    case XrlLine::Kb2: return KB2_LINE;
    case XrlLine::La1: return LA1_LINE;
    case XrlLine::Lb1: return LB1_LINE;
    case XrlLine::Lb2: return LB2_LINE;
    case XrlLine::Lg1: return LG1_LINE;
    case XrlLine::Ma1: return MA1_LINE;
    // Count is not a line, so it and any value outside the enumerators fall through to KA1_LINE.
    case XrlLine::Count: break;
    }
    return KA1_LINE;
}

}  // namespace

double XrlElementDensity(int z) { return ValueOrZero(ElementDensity, z); }

double XrlAtomicWeight(int z) { return ValueOrZero(AtomicWeight, z); }

double XrlEdgeEnergy(int z, XrlShell shell) { return 1000.0 * ValueOrZero(EdgeEnergy, z, ShellCode(shell)); }

double XrlLineEnergy(int z, XrlLine line) { return 1000.0 * ValueOrZero(LineEnergy, z, LineCode(line)); }

std::string XrlVersion()
{
    return std::to_string(XRAYLIB_MAJOR) + "." + std::to_string(XRAYLIB_MINOR) + "." + std::to_string(XRAYLIB_MICRO);
}
