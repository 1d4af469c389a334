#include "options/SOptionResultDistribution.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"

#include <istream>
#include <ostream>
#include <string_view>

namespace {

using R = SOptionResultDistribution;

// One field of the record: a switch or a channel count.
struct Field {
    std::string_view name;
    bool R::*flag;
    std::int32_t R::*count;
};

constexpr Field Switch(std::string_view name, bool R::*flag) { return {name, flag, nullptr}; }
constexpr Field Count(std::string_view name, std::int32_t R::*count) { return {name, nullptr, count}; }

// The fields in the order of the record and of the file.
constexpr Field kFields[] = {
    Switch("ComputeBSEDistribution", &R::ComputeBSEDistribution),
    Count("NbBSEDepth", &R::NbBSEDepth),
    Switch("ComputeBSEDepth", &R::ComputeBSEDepth),
    Count("NbBSERadial", &R::NbBSERadial),
    Switch("ComputeBSERadial", &R::ComputeBSERadial),
    Count("NbBSESpatial", &R::NbBSESpatial),
    Switch("ComputeBSESpatial", &R::ComputeBSESpatial),
    Count("NbBSELateral", &R::NbBSELateral),
    Switch("ComputeBSELateral", &R::ComputeBSELateral),
    Count("NbBSEEnergy", &R::NbBSEEnergy),
    Switch("ComputeBSEEnergy", &R::ComputeBSEEnergy),
    Count("NbBSEAngular", &R::NbBSEAngular),
    Switch("ComputeBSEAngular", &R::ComputeBSEAngular),
    Switch("ComputeSEDistribution", &R::ComputeSEDistribution),
    Switch("ComputeEnergyLossDistribution", &R::ComputeEnergyLossDistribution),
    Count("NbEnergyLossDepth", &R::NbEnergyLossDepth),
    Switch("ComputeEnergyLossDepth", &R::ComputeEnergyLossDepth),
    Count("NbEnergyLossRadial", &R::NbEnergyLossRadial),
    Switch("ComputeEnergyLossRadial", &R::ComputeEnergyLossRadial),
    Count("NbEnergyLossSpatial", &R::NbEnergyLossSpatial),
    Switch("ComputeEnergyLossSpatial", &R::ComputeEnergyLossSpatial),
    Switch("ComputeEnergyLossLateral", &R::ComputeEnergyLossLateral),
    Switch("ComputeElectronDistribution", &R::ComputeElectronDistribution),
    Count("NbElectronDepth", &R::NbElectronDepth),
    Switch("ComputeElectronDepth", &R::ComputeElectronDepth),
    Count("NbElectronRadial", &R::NbElectronRadial),
    Switch("ComputeElectronRadial", &R::ComputeElectronRadial),
    Count("NbElectronLateral", &R::NbElectronLateral),
    Switch("ComputeElectronLateral", &R::ComputeElectronLateral),
    Count("NbElectronSpatial", &R::NbElectronSpatial),
    Switch("ComputeElectronSpatial", &R::ComputeElectronSpatial),
};

static_assert(std::size(kFields) == 31);

}  // namespace

std::ostream& operator<<(std::ostream& os, const SOptionResultDistribution& r)
{
    WriteLine(os, "[ResultDistribution]");
    for (const Field& field : kFields) {
        if (field.flag != nullptr)
            WriteBool(os, r.*field.flag);
        else
            WriteInt32(os, r.*field.count);
    }
    return os;
}

std::istream& operator>>(std::istream& is, SOptionResultDistribution& record)
{
    CTextStreamReader in(is, "ResultDistribution", CTextStreamReader::ELayout::Record);
    in.ExpectWord("[ResultDistribution]");
    SOptionResultDistribution r;
    for (const Field& field : kFields) {
        if (field.flag != nullptr)
            r.*field.flag = in.ReadBool(field.name);
        else
            r.*field.count = in.ReadInt32(field.name);
    }
    record = r;
    return is;
}
