#include "run/SResult.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"
#include "xray/SResultXRayText.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>

namespace {

template <typename Record>
void WriteRecord(std::ostream& os, const Record& record)
{
    os << record;
    WriteLine(os, "");
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const SResult& r)
{
    const std::size_t count = std::min({static_cast<std::size_t>(std::max(r.m_count, 0)),
                                        r.m_resultInteractionVolume.size(), r.m_resultBSE.size(),
                                        r.m_resultAbsE.size(), r.m_resultELoss.size(), r.m_resultXRay.size()});
    WriteInt32(os, static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        WriteRecord(os, r.m_resultInteractionVolume[i]);
        WriteRecord(os, r.m_resultBSE[i]);
        WriteRecord(os, r.m_resultAbsE[i]);
        WriteRecord(os, r.m_resultELoss[i]);
        WriteRecord(os, r.m_resultXRay[i]);
    }
    return os;
}

// Reads into new lists and replaces the stored ones only when every run point
// has been read; a count beyond the file fails at its end, as each entry is
// appended only once read.
std::istream& operator>>(std::istream& is, SResult& result)
{
    std::int32_t count = 0;
    {
        CTextStreamReader in(is, "Results");
        count = in.ReadCount("run point count", std::numeric_limits<std::int32_t>::max());
    }
    SResult read;
    for (std::int32_t i = 0; i < count; ++i) {
        is >> read.m_resultInteractionVolume.emplace_back();
        is >> read.m_resultBSE.emplace_back();
        is >> read.m_resultAbsE.emplace_back();
        is >> read.m_resultELoss.emplace_back();
        is >> read.m_resultXRay.emplace_back();
    }
    result.m_count = count;
    result.m_resultInteractionVolume = std::move(read.m_resultInteractionVolume);
    result.m_resultBSE = std::move(read.m_resultBSE);
    result.m_resultAbsE = std::move(read.m_resultAbsE);
    result.m_resultELoss = std::move(read.m_resultELoss);
    result.m_resultXRay = std::move(read.m_resultXRay);
    return is;
}
