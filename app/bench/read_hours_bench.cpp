// The read_hours reply of a large period: building its JSON, and the whole command from the
// request to the text the shell sends to the page. Run from a Release build.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tembra/app/invoke_handler.hpp"
#include "tembra/core/json.hpp"
#include "tembra/shell/headless_app_handle.hpp"

namespace {

constexpr std::size_t ENTRY_COUNT = 65536;

std::vector<tembra::core::TaskEntry> large_period() {
    std::vector<tembra::core::TaskEntry> entries(ENTRY_COUNT);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto& entry = entries[i];
        entry.index = static_cast<std::uint16_t>(i);
        entry.label = "Review of the weekly report " + std::to_string(i % 100);  // ~30 bytes
        entry.spent = static_cast<std::uint16_t>(i % 9);
        entry.bin = i % 2 ? "Development" : "Meetings";
        entry.date = tembra::core::DateTime::from_unix(1'700'000'000 + 3600 * std::int64_t(i), 0);
    }
    return entries;
}

// The reply's JSON value, as the command layer hands it to the responder.
void BM_ReadHoursReplyJson(benchmark::State& state) {
    const auto entries = large_period();
    for (auto _ : state) {
        auto reply = tembra::core::to_json(entries);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_ReadHoursReplyJson)->Unit(benchmark::kMillisecond);

// Its text, as the shell sends it to the page.
void BM_ReadHoursReplyText(benchmark::State& state) {
    const auto reply = tembra::core::to_json(large_period());
    for (auto _ : state) {
        std::string text = reply.dump();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ReadHoursReplyText)->Unit(benchmark::kMillisecond);

// The profile folder is a temporary one; the preferences folder is the one beside this program,
// which holds no workspace location unless someone put one there.
class Workspace {
public:
    Workspace() {
        char pattern[] = "/tmp/tembra-bench-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        m_home = pattern;
        m_handle = std::make_shared<tembra::shell::HeadlessAppHandle>(
            tembra::shell::AppDescription{}, m_home);
    }
    ~Workspace() { std::filesystem::remove_all(m_home); }

    // Runs one command and returns the reply's text as the shell would send it.
    std::string run(const std::string& name, tembra::shell::Json args) {
        std::string reply;
        tembra::shell::CommandRequest request;
        request.name = name;
        request.args = std::move(args);
        request.handle = m_handle;
        request.responder = tembra::shell::Responder(
            [&reply](tembra::Result<tembra::shell::Json, std::string> answer) {
                reply = answer.ok() ? answer.value().dump() : answer.error();
            });
        tembra::app::invoke_handler(request);
        return reply;
    }

private:
    std::filesystem::path m_home;
    std::shared_ptr<tembra::shell::HeadlessAppHandle> m_handle;
};

void BM_ReadHoursRoundTrip(benchmark::State& state) {
    Workspace workspace;
    const tembra::shell::Json period = {{"name", "large"}};
    workspace.run("write_hours",
                  {{"period", period}, {"entries", tembra::core::to_json(large_period())}});
    for (auto _ : state) {
        std::string reply = workspace.run("read_hours", {{"period", period}});
        if (reply.size() < ENTRY_COUNT * 80) {
            state.SkipWithError("read_hours did not answer the period's entries");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_ReadHoursRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
