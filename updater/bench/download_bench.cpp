// Download and verification of a 50 MB package over loopback HTTPS. Run from a Release build:
//   tembra_updater_bench --benchmark_counters_tabular=true
// "rss_growth_MB" is how far resident memory rose above its level before the download, sampled at
// every chunk and after verification: the package is held in memory until verified, so it should
// stay near the package's size.

#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

#include "tembra/shell/headless_app_handle.hpp"
#include "tembra/updater/update_client.hpp"
#include "update_fixture.hpp"

namespace {

using namespace tembra;

constexpr std::size_t PACKAGE_SIZE = 50 * 1000 * 1000;

// Resident memory now, from /proc/self/statm (in pages).
double rss_mb() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    long size = 0, resident = 0;
    if (statm == nullptr || std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
        resident = 0;
    if (statm != nullptr)
        std::fclose(statm);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

void download_and_verify(benchmark::State& state) {
    const auto form = static_cast<updater::testing::SignatureForm>(state.range(0));
    updater::testing::HttpsServer server;
    updater::testing::Signer signer;
    std::string package(PACKAGE_SIZE, '\0');
    std::mt19937_64 random(7);
    for (std::size_t i = 0; i + 8 <= package.size(); i += 8) {
        const std::uint64_t word = random();
        std::memcpy(package.data() + i, &word, 8);
    }
    package[0] = 'M', package[1] = 'Z';
    server.serve("package.exe", package);
    const std::string signature = signer.sign(package, form);
    package = {};

    shell::AppDescription app;
    app.product_name = "Tembra";
    app.version = "0.4.0";
    app.updater = {{server.url("latest.json")}, signer.public_key(), server.authority()};
    auto handle = std::make_shared<shell::HeadlessAppHandle>(app, std::nullopt);
    auto client = updater::UpdateClient::create(handle);
    if (!client) {
        state.SkipWithError(client.error().c_str());
        return;
    }
    const updater::Update update{"0.5.0", "0.4.0", server.url("package.exe"), signature, {},
                                 {},      {}};

    // The server reads the package once; that read is not the client's.
    if (auto warm_up = client.value().download(
            update, [](auto, auto) {}, [] {});
        !warm_up) {
        state.SkipWithError(warm_up.error().c_str());
        return;
    }
    double growth = 0;
    std::size_t chunks = 0;
    for (auto _ : state) {
        const double before = rss_mb();
        auto downloaded = client.value().download(
            update,
            [&](std::size_t, std::optional<std::uint64_t>) {
                if (++chunks % 64 == 0)
                    growth = std::max(growth, rss_mb() - before);
            },
            [] {});
        growth = std::max(growth, rss_mb() - before);
        if (!downloaded) {
            state.SkipWithError(downloaded.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(downloaded.value().bytes().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PACKAGE_SIZE));
    state.counters["rss_growth_MB"] = growth;
    state.counters["package_MB"] = PACKAGE_SIZE / 1e6;
    state.counters["chunks_per_download"] =
        static_cast<double>(chunks) / static_cast<double>(state.iterations());
}

BENCHMARK(download_and_verify)
    ->Arg(static_cast<int>(updater::testing::SignatureForm::Prehashed))
    ->Arg(static_cast<int>(updater::testing::SignatureForm::Legacy))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
