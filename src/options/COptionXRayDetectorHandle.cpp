/*
 * Binds the X-ray detector record to its configuration section and converts its lengths between
 * the record's nanometres and the centimetres, millimetres and micrometres used by the file and
 * the handle's accessors. Table builds the section's rows once; COptionTable reads and writes the
 * record through them. Each file unit pairs a conversion with rounding to five decimals in the
 * outside unit. The handle's getters and setters go through the same rounding. WriteOptionFile
 * empties the section and then lets the table write it.
 */
#include "options/COptionXRayDetectorHandle.h"

#include "options/COptionTable.h"

#include "data/RoundDecimal.h"
#include "platform/CIniFile.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// The number of decimals kept in every outside unit; ComputeSolidAngle also rounds its steradians
// to this many.
constexpr int kDecimals = 5;

// Converts first and rounds after: 4e7 nm times 1e-7 gives 4 cm, rounded to 4.00000.
double Outside(double insideValue, double (*toOutside)(double))
{
    return RoundDecimal(toOutside(insideValue), kDecimals);
}

// Rounds in the outside unit before converting, so 0.123456 mm becomes 0.12346 mm and then 123460
// nm.
double Inside(double outsideValue, double (*toInside)(double))
{
    return toInside(RoundDecimal(outsideValue, kDecimals));
}

// The identity for quantities whose outside unit is the record's own (s, nm, sr), which are still
// rounded to five decimals.
double Same(double x) { return x; }

// Units of the file, each rounded to five decimals there as the dialog shows it.
using H = COptionXRayDetectorHandle;
// Each pair is one length unit's way to the file and back, both rounded in the file's unit.
double ToCentimetre(double nm) { return Outside(nm, H::ConvertNmToCm); }
double FromCentimetre(double cm) { return Inside(cm, H::ConvertCmToNm); }
double ToMillimetre(double nm) { return Outside(nm, H::ConvertNmToMm); }
double FromMillimetre(double mm) { return Inside(mm, H::ConvertMmToNm); }
double ToMicrometre(double nm) { return Outside(nm, H::ConvertNmToUm); }
double FromMicrometre(double um) { return Inside(um, H::ConvertUmToNm); }
double ToRounded(double x) { return Outside(x, Same); }
double FromRounded(double x) { return Inside(x, Same); }
// COptionTable applies toFile when writing and when comparing with the file limits, and fromFile
// when reading. NumberRead maps a parsed value equal to a converted limit back to that limit
// exactly.
constexpr SOptionUnit kCentimetre{ToCentimetre, FromCentimetre};
constexpr SOptionUnit kMillimetre{ToMillimetre, FromMillimetre};
constexpr SOptionUnit kMicrometre{ToMicrometre, FromMicrometre};
constexpr SOptionUnit kRounded{ToRounded, FromRounded};

}  // namespace

// The table is a function-local static: it is built on the first call and shared by every handle
// after that.
const COptionTable<SOptionXRayDetector>& COptionXRayDetectorHandle::Table()
{
    using F = EOptionForm;
    using D = SOptionXRayDetector;
    // DBL_MAX leaves lengths, time and solid angle with no practical upper limit.
    const double max = DBL_MAX;
    // NbChannel documents a minimum of 1, but its file range spans every int32 value.
    const double least = std::numeric_limits<std::int32_t>::min();
    const double most = std::numeric_limits<std::int32_t>::max();
    // clang-format off
    static const COptionTable<D> table("XRayDetector", {
        // The run sets the channel count from the energy and the width.
        OptionField<&D::NbChannel>("NbChannel", F::Integer, 1024, 1, most).File(least, most).As(EOptionRole::Derived, "the X-ray result handle: each run point's energy x the channels per eV of TypeeVChannel"),
        // Other codes: 10 eV channels, no window, no crystal absorption.
        OptionField<&D::TypeeVChannel>("TypeeVChannel", F::Integer, 2, 1, 4).File(kCodeMin, kCodeMax),
        OptionField<&D::TypeWindow>("TypeWindow", F::Integer, 1, 1, 3).File(kCodeMin, kCodeMax),
        OptionField<&D::TypeCrystal>("TypeCrystal", F::Integer, 2, 1, 2).File(kCodeMin, kCodeMax),
        // Lengths, time and solid angle not negative.
        OptionField<&D::DistanceDetector>("DistanceDetector", F::Number, 4e7, 0.0, max, kCentimetre),
        OptionField<&D::Time>("Time", F::Number, 100.0, 0.0, max, kRounded),
        OptionField<&D::WindowThickness>("WindowThickness", F::Number, 8000.0, 0.0, max, kMicrometre),
        OptionField<&D::CrystalThickness>("CrystalThickness", F::Number, 3e6, 0.0, max, kMillimetre),
        OptionField<&D::CrystalRadius>("CrystalRadius", F::Number, 150000.0, 0.0, max, kMillimetre),
        OptionField<&D::CarbonThickness>("CarbonThickness", F::Number, 2000.0, 0.0, max, kMicrometre),
        OptionField<&D::DeadLayerThickness>("DeadLayerThickness", F::Number, 200.0, 0.0, max, kRounded),
        OptionField<&D::GoldThickness>("GoldThickness", F::Number, 10.0, 0.0, max, kRounded),
        OptionField<&D::UserDefineSolidAngle>("UserDefineSolidAngle", F::Switch, 0, 0, 1),
        OptionField<&D::SolidAngle>("SolidAngle", F::Number, 0.0, 0.0, max, kRounded).As(EOptionRole::Derived, "the X-ray result handle: 2 pi (1 - d / sqrt(d^2 + r^2)) of DistanceDetector and CrystalRadius; read as stored with UserDefineSolidAngle = 1"),
    });
    // clang-format on
    return table;
}

