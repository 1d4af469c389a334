#include "options/SOptionSpecimen.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {
// A larger count is a damaged file.
constexpr std::int32_t kMaxRegions = 10000;
// Regions are read one after the other; room is made ahead for this many.
constexpr std::int32_t kRegionsReserved = 16;
}  // namespace

// UserDefinedDensity comes before NbRegion in the file. The count written is
// the number of regions that follow, also for a record whose NbRegion
// disagrees with its list.
std::ostream& operator<<(std::ostream& os, const SOptionSpecimen& r)
{
    const auto count = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(r.NbRegion, 0, static_cast<std::int64_t>(r.Region.size())));
    WriteLine(os, "[Specimen]");
    WriteCode(os, r.TypeSpecimen);
    WriteDouble(os, r.hXMinSpecimen);
    WriteDouble(os, r.hXMaxSpecimen);
    WriteDouble(os, r.hYMinSpecimen);
    WriteDouble(os, r.hYMaxSpecimen);
    WriteDouble(os, r.hZMinSpecimen);
    WriteDouble(os, r.hZMaxSpecimen);
    WriteBool(os, r.UserDefinedDensity);
    WriteInt32(os, count);
    for (std::int32_t n = 0; n < count; ++n) {
        WriteLine(os, "Region_" + std::to_string(n + 1));
        os << r.Region[n];
    }
    return os;
}

std::istream& operator>>(std::istream& is, SOptionSpecimen& record)
{
    CTextStreamReader in(is, "Specimen", CTextStreamReader::ELayout::Record);
    in.ExpectWord("[Specimen]");
    SOptionSpecimen r;
    r.TypeSpecimen = in.ReadCode("TypeSpecimen");
    r.hXMinSpecimen = in.ReadDouble("hXMinSpecimen");
    r.hXMaxSpecimen = in.ReadDouble("hXMaxSpecimen");
    r.hYMinSpecimen = in.ReadDouble("hYMinSpecimen");
    r.hYMaxSpecimen = in.ReadDouble("hYMaxSpecimen");
    r.hZMinSpecimen = in.ReadDouble("hZMinSpecimen");
    r.hZMaxSpecimen = in.ReadDouble("hZMaxSpecimen");
    r.UserDefinedDensity = in.ReadBool("UserDefinedDensity");
    r.NbRegion = in.ReadCount("NbRegion", kMaxRegions);
    r.Region.reserve(static_cast<std::size_t>(std::min(r.NbRegion, kRegionsReserved)));
    for (std::int32_t n = 0; n < r.NbRegion; ++n) {
        in.ExpectWord("Region_" + std::to_string(n + 1));
        is >> r.Region.emplace_back();
    }
    record = std::move(r);
    return is;
}
