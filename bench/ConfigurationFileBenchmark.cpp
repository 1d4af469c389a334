// Speed of reading and writing a configuration file, which must grow
// linearly with its size: a specimen of 1, 100 and 1000 regions (1000 is the
// most a file may hold), each region holding three elements, read into one
// configuration and written back; and the largest configuration, 1000
// regions of 100 elements (some 1.3 million keys). Reports regions per
// second: a flat rate over the three sizes of three elements is linear; 1000
// regions read in well under a second. ReadIniFile times the keyed text file
// alone, read and every key looked up once, in keys per second.

#include "options/COptionSpecimenHandle.h"
#include "options/ConfigurationFile.h"
#include "platform/CIniFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The defaults with regions layers of elements each: copper, nickel and
// gold, then the elements from hydrogen on (again after curium).
SOption Layers(int regions, int elements)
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
        region.Element.resize(static_cast<std::size_t>(elements), region.Element[0]);
        region.NbElement = elements;
        const int first[] = {29, 28, 79};
        for (int m = 0; m < elements; ++m) {
            SElement& element = region.Element[static_cast<std::size_t>(m)];
            element.Z = m < 3 ? first[m] : 1 + (m - 3) % 96;
            element.Symbol = COptionSpecimenHandle::GetElementSymbol(element.Z);
            element.Name = COptionSpecimenHandle::GetElementName(element.Z);
            element.WeightFraction = 1.0 / elements;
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
    WriteConfigurationFile(path, Layers(regions, static_cast<int>(state.range(1))), 0);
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
    const SOption option = Layers(regions, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        std::filesystem::remove(path);
        if (WriteConfigurationFile(path, option, 0).m_error)
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * regions);
    std::filesystem::remove(path);
}

// Every key of the file by its section, in the file's order.
std::vector<std::pair<std::string, std::string>> KeysOf(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> keys;
    std::ifstream in(path);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 1 && line.front() == '[')
            section = line.substr(1, line.size() - 2);
        else if (const std::size_t equal = line.find('='); equal != std::string::npos)
            keys.emplace_back(section, line.substr(0, equal));
    }
    return keys;
}

// The reader alone: the file read into a CIniFile, then every key looked up.
void ReadIniFile(benchmark::State& state)
{
    const int regions = static_cast<int>(state.range(0));
    const std::string path = ScratchFile("ini.kvc");
    std::filesystem::remove(path);
    WriteConfigurationFile(path, Layers(regions, static_cast<int>(state.range(1))), 0);
    const std::vector<std::pair<std::string, std::string>> keys = KeysOf(path);
    for (auto _ : state) {
        const CIniFile ini(path);
        for (const auto& [section, key] : keys)
            benchmark::DoNotOptimize(ini.FindValue(section, key));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
    std::filesystem::remove(path);
}

// Regions and elements a region: 1, 100 and 1000 of three, 1000 of 100.
void Sizes(benchmark::internal::Benchmark* run)
{
    run->Args({1, 3})->Args({100, 3})->Args({1000, 3})->Args({1000, 100})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(ReadIniFile)->Args({1000, 3})->Args({1000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(ReadConfiguration)->Apply(Sizes);
BENCHMARK(WriteConfiguration)->Apply(Sizes);
