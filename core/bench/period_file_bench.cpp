// Rewriting and reading a large period: 65,536 entries with labels of about 30 bytes. The rewrite
// over an existing file is set beside its parts (serialising, a safe save of the same bytes, the
// check of the old file), alone and in turn; scripts/bench-storage.sh also sets it beside Python's
// csv module saving the same rows. Each benchmark also counts the minor page faults of the calls it
// measures.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>

#include "tembra/core/atomic_file.hpp"
#include "tembra/core/period_csv.hpp"
#include "tembra/core/period_file.hpp"
#include "tembra/core/regular_file.hpp"

namespace tembra::core {
namespace {

constexpr std::size_t entry_count = 65536;
// Fixed, so that no run is spent estimating a count: the set-up save of the first benchmark is
// then the process's first save, whose faults are reported apart from the later ones.
constexpr benchmark::IterationCount calls_per_run = 20;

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
    std::filesystem::path file() const { return m_path / "bench.csv"; }

private:
    std::filesystem::path m_path;
};

long minor_faults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The minor page faults of the measured calls, reported per call.
class Faults {
public:
    // Runs the call and gives whether it succeeded.
    template <typename Call>
    bool measure(Call&& call) {
        const long before = minor_faults();
        const bool succeeded = call();
        m_faults += minor_faults() - before;
        ++m_calls;
        return succeeded;
    }