// Every field is copied except Reserved, which is saved before the assignment and restored after
// it. The function returns false in every case.
bool COptionXRayDetectorHandle::CopyOption(const SOptionXRayDetector& source, SOptionXRayDetector& destination) const
{
    const double reserved = destination.Reserved;
    destination = source;
    destination.Reserved = reserved;
    return false;
}

// Computes 2π(1 − d/√(d² + r²)). With d = r this gives 2π(1 − 1/√2) ≈ 1.84030 sr.
double COptionXRayDetectorHandle::ComputeSolidAngle(double d, double r)
{
    const double s = d * d + r * r;
    double result = 0.0;
    // When d and r are both 0, s is 0 and the result stays 0 instead of dividing by zero.
    if (s > 0.0) {
        const double q = std::sqrt(s);
        if (q != 0.0)
            result = (1.0 - d / q) * 6.283185307179586;
    }
    return RoundDecimal(result, kDecimals);
}

// clang-format off
double COptionXRayDetectorHandle::GetDistanceDetector() const { return Outside(m_option.DistanceDetector, ConvertNmToCm); }
double COptionXRayDetectorHandle::GetDefaultDistanceDetector() const { return Outside(m_default.DistanceDetector, ConvertNmToCm); }
// A set followed by a get returns the rounded input: setting 1.234567 cm stores 12345700 nm, and
// the getter then gives 1.23457.
void COptionXRayDetectorHandle::SetDistanceDetector(double cm) { m_option.DistanceDetector = Inside(cm, ConvertCmToNm); }
// Time, dead layer, gold and solid angle keep the record's unit, but each get and set still rounds
// them to five decimals.
double COptionXRayDetectorHandle::GetTime() const { return Outside(m_option.Time, Same); }
double COptionXRayDetectorHandle::GetDefaultTime() const { return Outside(m_default.Time, Same); }
void COptionXRayDetectorHandle::SetTime(double s) { m_option.Time = Inside(s, Same); }
double COptionXRayDetectorHandle::GetWindowThickness() const { return Outside(m_option.WindowThickness, ConvertNmToUm); }
double COptionXRayDetectorHandle::GetDefaultWindowThickness() const { return Outside(m_default.WindowThickness, ConvertNmToUm); }
void COptionXRayDetectorHandle::SetWindowThickness(double um) { m_option.WindowThickness = Inside(um, ConvertUmToNm); }
double COptionXRayDetectorHandle::GetCrystalThickness() const { return Outside(m_option.CrystalThickness, ConvertNmToMm); }
double COptionXRayDetectorHandle::GetDefaultCrystalThickness() const { return Outside(m_default.CrystalThickness, ConvertNmToMm); }
void COptionXRayDetectorHandle::SetCrystalThickness(double mm) { m_option.CrystalThickness = Inside(mm, ConvertMmToNm); }
double COptionXRayDetectorHandle::GetCrystalRadius() const { return Outside(m_option.CrystalRadius, ConvertNmToMm); }
double COptionXRayDetectorHandle::GetDefaultCrystalRadius() const { return Outside(m_default.CrystalRadius, ConvertNmToMm); }
void COptionXRayDetectorHandle::SetCrystalRadius(double mm) { m_option.CrystalRadius = Inside(mm, ConvertMmToNm); }
double COptionXRayDetectorHandle::GetCarbonThickness() const { return Outside(m_option.CarbonThickness, ConvertNmToUm); }
double COptionXRayDetectorHandle::GetDefaultCarbonThickness() const { return Outside(m_default.CarbonThickness, ConvertNmToUm); }
void COptionXRayDetectorHandle::SetCarbonThickness(double um) { m_option.CarbonThickness = Inside(um, ConvertUmToNm); }
double COptionXRayDetectorHandle::GetDeadLayerThickness() const { return Outside(m_option.DeadLayerThickness, Same); }
double COptionXRayDetectorHandle::GetDefaultDeadLayerThickness() const { return Outside(m_default.DeadLayerThickness, Same); }
void COptionXRayDetectorHandle::SetDeadLayerThickness(double nm) { m_option.DeadLayerThickness = Inside(nm, Same); }
double COptionXRayDetectorHandle::GetGoldThickness() const { return Outside(m_option.GoldThickness, Same); }
double COptionXRayDetectorHandle::GetDefaultGoldThickness() const { return Outside(m_default.GoldThickness, Same); }
void COptionXRayDetectorHandle::SetGoldThickness(double nm) { m_option.GoldThickness = Inside(nm, Same); }
double COptionXRayDetectorHandle::GetSolidAngle() const { return Outside(m_option.SolidAngle, Same); }
double COptionXRayDetectorHandle::GetDefaultSolidAngle() const { return Outside(m_default.SolidAngle, Same); }
// Stores the value as given after rounding. The table marks SolidAngle as Derived and reads it as
// stored only when UserDefineSolidAngle is 1.
void COptionXRayDetectorHandle::SetSolidAngle(double sr) { m_option.SolidAngle = Inside(sr, Same); }
// clang-format on

void COptionXRayDetectorHandle::WriteOptionFile(CIniFile& ini) const
{
    // Keys that are not the handle's own do not survive in this section.
    ini.RemoveSection(Table().Section());
    // Called after RemoveSection, so the section holds exactly the table's keys, in the table's
    // order.
    Table().Write(ini, m_option);
}
