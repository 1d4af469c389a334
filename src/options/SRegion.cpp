#include "options/SRegion.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {
// Far more than a region can hold (atomic numbers 1 to 96); a larger count
// is a damaged file.
constexpr std::int32_t kMaxElements = 1000;
}  // namespace

// No header: the specimen writer puts the label line before it. The count
// written is the number of elements that follow, also for a record whose
// NbElement disagrees with its list.
std::ostream& operator<<(std::ostream& os, const SRegion& r)
{
    const auto count = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(r.NbElement, 0, static_cast<std::int64_t>(r.Element.size())));
    WriteDouble(os, r.hXMinRegion);
    WriteDouble(os, r.hXMaxRegion);
    WriteDouble(os, r.hYMinRegion);
    WriteDouble(os, r.hYMaxRegion);
    WriteDouble(os, r.hZMinRegion);
    WriteDouble(os, r.hZMaxRegion);
    WriteDouble(os, r.Reserved1);
    WriteDouble(os, r.Reserved2);
    WriteText(os, r.Label, MaxRegionLabelLength);
    WriteInt32(os, r.Indice);
    WriteUnsigned(os, count);
    WriteDouble(os, r.TotalWeightFraction);
    WriteDouble(os, r.TotalAtomicFraction);
    WriteDouble(os, r.TotalDensity);
    WriteDouble(os, r.MeanDensity);
    WriteDouble(os, r.MeanZ);
    WriteDouble(os, r.MeanAtomicMass);
    for (std::uint32_t m = 0; m < count; ++m) {
        WriteLine(os, "Element_" + std::to_string(m + 1));
        os << r.Element[m];
    }
    return os;
}

std::istream& operator>>(std::istream& is, SRegion& record)
{
    CTextStreamReader in(is, "Region", CTextStreamReader::ELayout::Nested);
    SRegion r;
    r.hXMinRegion = in.ReadDouble("hXMinRegion");
    r.hXMaxRegion = in.ReadDouble("hXMaxRegion");
    r.hYMinRegion = in.ReadDouble("hYMinRegion");
    r.hYMaxRegion = in.ReadDouble("hYMaxRegion");
    r.hZMinRegion = in.ReadDouble("hZMinRegion");
    r.hZMaxRegion = in.ReadDouble("hZMaxRegion");
    r.Reserved1 = in.ReadDouble("Reserved1");
    r.Reserved2 = in.ReadDouble("Reserved2");
    r.Label = in.ReadText("Label");
    r.Indice = in.ReadInt32("Indice");
    r.NbElement = in.ReadCount("NbElement", kMaxElements);
    r.TotalWeightFraction = in.ReadDouble("TotalWeightFraction");
    r.TotalAtomicFraction = in.ReadDouble("TotalAtomicFraction");
    r.TotalDensity = in.ReadDouble("TotalDensity");
    r.MeanDensity = in.ReadDouble("MeanDensity");
    r.MeanZ = in.ReadDouble("MeanZ");
    r.MeanAtomicMass = in.ReadDouble("MeanAtomicMass");
    r.Element.reserve(static_cast<std::size_t>(r.NbElement));
    for (std::int32_t m = 0; m < r.NbElement; ++m) {
        in.ExpectWord("Element_" + std::to_string(m + 1));
        is >> r.Element.emplace_back();
    }
    record = std::move(r);
    return is;
}
