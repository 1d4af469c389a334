#include "options/SElement.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>

namespace {
// The element data tables cover these atomic numbers.
constexpr std::int32_t kMinAtomicNumber = 1;
constexpr std::int32_t kMaxAtomicNumber = 96;
}  // namespace

// No header: the region writer puts the label line before it.
std::ostream& operator<<(std::ostream& os, const SElement& r)
{
    WriteText(os, r.Symbol, MaxElementTextLength);
    WriteText(os, r.Name, MaxElementTextLength);
    WriteInt32(os, r.Z);
    WriteDouble(os, r.WeightFraction);
    WriteDouble(os, r.AtomicFraction);
    WriteDouble(os, r.Density);
    WriteDouble(os, r.AtomicDensity);
    WriteDouble(os, r.AtomicMass);
    WriteDouble(os, r.FermiEnergy);
    WriteDouble(os, r.kFermi);
    WriteDouble(os, r.PlasmonEnergy);
    WriteDouble(os, r.J);
    WriteDouble(os, r.K);
    return os;
}

std::istream& operator>>(std::istream& is, SElement& record)
{
    CTextStreamReader in(is, "Element", CTextStreamReader::ELayout::Nested);
    SElement r;
    r.Symbol = in.ReadText("Symbol");
    r.Name = in.ReadText("Name");
    r.Z = in.ReadInt32InRange("Z", kMinAtomicNumber, kMaxAtomicNumber);
    r.WeightFraction = in.ReadDouble("WeightFraction");
    r.AtomicFraction = in.ReadDouble("AtomicFraction");
    r.Density = in.ReadDouble("Density");
    r.AtomicDensity = in.ReadDouble("AtomicDensity");
    r.AtomicMass = in.ReadDouble("AtomicMass");
    r.FermiEnergy = in.ReadDouble("FermiEnergy");
    r.kFermi = in.ReadDouble("kFermi");
    r.PlasmonEnergy = in.ReadDouble("PlasmonEnergy");
    r.J = in.ReadDouble("J");
    r.K = in.ReadDouble("K");
    record = std::move(r);
    return is;
}
