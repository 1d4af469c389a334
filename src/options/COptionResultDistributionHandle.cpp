/*
 * Builds the key table for section "ResultDistribution": one switch per distribution or view, and
 * one integer channel count per binned view. Each field has a key name, a form, a default and an
 * editing minimum and maximum. Every count also has a wider file range that covers the whole
 * 32-bit range. The table is built once and then shared by reference.
 */
#include "options/COptionResultDistributionHandle.h"

#include "options/COptionTable.h"

#include "platform/CIniFile.h"

#include <limits>

// The table is a function-local static, so it is built on the first call and the same object is
// returned after that. Every switch defaults to 1 except ComputeSEDistribution, which defaults to
// 0. The counts default to 200 for the depth, radial and angular views and to 50 for the spatial,
// lateral and energy views. The energy-loss and absorbed-electron entries are listed in file key
// order, not in record order.
const COptionTable<SOptionResultDistribution>& COptionResultDistributionHandle::Table()
{
    using R = SOptionResultDistribution;
    using F = EOptionForm;
    // A channel count of 0 or less switches its distribution off.
    const double least = std::numeric_limits<std::int32_t>::min();
    // The limits are the int32 extremes, held as double. A count's editing range runs from 1 to
    // most, while File(least, most) lets a file hold any 32-bit value, such as 0 or -3.
    const double most = std::numeric_limits<std::int32_t>::max();
    // clang-format off
    static const COptionTable<R> table("ResultDistribution", {
        OptionField<&R::ComputeBSEDistribution>("ComputeBSEDistribution", F::Switch, 1, 0, 1),
        OptionField<&R::NbBSEDepth>("NbBSEDepth", F::Integer, 200, 1, most).File(least, most),
        OptionField<&R::ComputeBSEDepth>("ComputeBSEDepth", F::Switch, 1, 0, 1),
        OptionField<&R::NbBSERadial>("NbBSERadial", F::Integer, 200, 1, most).File(least, most),
        OptionField<&R::ComputeBSERadial>("ComputeBSERadial", F::Switch, 1, 0, 1),
        OptionField<&R::NbBSESpatial>("NbBSESpatial", F::Integer, 50, 1, most).File(least, most),
        OptionField<&R::ComputeBSESpatial>("ComputeBSESpatial", F::Switch, 1, 0, 1),
        OptionField<&R::NbBSELateral>("NbBSELateral", F::Integer, 50, 1, most).File(least, most),
        OptionField<&R::ComputeBSELateral>("ComputeBSELateral", F::Switch, 1, 0, 1),
        OptionField<&R::NbBSEEnergy>("NbBSEEnergy", F::Integer, 50, 1, most).File(least, most),
        OptionField<&R::ComputeBSEEnergy>("ComputeBSEEnergy", F::Switch, 1, 0, 1),
        OptionField<&R::NbBSEAngular>("NbBSEAngular", F::Integer, 200, 1, most).File(least, most),
        OptionField<&R::ComputeBSEAngular>("ComputeBSEAngular", F::Switch, 1, 0, 1),
        OptionField<&R::ComputeSEDistribution>("ComputeSEDistribution", F::Switch, 0, 0, 1),
        OptionField<&R::ComputeEnergyLossDistribution>("ComputeEnergyLossDistribution", F::Switch, 1, 0, 1),
        OptionField<&R::NbEnergyLossDepth>("NbEnergyLossDepth", F::Integer, 200, 1, most).File(least, most),
        OptionField<&R::ComputeEnergyLossDepth>("ComputeEnergyLossDepth", F::Switch, 1, 0, 1),
        OptionField<&R::ComputeEnergyLossLateral>("ComputeEnergyLossLateral", F::Switch, 1, 0, 1),
        OptionField<&R::NbEnergyLossSpatial>("NbEnergyLossSpatial", F::Integer, 50, 1, most).File(least, most),
        OptionField<&R::ComputeEnergyLossSpatial>("ComputeEnergyLossSpatial", F::Switch, 1, 0, 1),
        OptionField<&R::NbEnergyLossRadial>("NbEnergyLossRadial", F::Integer, 200, 1, most).File(least, most),
        OptionField<&R::ComputeEnergyLossRadial>("ComputeEnergyLossRadial", F::Switch, 1, 0, 1),
        OptionField<&R::ComputeElectronDistribution>("ComputeElectronDistribution", F::Switch, 1, 0, 1),
        OptionField<&R::NbElectronDepth>("NbElectronDepth", F::Integer, 200, 1, most).File(least, most),
        OptionField<&R::ComputeElectronDepth>("ComputeElectronDepth", F::Switch, 1, 0, 1),
        OptionField<&R::NbElectronRadial>("NbElectronRadial", F::Integer, 200, 1, most).File(least, most),
        OptionField<&R::ComputeElectronRadial>("ComputeElectronRadial", F::Switch, 1, 0, 1),
        OptionField<&R::NbElectronSpatial>("NbElectronSpatial", F::Integer, 50, 1, most).File(least, most),
        OptionField<&R::ComputeElectronSpatial>("ComputeElectronSpatial", F::Switch, 1, 0, 1),
        OptionField<&R::NbElectronLateral>("NbElectronLateral", F::Integer, 50, 1, most).File(least, most),
        OptionField<&R::ComputeElectronLateral>("ComputeElectronLateral", F::Switch, 1, 0, 1),
    });
    // clang-format on
    return table;
}
