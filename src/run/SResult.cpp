#include "run/SResult.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"
#include "options/SOption.h"
#include "results/EnergyLossZeros.h"
#include "xray/SResultXRayText.h"
#include "xray/XRayRecordZeros.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

namespace {

template <typename Record>
void WriteRecord(std::ostream& os, const Record& record)
{
    os << record;
    WriteLine(os, "");
}

// Energy-loss records with arrays of zeros left out are written whole
// through a scratch record, which keeps its memory for the next ones; an
// X-ray record writes the zeros it leaves out without laying them out.
struct SScratch {
    SResultELoss m_energyLoss;
};

void WriteRunPoint(std::ostream& os, const SResult& r, std::size_t i, SScratch& scratch)
{
    WriteRecord(os, r.m_resultInteractionVolume[i]);
    WriteRecord(os, r.m_resultBSE[i]);
    WriteRecord(os, r.m_resultAbsE[i]);
    WriteRecord(os, WholeRecord(r.m_resultELoss[i], scratch.m_energyLoss));
    WriteRecord(os, r.m_resultXRay[i]);
}

// What the run points of the options' batch compute, run point after run
// point: whether X-rays, whether with an electric field. Without options,
// past the batch, or without its configuration's record, a run point counts
// as computing both.
class CRunPointKinds
{
public:
    explicit CRunPointKinds(const SOption* options) : m_options(options) {}

    // Moves on to the next run point.
    void Next()
    {
        while (m_left == 0 && m_options != nullptr && m_next < m_options->m_simulation.size()
               && m_next < static_cast<std::size_t>(std::max(m_options->m_count, 0)))
            m_left = RunPointsOf(m_options->m_simulation[m_next++]);
        m_inBatch = m_left > 0;
        if (m_inBatch)
            --m_left;
    }

    bool XRays() const { return !m_inBatch || m_options->m_simulation[m_next - 1].XRayCompute; }
    bool ElectricField() const
    {
        return !m_inBatch || m_next > m_options->m_electricField.size()
               || m_options->m_electricField[m_next - 1].ComputeElectricField.m_value;
    }

private:
    // Saturated: step counts of any size multiply without overflow.
    static std::int64_t RunPointsOf(const SOptionSimulation& s)
    {
        std::int64_t points = std::max(s.NbStepEnergy, 1);
        if (__builtin_mul_overflow(points, std::max(s.NbStepPosXInit, 1), &points)
            || __builtin_mul_overflow(points, std::max(s.NbStepPosYInit, 1), &points))
            return std::numeric_limits<std::int64_t>::max();
        return points;
    }

    const SOption* m_options;
    std::size_t m_next = 0;
    std::int64_t m_left = 0;
    bool m_inBatch = false;
};

// The fewest bytes that a run point takes in the file: the items of the five
// records of a run point that kept nothing, at least one character and one
// separator each (the last item of the file may go without its separator).
std::int64_t FewestBytesPerRunPoint()
{
    static const std::int64_t bytes = [] {
        SResult empty;
        empty.m_count = 1;
        empty.m_resultInteractionVolume.resize(1);
        empty.m_resultBSE.resize(1);
        empty.m_resultAbsE.resize(1);
        empty.m_resultELoss.resize(1);
        empty.m_resultXRay.resize(1);
        std::ostringstream os;
        SScratch scratch;
        WriteRunPoint(os, empty, 0, scratch);
        std::istringstream items(os.str());
        std::int64_t count = 0;
        for (std::string item; items >> item;)
            ++count;
        return 2 * count;
    }();
    return bytes;
}

// Bytes from the stream's position to its end; -1 when it cannot tell.
std::int64_t BytesLeft(std::istream& is)
{
    std::streambuf* buffer = is.rdbuf();
    const std::streampos here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1))
        return -1;
    const std::streampos end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
    buffer->pubseekpos(here, std::ios::in);
    return end == std::streampos(-1) ? -1 : static_cast<std::int64_t>(end - here);
}

// Room for count run points, as a run sizes its lists, as far as the rest of
// the stream can hold them: a count beyond the file takes no memory ahead
// and fails at the file's end.
void ReserveRunPoints(std::istream& is, SResult& read, std::int32_t count)
{
    constexpr std::int64_t UnknownLength = 1024;
    const std::int64_t left = BytesLeft(is);
    const std::int64_t room = left < 0 ? UnknownLength : (left + 1) / FewestBytesPerRunPoint();
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, room));
    read.m_resultInteractionVolume.reserve(n);
    read.m_resultBSE.reserve(n);
    read.m_resultAbsE.reserve(n);
    read.m_resultELoss.reserve(n);
    read.m_resultXRay.reserve(n);
}

// Reads into new lists and replaces the stored ones only when every run point
// has been read; each entry is appended only once read.
void ReadRunPoints(std::istream& is, SResult& result, const SOption* options)
{
    std::int32_t count = 0;
    {
        CTextStreamReader in(is, "Results");
        count = in.ReadCount("run point count", std::numeric_limits<std::int32_t>::max());
    }
    SResult read;
    ReserveRunPoints(is, read, count);
    CRunPointKinds kinds(options);
    for (std::int32_t i = 0; i < count; ++i) {
        is >> read.m_resultInteractionVolume.emplace_back();
        is >> read.m_resultBSE.emplace_back();
        is >> read.m_resultAbsE.emplace_back();
        is >> read.m_resultELoss.emplace_back();
        is >> read.m_resultXRay.emplace_back();
        kinds.Next();
        if (!kinds.ElectricField())
            LeaveOutElectricZeros(read.m_resultELoss.back());
        if (!kinds.XRays())
            LeaveOutZeroArrays(read.m_resultXRay.back());
    }
    result.m_count = count;
    result.m_resultInteractionVolume = std::move(read.m_resultInteractionVolume);
    result.m_resultBSE = std::move(read.m_resultBSE);
    result.m_resultAbsE = std::move(read.m_resultAbsE);
    result.m_resultELoss = std::move(read.m_resultELoss);
    result.m_resultXRay = std::move(read.m_resultXRay);
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const SResult& r)
{
    const std::size_t count =
        std::min({static_cast<std::size_t>(std::max(r.m_count, 0)), r.m_resultInteractionVolume.size(),
                  r.m_resultBSE.size(), r.m_resultAbsE.size(), r.m_resultELoss.size(), r.m_resultXRay.size()});
    WriteInt32(os, static_cast<std::int32_t>(count));
    SScratch scratch;
    for (std::size_t i = 0; i < count; ++i)
        WriteRunPoint(os, r, i, scratch);
    return os;
}

std::istream& operator>>(std::istream& is, SResult& result)
{
    ReadRunPoints(is, result, nullptr);
    return is;
}

void ReadResults(std::istream& is, SResult& results, const SOption& options)
{
    ReadRunPoints(is, results, &options);
}
