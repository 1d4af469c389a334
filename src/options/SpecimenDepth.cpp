/*
 * Holds the specimen's z bounds to the walk's frame. TopTakenAsZero is the one rounding test.
 * TakeTopAsWalked uses it to set a nearly-zero top to exactly 0. FindSpecimenDepthFault uses it to
 * tell a rounded top from a refused one, and returns the first fault with its key and its message.
 */
#include "options/SpecimenDepth.h"

#include "platform/CIniFile.h"

namespace {

std::string Nm(double value) { return CIniFile::FormatFloat(value) + " nm"; }

const char* const kFrame = "z points out of the specimen and the beam enters it at z = 0";

}  // namespace

// -5e-4 is true and -2e-3 false; 0 and NaN are false, since neither comparison holds for them.
bool TopTakenAsZero(double top) { return top < 0.0 && top >= -TopRounding_nm; }

void TakeTopAsWalked(SOptionSpecimen& specimen)
{
    // Region tops are set to 0 only when the specimen's own top is; under a top of exactly 0 they
    // stay as they are.
    if (!TopTakenAsZero(specimen.hZMaxSpecimen))
        return;
    specimen.hZMaxSpecimen = 0.0;
    for (SRegion& region : specimen.Region)
        if (TopTakenAsZero(region.hZMaxRegion))
            region.hZMaxRegion = 0.0;
}

SSpecimenDepthFault FindSpecimenDepthFault(const SOptionSpecimen& specimen)
{
    const double top = specimen.hZMaxSpecimen;
    const double bottom = specimen.hZMinSpecimen;
    // A NaN top fails top < 0 and is not reported here. A top of -1 nm is refused, and -5e-4 nm
    // passes.
    if (top < 0.0 && !TopTakenAsZero(top))
        return {"hZMaxSpecimen",
                "the specimen's top, hZMaxSpecimen = " + Nm(top) + ", lies below z = 0, where the beam enters, "
                    + "deeper than the " + Nm(TopRounding_nm) + " within which a top is taken as 0: "
                    + "every electron would start above the specimen and count as backscattered as soon as a step "
                      "ends above the top. "
                    + kFrame + ": set hZMaxSpecimen = 0."};
    // A bottom below 0 may still not lie below a top taken as 0.
    if (!(bottom >= 0.0) && !(bottom >= top))
        return {};
    // Top 0 with bottom 0 gives "not below its top". Top 50 with bottom 10 gives "not below z =
    // 0". A top of -5e-4 with a bottom of -2e-4 also gives "not below its top".
    const std::string where =
        bottom >= top ? "is not below its top, hZMaxSpecimen = " + Nm(top)
                      : "is not below z = 0, where the beam enters (its top is hZMaxSpecimen = " + Nm(top) + ")";
    return {"hZMinSpecimen", "the specimen's bottom, hZMinSpecimen = " + Nm(bottom) + ", " + where
                                 + ": every electron would leave through the bottom at its first step and count as "
                                   "transmitted. "
                                 + kFrame + ", so the bottom lies below 0: a 100 nm film has hZMinSpecimen = -100."};
}
