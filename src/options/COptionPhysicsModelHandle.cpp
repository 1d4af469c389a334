/*
 * Declares the keys of the physics model section. Each code has a default and a first pair of
 * limits, and File widens the limits a file may hold to kCodeMin and kCodeMax. The seed takes the
 * full 32-bit range, and the minimum energy runs from 0 up to the largest double.
 */
#include "options/COptionPhysicsModelHandle.h"

#include "options/COptionTable.h"

#include "platform/CIniFile.h"

#include <cfloat>
#include <limits>

// The table is a function-local static, built on the first call and then shared. Where the first
// limits are equal, as 0 to 0 for TypeEnergyLoss or 1 to 1 for the X-ray cross sections, they
// admit only the default.
const COptionTable<SOptionPhysicsModel>& COptionPhysicsModelHandle::Table()
{
    using F = EOptionForm;
    using R = SOptionPhysicsModel;
    // The seed's limits are the int32 extremes as doubles, so every 32-bit seed is accepted,
    // including the default -1.
    const double lowest = std::numeric_limits<std::int32_t>::min();
    const double highest = std::numeric_limits<std::int32_t>::max();
    // Every code is read by a routine that maps the codes it does not know
    // to one of its models; the minimum energy not negative.
    // clang-format off
    static const COptionTable<R> table("PhysicsModel", {
        OptionField<&R::TypeTotalCrossSection>("TypeTotalCrossSection", F::Integer, 8, 0, 8).File(kCodeMin, kCodeMax),
        OptionField<&R::TypePartialCrossSection>("TypePartialCrossSection", F::Integer, 8, 0, 8).File(kCodeMin, kCodeMax),
        OptionField<&R::TypeAtomicPotentialMott>("TypeAtomicPotentialMott", F::Integer, 2, 0, 3).File(kCodeMin, kCodeMax).As(EOptionRole::Kept, "the Physics Model dialog"),
        OptionField<&R::TypeRandomGenerator>("TypeRandomGenerator", F::Integer, 5, 3, 6).File(kCodeMin, kCodeMax),
        OptionField<&R::IdumFixed>("IdumFixed", F::Switch, 0, 0, 1),
        OptionField<&R::Idum>("Idum", F::Integer, -1, lowest, highest),
        OptionField<&R::TypeEnergyLoss>("TypeEnergyLoss", F::Integer, 0, 0, 0).File(kCodeMin, kCodeMax).As(EOptionRole::Kept, "the Physics Model dialog"),
        OptionField<&R::TypeXRayCrossSectionBremsstrahlung>("TypeXRayCrossSectionBremsstrahlung", F::Integer, 1, 1, 1).File(kCodeMin, kCodeMax),
        OptionField<&R::TypeXRayCrossSectionCharacteristic>("TypeXRayCrossSectionCharacteristic", F::Integer, 1, 1, 1).File(kCodeMin, kCodeMax),
        OptionField<&R::TypeMAC>("TypeMAC", F::Integer, 2, 0, 2).File(kCodeMin, kCodeMax),
        OptionField<&R::TypeDirectionCosines>("TypeDirectionCosines", F::Integer, 0, 0, 2).File(kCodeMin, kCodeMax),
        OptionField<&R::TypeIonisationPotential>("TypeIonisationPotential", F::Integer, 0, 0, 0).File(kCodeMin, kCodeMax).As(EOptionRole::Kept, "the Physics Model dialog"),
        OptionField<&R::MinimumElectronEnergy>("MinimumElectronEnergy", F::Number, 50.0, 0.0, DBL_MAX),
    });
    // clang-format on
    return table;
}