    void report(benchmark::State& state, const std::string& name = "faults") const {
        state.counters[name] = static_cast<double>(m_faults) / static_cast<double>(m_calls);
    }

private:
    long m_faults = 0;
    long m_calls = 0;
};

void report_bytes(benchmark::State& state, const std::filesystem::path& file) {
    const auto bytes = std::filesystem::file_size(file);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

// The period's file, made without write_entries, so that the rewrite's first call in the process
// is the one that grows its buffers. Gives the text, or nothing (the run skipped) on a failure.
std::optional<std::string> make_period_file(benchmark::State& state, const Workspace& workspace,
                                            const std::vector<TaskEntry>& entries) {
    std::string text;
    write_period_csv(entries, text);
    if (!write_file_atomically(workspace.file(), text)) {
        state.SkipWithError("could not write the period");
        return std::nullopt;
    }
    return text;
}

// Each iteration one call, whose faults are counted; a failed call ends the run.
template <typename Call>
void measure_calls(benchmark::State& state, Faults& faults, Call&& call) {
    for (auto _ : state) {
        if (!faults.measure(call)) {
            state.SkipWithError("a call failed");
            break;
        }
    }
}

// The command's save: the entries it decoded are handed over to a rewrite of the period's file,
// which exists, so every save checks the old file before replacing it.
void BM_WriteEntries(benchmark::State& state) {
    Workspace workspace;
    const auto entries = sample_entries();
    if (!make_period_file(state, workspace, entries)) {
        return;
    }
    // The copy stands for the command's decoding, outside the time and faults measured.
    const auto save = [&](std::vector<TaskEntry> given) {
        return bool(write_entries(workspace.path(), "bench", std::move(given)));
    };
    // The process's first save grows the buffers that later saves reuse.
    Faults first_save;
    auto first_given = entries;
    if (!first_save.measure([&] { return save(std::move(first_given)); })) {
        state.SkipWithError("could not rewrite the period");
        return;
    }
    Faults faults;
    for (auto _ : state) {
        state.PauseTiming();
        auto given = entries;
        state.ResumeTiming();
        if (!faults.measure([&] { return save(std::move(given)); })) {
            state.SkipWithError("could not rewrite the period");
            break;
        }
    }
    faults.report(state);
    first_save.report(state, "first_save_faults");
    report_bytes(state, workspace.file());
}

// The rewrite's serialising alone, into a text kept from one call to the next as the rewrite
// keeps its own (grown before the first call measured).
void BM_SerialisePeriod(benchmark::State& state) {
    const auto entries = sample_entries();
    std::string text;
    write_period_csv(entries, text);
    Faults faults;
    measure_calls(state, faults, [&] {
        write_period_csv(entries, text);
        benchmark::DoNotOptimize(text);
        return true;
    });
    faults.report(state);
}

// A safe save of the bytes of the period alone, over the file.
void BM_SafeSaveOfTheSameBytes(benchmark::State& state) {
    Workspace workspace;
    const auto text = make_period_file(state, workspace, sample_entries());
    if (!text) {
        return;
    }
    Faults faults;
    measure_calls(state, faults,
                  [&] { return bool(write_file_atomically(workspace.file(), *text)); });
    faults.report(state);
    report_bytes(state, workspace.file());
}

// The rewrite's check that the old file reads as a period, alone: read into a text kept from one
// call to the next, as the rewrite keeps its own (grown before the first call measured).
void BM_CheckOldFile(benchmark::State& state) {
    Workspace workspace;
    auto text = make_period_file(state, workspace, sample_entries());
    if (!text) {
        return;
    }
    Faults faults;
    measure_calls(state, faults, [&] {
        return read_regular_file(workspace.file(), *text) && check_period_csv(*text);
    });
    faults.report(state);
    report_bytes(state, workspace.file());
}

// The three parts one after the other, in the rewrite's conditions: after the caller's copy of
// the entries, which are released at the end as a rewrite that takes them over releases them.
// What a rewrite cannot do without, to set beside the sum of the parts measured alone.
void BM_PartsInTurn(benchmark::State& state) {
    Workspace workspace;
    const auto entries = sample_entries();
    auto text = make_period_file(state, workspace, entries);
    if (!text) {
        return;
    }
    // Both texts grown before the first call measured.
    std::string old_text;
    if (!read_regular_file(workspace.file(), old_text)) {
        state.SkipWithError("could not read the period");
        return;
    }
    Faults faults;
    for (auto _ : state) {
        state.PauseTiming();
        auto given = entries;
        state.ResumeTiming();
        const bool done = faults.measure([&] {
            const auto taken = std::move(given);
            const bool readable =
                read_regular_file(workspace.file(), old_text) && check_period_csv(old_text);
            write_period_csv(taken, *text);
            return readable && write_file_atomically(workspace.file(), *text);
        });
        if (!done) {
            state.SkipWithError("could not rewrite the period");
            break;
        }
    }
    faults.report(state);
}

void BM_ReadEntries(benchmark::State& state) {
    Workspace workspace;
    if (!make_period_file(state, workspace, sample_entries())) {
        return;
    }
    Faults faults;
    measure_calls(state, faults, [&] {
        auto read = read_entries(workspace.path(), "bench");
        return read && read.value().size() == entry_count;
    });
    faults.report(state);
    report_bytes(state, workspace.file());
}

// Wall time decides nothing here (the iterations are fixed); it is shown because a save waits for
// the disk (fsync), which CPU time hides.
BENCHMARK(BM_WriteEntries)->Unit(benchmark::kMillisecond)->Iterations(calls_per_run);
BENCHMARK(BM_SerialisePeriod)->Unit(benchmark::kMillisecond)->Iterations(calls_per_run);
BENCHMARK(BM_SafeSaveOfTheSameBytes)->Unit(benchmark::kMillisecond)->Iterations(calls_per_run);
BENCHMARK(BM_CheckOldFile)->Unit(benchmark::kMillisecond)->Iterations(calls_per_run);
BENCHMARK(BM_PartsInTurn)->Unit(benchmark::kMillisecond)->Iterations(calls_per_run);
BENCHMARK(BM_ReadEntries)->Unit(benchmark::kMillisecond)->Iterations(calls_per_run);

// Writes the benchmark's period into the folder as bench.csv, for the Python baseline to read the
// same rows from.
int write_sample(const std::filesystem::path& folder) {
    auto written = write_entries(folder, "bench", sample_entries());
    if (!written) {
        std::fprintf(stderr, "could not write the sample period: %s\n",
                     written.error().message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace tembra::core

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    constexpr std::string_view sample_flag = "--sample_period=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(sample_flag)) {
            return tembra::core::write_sample(argument.substr(sample_flag.size()));
        }
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
