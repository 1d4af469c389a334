#include "options/COptionAdvancedHandle.h"

#include "options/COptionTable.h"
#include "platform/CIniFile.h"

#include <cfloat>
#include <limits>

const COptionTable<SOptionAdvanced>& COptionAdvancedHandle::Table()
{
    using F = EOptionForm;
    const double maxCount = std::numeric_limits<std::int32_t>::max();
    using A = SOptionAdvanced;
    // clang-format off
    static const COptionTable<A> table("OptionAdvanced", {
        OptionField<&A::ThrowWarning, &SOptionBool::m_value>("ThrowWarning", F::Switch, 1, 0, 1),
        // No depth bin gives no phi-rho-z curve and no energy window no
        // bremsstrahlung; a negative count is no count.
        OptionField<&A::NbFilm, &SOptionInt::m_value>("NbFilm", F::Integer, 100, 1, maxCount).File(0, maxCount),
        OptionField<&A::NbWindow, &SOptionInt::m_value>("NbWindow", F::Integer, 50, 1, maxCount).File(0, maxCount),
        // A factor scales photon counts: a negative one is no count.
        OptionField<&A::FactorB>("FactorB", F::Number, 1.0, 0.0, DBL_MAX),
        OptionField<&A::FactorK>("FactorK", F::Number, 1.0, 0.0, DBL_MAX),
        OptionField<&A::FactorL>("FactorL", F::Number, 1.0, 0.0, DBL_MAX),
        OptionField<&A::FactorM>("FactorM", F::Number, 1.0, 0.0, DBL_MAX),
    });
    // clang-format on
    return table;
}
