// Generates the Mott elastic cross-section files r<xx>.tot and r<xx>.r.
//   mott_generate [--output FOLDER] [--threads N] [Z | Z1-Z2 ...]
// Default: all elements 1-94 into Tabulated/ECSMott of the source tree.
#include "MottElementCalculation.h"
#include "MottTableFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct GenerateOptions {
    std::string output = std::string(MOTT_SOURCE_DIR) + "/Tabulated/ECSMott";
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<int> elements;  // heaviest first: they take longest
};

// Adds the elements of "Z" or "Z1-Z2"; false for a range outside 1 to 94.
bool AddElementRange(const std::string& arg, std::vector<int>& elements)
{
    const size_t dash = arg.find('-');
    const int first = std::atoi(arg.substr(0, dash).c_str());
    const int last = (dash == std::string::npos) ? first : std::atoi(arg.substr(dash + 1).c_str());
    if (first < 1 || last > 94 || first > last) {
        std::fprintf(stderr, "bad element range '%s' (atomic numbers 1 to 94)\n", arg.c_str());
        return false;
    }
    for (int z = first; z <= last; ++z)
        elements.push_back(z);
    return true;
}

// The options of the command line, or the exit status when there is nothing to
// compute (help asked for, or a bad element range).
std::optional<GenerateOptions> ParseArguments(int argc, char** argv, int& status)
{
    GenerateOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--output" && i + 1 < argc) {
            options.output = argv[++i];
        } else if (arg == "--threads" && i + 1 < argc) {
            options.threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--help" || arg == "-h") {
            std::printf("usage: %s [--output FOLDER] [--threads N] [Z | Z1-Z2 ...]\n", argv[0]);
            status = 0;
            return std::nullopt;
        } else if (!AddElementRange(arg, options.elements)) {
            status = 2;
            return std::nullopt;
        }
    }
    if (options.elements.empty())
        for (int z = 1; z <= 94; ++z)
            options.elements.push_back(z);
    std::sort(options.elements.rbegin(), options.elements.rend());
    return options;
}

// Computes and writes one element, printing its line; false when it failed.
bool GenerateElement(int z, const std::string& output, std::mutex& printing)
{
    try {
        MottElementReport report;
        const MottElementTable table = ComputeMottElement(z, {}, &report);
        WriteMottTable(output, z, table);
        std::lock_guard<std::mutex> lock(printing);
        std::printf("Z=%2d r%s  HF %3d it %5.1f s  total %6.1f s  sigma(1, 10, 30 keV) = %.4f %.4f %.4f A^2 "
                    " max |integral/sum-1| = %.1e\n",
                    z, MottFileSymbol(z).c_str(), report.hartreeFockIterations, report.hartreeFockSeconds,
                    report.totalSeconds, table.totals[12], table.totals[21], table.totals[25],
                    report.worstIntegralMismatch);
        std::fflush(stdout);
        return true;
    } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(printing);
        std::fprintf(stderr, "Z=%d failed: %s\n", z, e.what());
        return false;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int status = 0;
    const std::optional<GenerateOptions> options = ParseArguments(argc, argv, status);
    if (!options)
        return status;
    const std::vector<int>& elements = options->elements;

    const auto start = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex printing;
    auto worker = [&] {
        for (size_t i; (i = next++) < elements.size();)
            if (!GenerateElement(elements[i], options->output, printing))
                ++failures;
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::min<size_t>(options->threads, elements.size()); ++t)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    std::printf("%zu elements in %.0f s with %u threads, %d failed\n", elements.size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), options->threads,
                failures.load());
    return failures ? 1 : 0;
}
