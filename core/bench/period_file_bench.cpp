// Rewriting and reading a large period: 65,536 entries with labels of about 30 bytes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "tembra/core/period_file.hpp"

namespace tembra::core {
namespace {

constexpr std::size_t entry_count = 65536;

std::vector<TaskEntry> sample_entries() {
    std::vector<TaskEntry> entries;
    entries.reserve(entry_count);
    std::mt19937 random(7);
    for (std::size_t i = 0; i < entry_count; ++i) {
        std::string label =
            "Review of change " + std::to_string(random() % 100000) + " for release";
        // Some labels need quoting, as real ones do.
        if (i % 16 == 0) {
            label += ", \"urgent\"";
        }
        entries.push_back({static_cast<std::uint16_t>(i), std::move(label),
                           static_cast<std::uint16_t>(random() % 12),
                           "Bin " + std::to_string(i % 7),
                           DateTime::from_unix(1700000000 + static_cast<std::int64_t>(i) * 3600,
                                               (i % 4) * 250000000)});
    }
    return entries;
}

class Workspace {
public:
    Workspace() {
        m_path = std::filesystem::temp_directory_path() /
                 ("tembra-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_path);
    }
    ~Workspace() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void BM_WriteEntries(benchmark::State& state) {
    Workspace workspace;
    const auto entries = sample_entries();
    for (auto _ : state) {
        auto written = write_entries(workspace.path(), "bench", entries);
        if (!written) {
            state.SkipWithError(written.error().message().c_str());
            break;
        }
    }
    const auto bytes = std::filesystem::file_size(workspace.path() / "bench.csv");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_ReadEntries(benchmark::State& state) {
    Workspace workspace;
    if (!write_entries(workspace.path(), "bench", sample_entries())) {
        state.SkipWithError("could not write the period");
        return;
    }
    const auto bytes = std::filesystem::file_size(workspace.path() / "bench.csv");
    for (auto _ : state) {
        auto read = read_entries(workspace.path(), "bench");
        if (!read || read.value().size() != entry_count) {
            state.SkipWithError("could not read the period");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

// Wall time: the rewrite waits for the disk (fsync), which CPU time would hide.
BENCHMARK(BM_WriteEntries)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tembra::core

BENCHMARK_MAIN();
