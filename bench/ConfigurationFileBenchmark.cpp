// Speed of reading and writing a configuration file, which must grow
// linearly with its size: a specimen of 1, 100 and 1000 regions (1000 is the
// most a file may hold), each region holding three elements, read into one
// configuration and written back. Reports regions per second: a flat rate
// over the three sizes is linear; 1000 regions read in well under a second.

#include "options/COptionSpecimenHandle.h"
#include "options/ConfigurationFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The defaults with regions layers of copper, nickel and gold.
SOption Layers(int regions)
{
    SOption option = MakeOptions(1);
    ResetConfiguration(option, 0, SApplicationDataAndOption{});
    SOptionSpecimen& specimen = option.m_specimen[0];
    specimen.NbRegion = regions;
    specimen.Region.resize(static_cast<std::size_t>(regions), specimen.Region[0]);
    for (int i = 0; i < regions; ++i) {
        SRegion& region = specimen.Region[static_cast<std::size_t>(i)];
        region.hZMaxRegion = -10.0 * i;
        region.hZMinRegion = -10.0 * (i + 1);
        region.Element.resize(3, region.Element[0]);
        region.NbElement = 3;
        const int Z[] = {29, 28, 79};
        for (int m = 0; m < 3; ++m) {
            SElement& element = region.Element[static_cast<std::size_t>(m)];
            element.Z = Z[m];
            element.Symbol = COptionSpecimenHandle::GetElementSymbol(Z[m]);
            element.Name = COptionSpecimenHandle::GetElementName(Z[m]);
            element.WeightFraction = 1.0 / 3.0;
        }
    }
    return option;
}

std::string ScratchFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / ("korvalis_bench_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

void ReadConfiguration(benchmark::State& state)
{
    const int regions = static_cast<int>(state.range(0));
    const std::string path = ScratchFile("read.kvc");
    std::filesystem::remove(path);
    WriteConfigurationFile(path, Layers(regions), 0);
    SOption option = MakeOptions(1);
    for (auto _ : state) {
        const SConfigurationFileStatus status = ReadConfigurationFile(path, option, 0, SApplicationDataAndOption{});
        if (status.m_error)
            state.SkipWithError(status.m_message.c_str());
    }
    state.SetItemsProcessed(state.iterations() * regions);
    std::filesystem::remove(path);
}

void WriteConfiguration(benchmark::State& state)
{
    const int regions = static_cast<int>(state.range(0));
    const std::string path = ScratchFile("write.kvc");
    const SOption option = Layers(regions);
    for (auto _ : state) {
        std::filesystem::remove(path);
        if (WriteConfigurationFile(path, option, 0).m_error)
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * regions);
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(ReadConfiguration)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteConfiguration)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
