#include "xray/SResultXRayText.h"

#include "data/CTextStreamReader.h"
#include "data/ElementData.h"
#include "data/TextStreamWriter.h"
#include "xray/XRayRecordZeros.h"

#include <algorithm>
#include <initializer_list>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>

namespace {

// Texts of 200 characters or more are written as an empty line.
constexpr std::size_t kLongestText = 199;
constexpr std::int32_t kLargestCount = std::numeric_limits<std::int32_t>::max();
// Entries reserved ahead of reading; a larger count grows as entries arrive,
// so a damaged count fails at the end of the file instead of exhausting memory.
constexpr std::size_t kReserveAhead = 1 << 16;
constexpr const char* kRecord = "X-ray results";

void Blank(std::ostream& os) { WriteLine(os, ""); }

template <typename T>
const T& EntryOrDefault(const std::vector<T>& values, std::size_t i)
{
    static const T Default{};
    return i < values.size() ? values[i] : Default;
}

// ------------------------------------------------------------------ writers

void Write(std::ostream& os, const SXRayIntensityGED& r)
{
    for (double v :
         {r.Generated, r.GeneratedError, r.Emitted, r.EmittedError, r.Detected, r.DetectedError, r.MassAbsorption})
        WriteDouble(os, v);
}

void Write(std::ostream& os, const SXRayIntensityGE& r)
{
    for (double v : {r.Generated, r.GeneratedError, r.Emitted, r.EmittedError})
        WriteDouble(os, v);
}

void Write(std::ostream& os, const SXRayIntensityG& r)
{
    WriteDouble(os, r.Generated);
    WriteDouble(os, r.GeneratedError);
}

void Write(std::ostream& os, const SXRayIntensityE& r)
{
    WriteDouble(os, r.Emitted);
    WriteDouble(os, r.EmittedError);
}

// A nested record and the empty line behind it.
template <typename T>
void WriteNested(std::ostream& os, const T& record)
{
    os << record;
    Blank(os);
}

// The records of the tree, the arrays that leftOut notes as what they
// stand for.
void Write(std::ostream& os, const SXRayArray& r, const CLeftOutArrays& leftOut);
void Write(std::ostream& os, const SXRayPhiRhoZGE& r, const CLeftOutArrays& leftOut);
void Write(std::ostream& os, const SXRayPhiRhoZG& r, const CLeftOutArrays& leftOut);
void Write(std::ostream& os, const SXRayPhiRhoZE& r, const CLeftOutArrays& leftOut);
void Write(std::ostream& os, const SXRayBremsstrahlung& r, const CLeftOutArrays& leftOut);
void Write(std::ostream& os, const SXRayElement& r, const CLeftOutArrays& leftOut);
void Write(std::ostream& os, const SXRayCharacteristic& r, const CLeftOutArrays& leftOut);
void Write(std::ostream& os, const SXRayRegion& r, const CLeftOutArrays& leftOut);
void Write(std::ostream& os, const SXRaySpectrumTypeDetector& r, const CLeftOutArrays& leftOut);
void Write(std::ostream& os, const SXRaySpectrumLine& r, const CLeftOutArrays& leftOut);
void Write(std::ostream& os, const SXRaySpectrumTypePhoton& r, const CLeftOutArrays& leftOut);
void Write(std::ostream& os, const SXRaySpectrum& r, const CLeftOutArrays& leftOut);

// A record of the tree, as Write writes it, and the empty line behind it.
template <typename T>
void WriteNested(std::ostream& os, const T& record, const CLeftOutArrays& leftOut)
{
    Write(os, record, leftOut);
    Blank(os);
}

void WriteCount(std::ostream& os, std::size_t count)
{
    WriteInt32(os, static_cast<std::int32_t>(std::min<std::size_t>(count, kLargestCount)));
}

// The text of count entries of zeros, each as WriteNested writes it: a
// double "0" and its line feed, a record of zeros with the empty line
// behind it.
template <typename T>
void WriteZeros(std::ostream& os, std::size_t count)
{
    static const std::string text = [] {
        std::ostringstream entry;
        if constexpr (std::is_same_v<T, double>)
            WriteDouble(entry, 0.0);
        else
            WriteNested(entry, T{});
        return entry.str();
    }();
    WriteRepeated(os, text, count);
}

// The values of an array that a row of values takes one of: those it holds
// (0 past its end) or, left out, the zeros it stands for.
struct SColumn {
    const std::vector<double>& held;
    std::size_t zeros = 0;
    std::size_t Size() const { return zeros > 0 ? zeros : held.size(); }
    double At(std::size_t i) const { return zeros > 0 ? 0.0 : EntryOrDefault(held, i); }
};

SColumn Column(const std::vector<double>& values, const CLeftOutArrays& leftOut)
{
    return {values, leftOut.Zeros(values)};
}

// count rows of one value from each column.
void WriteRows(std::ostream& os, std::size_t count, std::initializer_list<SColumn> columns)
{
    if (std::all_of(columns.begin(), columns.end(), [](const SColumn& c) { return c.zeros > 0; })) {
        WriteZeros<double>(os, count * columns.size());
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        for (const SColumn& column : columns)
            WriteDouble(os, column.At(i));
}

// The entries of an array, or the zeros it stands for, after their count.
template <typename T, typename WriteEntry>
void WriteEntries(std::ostream& os, const std::vector<T>& entries, const CLeftOutArrays& leftOut, WriteEntry write)
{
    if (const std::uint32_t zeros = leftOut.Zeros(entries)) {
        WriteCount(os, zeros);
        WriteZeros<T>(os, zeros);
        return;
    }
    WriteCount(os, entries.size());
    for (const T& entry : entries)
        write(entry);
}

template <typename T>
void WriteNestedEntries(std::ostream& os, const std::vector<T>& entries, const CLeftOutArrays& leftOut)
{
    WriteEntries(os, entries, leftOut, [&os](const T& entry) { WriteNested(os, entry); });
}

template <typename Curve>
void WriteCurve(std::ostream& os, const Curve& c, const CLeftOutArrays& leftOut)
{
    for (const auto& leading : c.Leading)
        WriteNested(os, leading);
    WriteNestedEntries(os, c.Curve, leftOut);
}

// A curve of the windows that a list left out stands for, and the empty line
// behind it.
void WriteZeroCurve(std::ostream& os, std::uint32_t length)
{
    WriteZeros<SXRayIntensityGE>(os, std::tuple_size_v<decltype(SXRayPhiRhoZGE::Leading)>);
    WriteCount(os, length);
    WriteZeros<SXRayIntensityGE>(os, length);
    Blank(os);
}

void Write(std::ostream& os, const SXRayArray& r, const CLeftOutArrays& leftOut)
{
    WriteInt32(os, r.NbBin);
    WriteDouble(os, r.Minimum);
    WriteDouble(os, r.Maximum);
    WriteDouble(os, r.Step);
    const std::size_t bins = static_cast<std::size_t>(std::max(r.NbBin, 0));
    if (leftOut.Zeros(r.Centre) > 0) {
        WriteZeros<double>(os, bins);
        return;
    }
    const std::uint32_t laidOut = leftOut.AxisCentres(r);
    for (std::size_t i = 0; i < bins; ++i)
        WriteDouble(os, laidOut > 0 ? (i < laidOut ? AxisCentre(r, i) : 0.0) : EntryOrDefault(r.Centre, i));
}

void Write(std::ostream& os, const SXRayPhiRhoZGE& r, const CLeftOutArrays& leftOut) { WriteCurve(os, r, leftOut); }
void Write(std::ostream& os, const SXRayPhiRhoZG& r, const CLeftOutArrays& leftOut) { WriteCurve(os, r, leftOut); }
void Write(std::ostream& os, const SXRayPhiRhoZE& r, const CLeftOutArrays& leftOut) { WriteCurve(os, r, leftOut); }

void Write(std::ostream& os, const SXRayBremsstrahlung& r, const CLeftOutArrays& leftOut)
{
    WriteNested(os, r.Total);
    WriteNested(os, r.EnergyAxis, leftOut);
    WriteNestedEntries(os, r.Window, leftOut);
    WriteEntries(os, r.Film, leftOut, [&os](double film) { WriteDouble(os, film); });
    WriteNested(os, r.DepthAxis, leftOut);
    const CLeftOutArrays::SZeroCurves zeroCurves = leftOut.ZeroCurves(r.PhiRhoZ);
    if (zeroCurves.m_count > 0) {
        WriteCount(os, zeroCurves.m_count);
        for (std::size_t k = 0; k < zeroCurves.m_count; ++k)
            WriteZeroCurve(os, zeroCurves.Length(k));
        return;
    }
    WriteCount(os, r.PhiRhoZ.size());
    for (const SXRayPhiRhoZGE& curve : r.PhiRhoZ)
        WriteNested(os, curve, leftOut);
}

void Write(std::ostream& os, const SXRayElement& r, const CLeftOutArrays& leftOut)
{
    WriteInt32(os, r.Z);
    WriteText(os, r.Symbol, kLongestText);
    WriteText(os, r.Name, kLongestText);
    WriteDouble(os, r.AtomicDensity);
    for (const SXRayIntensityGED& line : r.Line)
        WriteNested(os, line);
    for (bool flag : {r.HasK, r.HasKa1, r.HasKa2, r.HasKb1, r.HasKb2})
        WriteBool(os, flag);
    WriteNested(os, r.GeneratedK, leftOut);
    WriteDouble(os, r.FilmK);
    for (const SXRayPhiRhoZE* curve : {&r.EmittedKa1, &r.EmittedKa2, &r.EmittedKb1, &r.EmittedKb2})
        WriteNested(os, *curve, leftOut);
    for (bool flag : {r.HasL, r.HasLa, r.HasLb1, r.HasLb2, r.HasLg})
        WriteBool(os, flag);
    WriteNested(os, r.GeneratedL, leftOut);
    WriteDouble(os, r.FilmL);
    for (const SXRayPhiRhoZE* curve : {&r.EmittedLa, &r.EmittedLb1, &r.EmittedLb2, &r.EmittedLg})
        WriteNested(os, *curve, leftOut);
    WriteBool(os, r.HasM);
    WriteBool(os, r.HasMa);
    WriteNested(os, r.GeneratedM, leftOut);
    WriteDouble(os, r.FilmM);
    WriteNested(os, r.EmittedMa, leftOut);
}

void Write(std::ostream& os, const SXRayCharacteristic& r, const CLeftOutArrays& leftOut)
{
    WriteNested(os, r.Total);
    WriteNested(os, r.DepthAxis, leftOut);
    WriteUnsigned(os, r.NbElement);
    for (std::uint32_t i = 0; i < r.NbElement; ++i)
        WriteNested(os, EntryOrDefault(r.Element, i), leftOut);
}

void Write(std::ostream& os, const SXRayRegion& r, const CLeftOutArrays& leftOut)
{
    WriteNested(os, r.Bremsstrahlung, leftOut);
    WriteNested(os, r.Characteristic, leftOut);
}

void Write(std::ostream& os, const SXRaySpectrumTypeDetector& r, const CLeftOutArrays& leftOut)
{
    WriteDouble(os, r.TotalSum);
    WriteDouble(os, r.BackgroundSum);
    WriteDouble(os, r.CharacteristicSum);
    const SColumn total = Column(r.Total, leftOut);
    WriteCount(os, total.Size());
    WriteRows(os, total.Size(), {total, Column(r.Background, leftOut), Column(r.Characteristic, leftOut)});
}

void Write(std::ostream& os, const SXRaySpectrumLine& r, const CLeftOutArrays& leftOut)
{
    WriteInt32(os, r.Z);
    WriteText(os, r.Symbol, kLongestText);
    WriteText(os, r.Name, kLongestText);
    WriteDouble(os, r.AtomicDensity);
    WriteNested(os, r.Indice);
    WriteDouble(os, r.Energy);
    WriteText(os, r.LineName, kLongestText);
    for (double v : {r.Intensity, r.PeakArea, r.BackgroundArea, r.TotalArea, r.PeakToBackground, r.HalfWidth})
        WriteDouble(os, v);
    const SColumn energy = Column(r.WindowEnergy, leftOut);
    WriteCount(os, energy.Size());
    WriteRows(os, energy.Size(),
              {energy, Column(r.WindowTotal, leftOut), Column(r.WindowBackground, leftOut),
               Column(r.WindowCharacteristic, leftOut)});
}

void Write(std::ostream& os, const SXRaySpectrumTypePhoton& r, const CLeftOutArrays& leftOut)
{
    for (const SXRaySpectrumTypeDetector& state : r.State)
        WriteNested(os, state, leftOut);
    WriteCount(os, r.Line.size());
    for (std::size_t i = 0; i < r.Line.size(); ++i) {
        WriteNested(os, r.Line[i], leftOut);
        WriteNested(os, EntryOrDefault(r.LineNoEfficiency, i), leftOut);
    }
}

void Write(std::ostream& os, const SXRaySpectrum& r, const CLeftOutArrays& leftOut)
{
    WriteNested(os, r.Axis, leftOut);
    WriteNested(os, r.Generated, leftOut);
    WriteNested(os, r.Emitted, leftOut);
}

// The whole record: the arrays it leaves out as what they stand for.
void Write(std::ostream& os, const SResultXRay& r)
{
    const CLeftOutArrays leftOut(r);
    WriteBool(os, r.ComputeBremsstrahlung);
    WriteBool(os, r.ComputeCharacteristic);
    const std::int32_t nbRegion = std::max(r.NbRegion, 0);
    WriteInt32(os, nbRegion);
    for (std::int32_t i = 0; i < nbRegion; ++i)
        WriteNested(os, EntryOrDefault(r.Region, static_cast<std::size_t>(i)), leftOut);
    WriteNested(os, r.Bremsstrahlung, leftOut);
    WriteNested(os, r.Characteristic, leftOut);
    WriteNested(os, r.Spectrum, leftOut);
}

// A record of the tree as it stands.
template <typename T>
std::ostream& WriteAsItStands(std::ostream& os, const T& record)
{
    Write(os, record, CLeftOutArrays());
    return os;
}

// ------------------------------------------------------------------ readers

std::int32_t ReadCountOf(CTextStreamReader& in, std::string_view field)
{
    return in.ReadCount(field, kLargestCount);
}

void Read(CTextStreamReader& in, SXRayIntensityGED& r)
{
    r.Generated = in.ReadDouble("generated intensity");
    r.GeneratedError = in.ReadDouble("generated intensity error");
    r.Emitted = in.ReadDouble("emitted intensity");
    r.EmittedError = in.ReadDouble("emitted intensity error");
    r.Detected = in.ReadDouble("detected intensity");
    r.DetectedError = in.ReadDouble("detected intensity error");
    r.MassAbsorption = in.ReadDouble("mass absorption coefficient");
}

void Read(CTextStreamReader& in, SXRayIntensityGE& r)
{
    r.Generated = in.ReadDouble("generated intensity");
    r.GeneratedError = in.ReadDouble("generated intensity error");
    r.Emitted = in.ReadDouble("emitted intensity");
    r.EmittedError = in.ReadDouble("emitted intensity error");
}

void Read(CTextStreamReader& in, SXRayIntensityG& r)
{
    r.Generated = in.ReadDouble("generated intensity");
    r.GeneratedError = in.ReadDouble("generated intensity error");
}

void Read(CTextStreamReader& in, SXRayIntensityE& r)
{
    r.Emitted = in.ReadDouble("emitted intensity");
    r.EmittedError = in.ReadDouble("emitted intensity error");
}

void Read(CTextStreamReader& in, SXRayIndice& r)
{
    r.Channel = in.ReadInt32("line channel");
    r.First = in.ReadInt32("first window channel");
    r.Last = in.ReadInt32("last window channel");
}

void Read(CTextStreamReader& in, SXRayArray& r)
{
    r.NbBin = ReadCountOf(in, "bin count");
    r.Minimum = in.ReadDouble("axis minimum");
    r.Maximum = in.ReadDouble("axis maximum");
    r.Step = in.ReadDouble("bin width");
    r.Centre.clear();
    r.Centre.reserve(std::min<std::size_t>(static_cast<std::size_t>(r.NbBin), kReserveAhead));
    for (std::int32_t i = 0; i < r.NbBin; ++i)
        r.Centre.push_back(in.ReadDouble("bin centre"));
}

// count entries read one after the other by read(in, entry).
template <typename T, typename ReadEntry>
void ReadEntries(CTextStreamReader& in, std::vector<T>& entries, std::string_view countField, ReadEntry read)
{
    const std::size_t count = static_cast<std::size_t>(ReadCountOf(in, countField));
    entries.clear();
    entries.reserve(std::min(count, kReserveAhead));
    for (std::size_t i = 0; i < count; ++i)
        read(in, entries.emplace_back());
}

template <typename Curve>
void ReadCurve(CTextStreamReader& in, Curve& c)
{
    for (auto& leading : c.Leading)
        Read(in, leading);
    ReadEntries(in, c.Curve, "curve length", [](CTextStreamReader& r, auto& entry) { Read(r, entry); });
}

void Read(CTextStreamReader& in, SXRayPhiRhoZGE& r) { ReadCurve(in, r); }
void Read(CTextStreamReader& in, SXRayPhiRhoZG& r) { ReadCurve(in, r); }
void Read(CTextStreamReader& in, SXRayPhiRhoZE& r) { ReadCurve(in, r); }

void Read(CTextStreamReader& in, SXRayBremsstrahlung& r)
{
    Read(in, r.Total);
    Read(in, r.EnergyAxis);
    ReadEntries(in, r.Window, "window count", [](CTextStreamReader& i, SXRayIntensityGE& w) { Read(i, w); });
    ReadEntries(in, r.Film, "film count", [](CTextStreamReader& i, double& f) { f = i.ReadDouble("film value"); });
    Read(in, r.DepthAxis);
    ReadEntries(in, r.PhiRhoZ, "curve count", [](CTextStreamReader& i, SXRayPhiRhoZGE& c) { Read(i, c); });
}

void Read(CTextStreamReader& in, SXRayElement& r)
{
    r.Z = in.ReadInt32InRange("atomic number", 0, ElementCount);
    r.Symbol = in.ReadText("element symbol");
    r.Name = in.ReadText("element name");
    r.AtomicDensity = in.ReadDouble("atomic density");
    for (SXRayIntensityGED& line : r.Line)
        Read(in, line);
    for (bool* flag : {&r.HasK, &r.HasKa1, &r.HasKa2, &r.HasKb1, &r.HasKb2})
        *flag = in.ReadBool("K flag");
    Read(in, r.GeneratedK);
    r.FilmK = in.ReadDouble("K film value");
    for (SXRayPhiRhoZE* curve : {&r.EmittedKa1, &r.EmittedKa2, &r.EmittedKb1, &r.EmittedKb2})
        Read(in, *curve);
    for (bool* flag : {&r.HasL, &r.HasLa, &r.HasLb1, &r.HasLb2, &r.HasLg})
        *flag = in.ReadBool("L flag");
    Read(in, r.GeneratedL);
    r.FilmL = in.ReadDouble("L film value");
    for (SXRayPhiRhoZE* curve : {&r.EmittedLa, &r.EmittedLb1, &r.EmittedLb2, &r.EmittedLg})
        Read(in, *curve);
    r.HasM = in.ReadBool("M flag");
    r.HasMa = in.ReadBool("Ma flag");
    Read(in, r.GeneratedM);
    r.FilmM = in.ReadDouble("M film value");
    Read(in, r.EmittedMa);
}

void Read(CTextStreamReader& in, SXRayCharacteristic& r)
{
    Read(in, r.Total);
    Read(in, r.DepthAxis);
    ReadEntries(in, r.Element, "element count", [](CTextStreamReader& i, SXRayElement& e) { Read(i, e); });
    r.NbElement = static_cast<std::uint32_t>(r.Element.size());
}

void Read(CTextStreamReader& in, SXRayRegion& r)
{
    Read(in, r.Bremsstrahlung);
    Read(in, r.Characteristic);
}

void Read(CTextStreamReader& in, SXRaySpectrumTypeDetector& r)
{
    r.TotalSum = in.ReadDouble("total sum");
    r.BackgroundSum = in.ReadDouble("background sum");
    r.CharacteristicSum = in.ReadDouble("characteristic sum");
    const std::size_t count = static_cast<std::size_t>(ReadCountOf(in, "channel count"));
    for (std::vector<double>* values : {&r.Total, &r.Background, &r.Characteristic}) {
        values->clear();
        values->reserve(std::min(count, kReserveAhead));
    }
    for (std::size_t i = 0; i < count; ++i) {
        r.Total.push_back(in.ReadDouble("channel total"));
        r.Background.push_back(in.ReadDouble("channel background"));
        r.Characteristic.push_back(in.ReadDouble("channel characteristic"));
    }
}

void Read(CTextStreamReader& in, SXRaySpectrumLine& r)
{
    r.Z = in.ReadInt32InRange("atomic number", 0, ElementCount);
    r.Symbol = in.ReadText("element symbol");
    r.Name = in.ReadText("element name");
    r.AtomicDensity = in.ReadDouble("atomic density");
    Read(in, r.Indice);
    r.Energy = in.ReadDouble("line energy");
    r.LineName = in.ReadText("line name");
    r.Intensity = in.ReadDouble("line intensity");
    r.PeakArea = in.ReadDouble("peak area");
    r.BackgroundArea = in.ReadDouble("background area");
    r.TotalArea = in.ReadDouble("total area");
    r.PeakToBackground = in.ReadDouble("peak to background");
    r.HalfWidth = in.ReadDouble("half width");
    const std::size_t count = static_cast<std::size_t>(ReadCountOf(in, "window channel count"));
    for (std::vector<double>* values :
         {&r.WindowEnergy, &r.WindowTotal, &r.WindowBackground, &r.WindowCharacteristic}) {
        values->clear();
        values->reserve(std::min(count, kReserveAhead));
    }
    for (std::size_t i = 0; i < count; ++i) {
        r.WindowEnergy.push_back(in.ReadDouble("window energy"));
        r.WindowTotal.push_back(in.ReadDouble("window total"));
        r.WindowBackground.push_back(in.ReadDouble("window background"));
        r.WindowCharacteristic.push_back(in.ReadDouble("window characteristic"));
    }
}

void Read(CTextStreamReader& in, SXRaySpectrumTypePhoton& r)
{
    for (SXRaySpectrumTypeDetector& state : r.State)
        Read(in, state);
    const std::size_t count = static_cast<std::size_t>(ReadCountOf(in, "line count"));
    r.Line.clear();
    r.LineNoEfficiency.clear();
    r.Line.reserve(std::min(count, kReserveAhead));
    r.LineNoEfficiency.reserve(std::min(count, kReserveAhead));
    for (std::size_t i = 0; i < count; ++i) {
        Read(in, r.Line.emplace_back());
        Read(in, r.LineNoEfficiency.emplace_back());
    }
}

void Read(CTextStreamReader& in, SXRaySpectrum& r)
{
    Read(in, r.Axis);
    Read(in, r.Generated);
    Read(in, r.Emitted);
}

void Read(CTextStreamReader& in, SResultXRay& r)
{
    r.ComputeBremsstrahlung = in.ReadBool("bremsstrahlung flag");
    r.ComputeCharacteristic = in.ReadBool("characteristic flag");
    ReadEntries(in, r.Region, "region count", [](CTextStreamReader& i, SXRayRegion& region) { Read(i, region); });
    r.NbRegion = static_cast<std::int32_t>(r.Region.size());
    Read(in, r.Bremsstrahlung);
    Read(in, r.Characteristic);
    Read(in, r.Spectrum);
}

// Reads into a fresh record and replaces the destination only when all of it
// was read.
template <typename T>
std::istream& ReadWhole(std::istream& is, T& record)
{
    CTextStreamReader in(is, kRecord);
    T read;
    Read(in, read);
    record = std::move(read);
    return is;
}

}  // namespace

// ---------------------------------------------------------------- operators

std::ostream& operator<<(std::ostream& os, const SXRayIntensityGED& r)
{
    Write(os, r);
    return os;
}

std::ostream& operator<<(std::ostream& os, const SXRayIntensityGE& r)
{
    Write(os, r);
    return os;
}

std::ostream& operator<<(std::ostream& os, const SXRayIntensityG& r)
{
    Write(os, r);
    return os;
}

std::ostream& operator<<(std::ostream& os, const SXRayIntensityE& r)
{
    Write(os, r);
    return os;
}

std::ostream& operator<<(std::ostream& os, const SXRayIndice& r)
{
    WriteInt32(os, r.Channel);
    WriteInt32(os, r.First);
    WriteInt32(os, r.Last);
    return os;
}

std::ostream& operator<<(std::ostream& os, const SXRayArray& r) { return WriteAsItStands(os, r); }
std::ostream& operator<<(std::ostream& os, const SXRayPhiRhoZGE& r) { return WriteAsItStands(os, r); }
std::ostream& operator<<(std::ostream& os, const SXRayPhiRhoZG& r) { return WriteAsItStands(os, r); }
std::ostream& operator<<(std::ostream& os, const SXRayPhiRhoZE& r) { return WriteAsItStands(os, r); }
std::ostream& operator<<(std::ostream& os, const SXRayBremsstrahlung& r) { return WriteAsItStands(os, r); }
std::ostream& operator<<(std::ostream& os, const SXRayCharacteristic& r) { return WriteAsItStands(os, r); }
std::ostream& operator<<(std::ostream& os, const SXRayElement& r) { return WriteAsItStands(os, r); }
std::ostream& operator<<(std::ostream& os, const SXRayRegion& r) { return WriteAsItStands(os, r); }
std::ostream& operator<<(std::ostream& os, const SXRaySpectrumTypeDetector& r) { return WriteAsItStands(os, r); }
std::ostream& operator<<(std::ostream& os, const SXRaySpectrumLine& r) { return WriteAsItStands(os, r); }
std::ostream& operator<<(std::ostream& os, const SXRaySpectrumTypePhoton& r) { return WriteAsItStands(os, r); }
std::ostream& operator<<(std::ostream& os, const SXRaySpectrum& r) { return WriteAsItStands(os, r); }

std::ostream& operator<<(std::ostream& os, const SResultXRay& r)
{
    Write(os, r);
    return os;
}

std::istream& operator>>(std::istream& is, SXRayIntensityGED& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRayIntensityGE& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRayIntensityG& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRayIntensityE& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRayIndice& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRayArray& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRayPhiRhoZGE& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRayPhiRhoZG& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRayPhiRhoZE& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRayBremsstrahlung& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRayCharacteristic& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRayElement& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRayRegion& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRaySpectrumTypeDetector& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRaySpectrumLine& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRaySpectrumTypePhoton& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SXRaySpectrum& r) { return ReadWhole(is, r); }
std::istream& operator>>(std::istream& is, SResultXRay& r) { return ReadWhole(is, r); }
